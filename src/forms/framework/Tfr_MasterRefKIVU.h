#pragma once

#include "forms/logic/FormStatements.h"
#include "ui/Tfr_template.h"

class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;

namespace kivu {

class SearchList;

// The reference code lookup: one reference table, narrowed by typing; picks only selectable rows.
// Tag after exec(): 2 when a row was picked, else 0.
class Tfr_MasterRefKIVU : public Tfr_template {
    Q_OBJECT
public:
    // table: the reference table (the schema is put before it); descriptionColumn: its text column.
    Tfr_MasterRefKIVU(const QString& table, const QString& descriptionColumn, QWidget* parent = nullptr);

    void Search();
    void Pick();
    QString PickedCode() const;
    QString PickedDescription() const;
    QSqlQueryModel* MyQMasterReferensi() const { return query_; }

    QLineEdit* searchBox = nullptr;
    QPushButton* bt_search = nullptr;
    QLineEdit* nm_table = nullptr;
    QTableView* codesGrid = nullptr;
    QPushButton* bt_pilih = nullptr;
    QPushButton* bt_close = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    SearchList* list_ = nullptr;
    QString descriptionColumn_;
    SqlCondition where_;
    QSqlQueryModel* query_ = nullptr;
};

} // namespace kivu
