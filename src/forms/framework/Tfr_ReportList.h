#pragma once

#include "forms/logic/FormDescriptor.h"
#include "forms/logic/FormStatements.h"
#include "forms/logic/ReportImport.h"
#include "forms/logic/ReportTable.h"
#include "ui/Tfr_template.h"

#include <QDate>
#include <QSqlRecord>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace kivu {

class KeysetQueryModel;
class ReportGridModel;

// The list window of a report form, built from its descriptor.
class Tfr_ReportList : public Tfr_template {
    Q_OBJECT
public:
    Tfr_ReportList(const FormDescriptor& d, QWidget* parent = nullptr);

    const FormDescriptor& Descriptor() const { return d_; }

    QDate PeriodStart;
    QDate PeriodEnd;
    QString EntryMode;

    // The console's opening: the main query's condition emptied and the query (re)opened.
    void OpenList();
    // The main query's replaceable condition; Refresh runs it.
    void SetWhere(const SqlCondition& where) { where_ = where; }
    const SqlCondition& Where() const { return where_; }
    // Runs the main query again; the current row is found again by its key (or the nearest row).
    void Refresh();
    void Refresh(const QVariantList& key);

    // Event handlers (also the tests' handle).
    void FormActivate();
    void cb_kantorChange();
    void bt_searchClick();
    void bt_tambahClick();
    void bt_editClick();
    void bt_deleteClick();
    void bt_importClick();
    // Riwayat (F7): the current row's history; without rows, the form's.
    void bt_riwayatClick();

    // While an import runs every action of the window is off.
    void SetBusy(bool busy);

    KeysetQueryModel* MainQuery() const { return query_; }
    int CurrentRow() const;
    QSqlRecord CurrentRecord() const;
    QVariantList CurrentKey() const;
    void SelectRow(int row);
    // Chooses the office whose sandi_cabang is given; false when the list has none.
    bool ChooseOffice(const QString& sandiCabang);
    QString ChosenOffice() const;

    QLineEdit* searchBox = nullptr;
    QPushButton* bt_search = nullptr;
    QComboBox* cb_kantor = nullptr;
    QTableView* rowsGrid = nullptr;
    QPlainTextEdit* importLog = nullptr;
    QProgressBar* importGauge = nullptr;
    QLineEdit* jml_rec = nullptr;
    QLineEdit* formTotal = nullptr;
    QPushButton* bt_import = nullptr;
    QPushButton* bt_tambah = nullptr;
    QPushButton* bt_edit = nullptr;
    QPushButton* bt_delete = nullptr;
    QPushButton* bt_riwayat = nullptr;
    QPushButton* bt_close = nullptr;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadOffices();
    void sizeColumns();
    void totals();
    // Makes the first row whose search column matches current (its stored value, its text as shown).
    bool locate(const SqlCondition& where);
    bool locate(const QString& text);
    bool hasRows() const;
    void runEntry(bool adding);

    const FormDescriptor& d_;
    ReportTable table_;
    SqlCondition where_;
    KeysetQueryModel* query_ = nullptr;
    ReportGridModel* grid_ = nullptr;
    bool busy_ = false;
    bool activated_ = false;
    bool totalsAfterPaint_ = false;
    int shownOffice_ = -1; // the office whose rows the grid shows
};

} // namespace kivu
