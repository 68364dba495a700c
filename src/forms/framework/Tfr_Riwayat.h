#pragma once

#include "forms/logic/FormDescriptor.h"
#include "ui/Tfr_template.h"

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace kivu {

// "Riwayat": the history of one report row (or, without a key, of the whole form), newest first.
class Tfr_Riwayat : public Tfr_template {
    Q_OBJECT
public:
    Tfr_Riwayat(const FormDescriptor& d, const QString& key, QWidget* parent = nullptr);

    // Reads the history again; raises DbError.
    void Reload();
    QStandardItemModel* Rows() const { return model_; }

    QLabel* lb_kunci = nullptr;
    QTableView* historyGrid = nullptr;
    QPushButton* bt_close = nullptr;

private:
    const FormDescriptor& d_;
    QString key_;
    QStandardItemModel* model_ = nullptr;
};

} // namespace kivu
