#pragma once

#include "console/logic/ArchivePoints.h"
#include "ui/Tfr_template.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;

namespace kivu {

class SearchList;

// The archive list: one archived report date (a row of kivu_backup_log) is picked for a restore.
// Tag after exec(): 2 when a row was picked, else 0; the picked row is the grid's current row.
class Tfr_DaftarBackupZOTRA : public Tfr_template {
    Q_OBJECT
public:
    explicit Tfr_DaftarBackupZOTRA(QWidget* parent = nullptr);

    // Shows the list modally; the chosen archive, or nullopt when nothing was chosen.
    static std::optional<ArchiveChoice> Choose(QWidget* parent);

    void Search();
    void Pick();
    // The current row's archive (empty code when the list is empty).
    ArchiveChoice Current() const;
    QSqlQueryModel* MyQDaftar() const { return query_; }

    QLabel* searchLabel = nullptr;
    QLineEdit* searchBox = nullptr;
    QPushButton* bt_search = nullptr;
    QTableView* archivesGrid = nullptr;
    QPushButton* bt_pilih = nullptr;
    QPushButton* bt_close = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    SearchList* list_ = nullptr;
    QString search_;
    QSqlQueryModel* query_ = nullptr;
    bool errorShown_ = false;
};

} // namespace kivu
