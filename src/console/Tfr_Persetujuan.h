#pragma once

#include "ui/Tfr_template.h"

#include <QDate>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kivu {

// "Setujui Laporan": the week's review summary, and the approver's login name and own password.
class Tfr_Persetujuan : public Tfr_template {
    Q_OBJECT
public:
    Tfr_Persetujuan(const QDate& periodEnd, const QString& summary, QWidget* parent = nullptr);

    // Approves with the typed login; a refusal is told and the window stays open for another try.
    void bt_setujuiClick();

    QLabel* lbl_ringkasan = nullptr;
    QLabel* lbl_status = nullptr;
    QLineEdit* ed_user = nullptr;
    QLineEdit* ed_password = nullptr;
    QPushButton* bt_setujui = nullptr;
    QPushButton* bt_batal = nullptr;

private:
    QDate periodEnd_;
};

} // namespace kivu
