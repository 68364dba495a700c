#include "forms/framework/Tfr_ReportList.h"

#include "forms/framework/FormRegistry.h"
#include "forms/framework/FormWidgets.h"
#include "forms/framework/KeysetQueryModel.h"
#include "forms/framework/Tfr_ReportEntry.h"
#include "forms/framework/Tfr_Riwayat.h"
#include "forms/logic/RowHistory.h"
#include "ui/GridColourDelegate.h"

#include "core/Errors.h"
#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/Tdm_bpr1.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace kivu {

namespace {
constexpr int SandiCabangRole = Qt::UserRole + 1;

// Runs an action once, right after the widget's next paint (or after a moment, should no paint come).
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* widget, QObject* owner, std::function<void()> action)
        : QObject(owner), action_(std::move(action)) {
        widget->installEventFilter(this);
        QTimer::singleShot(300, this, [this] { run(); });
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this] { run(); });
        return false;
    }

private:
    void run() {
        if (done_)
            return;
        done_ = true;
        action_();
        deleteLater();
    }
    std::function<void()> action_;
    bool done_ = false;
};

QPushButton* button(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QLineEdit* numberBox(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}
} // namespace

Tfr_ReportList::Tfr_ReportList(const FormDescriptor& d, QWidget* parent) : Tfr_template(parent), d_(d), table_(d) {
    setObjectName(d.windowName);
    setWindowTitle(d.caption);
    resize(980, 620);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    auto* searchPanel = new QWidget(this);
    searchPanel->setObjectName("sPanel4");
    auto* top = new QHBoxLayout(searchPanel);
    auto* searchLabel = new QLabel("Search", searchPanel);
    searchLabel->setObjectName("Label58");
    searchBox = new QLineEdit(searchPanel);
    searchBox->setObjectName("Edit1");
    bt_search = new QPushButton(searchPanel);
    bt_search->setObjectName("bt_search");
    bt_search->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    top->addWidget(searchLabel);
    top->addWidget(searchBox, 1);
    top->addWidget(bt_search);
    if (d.officeFilter) {
        auto* officeLabel = new QLabel("Kode Cabang", searchPanel);
        officeLabel->setObjectName("Label13");
        cb_kantor = new QComboBox(searchPanel);
        cb_kantor->setObjectName("cb_kantor");
        cb_kantor->setMinimumWidth(220);
        cb_kantor->view()->setMinimumWidth(300);
        top->addSpacing(16);
        top->addWidget(officeLabel);
        top->addWidget(cb_kantor);
        connect(cb_kantor, &QComboBox::activated, this, [this] { RunReported([this] { cb_kantorChange(); }); });
    }

    auto* gridPanel = new QWidget(this);
    gridPanel->setObjectName("sPanel2");
    auto* centre = new QVBoxLayout(gridPanel);
    centre->setContentsMargins(0, 0, 0, 0);
    rowsGrid = new QTableView(gridPanel);
    rowsGrid->setObjectName("DBGrid1");
    rowsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    rowsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    rowsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the buttons; the arrows walk the rows.
    rowsGrid->setTabKeyNavigation(false);
    rowsGrid->installEventFilter(this);
    // The chosen row stays marked while the focus is on a button.
    QPalette gridColours = rowsGrid->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        gridColours.setColor(QPalette::Inactive, role, gridColours.color(QPalette::Active, role));
    rowsGrid->setPalette(gridColours);
    rowsGrid->verticalHeader()->setDefaultSectionSize(22);
    rowsGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    rowsGrid->setItemDelegate(new GridColourDelegate(rowsGrid));
    query_ = new KeysetQueryModel(this);
    query_->setObjectName(d.mainQueryName);
    // Shown after the paint or scroll that asked for the batch, not inside it.
    connect(
        query_, &KeysetQueryModel::fetchFailed, this,
        [](const QString& message) { CurrentPrompter().ShowError(QCoreApplication::applicationName(), message); },
        Qt::QueuedConnection);
    QStringList typedAmounts;
    for (const EntryField& f : d.fields)
        if (f.kind == FieldKind::Amount && !f.readOnly)
            typedAmounts << f.column;
    grid_ = new ReportGridModel(d.grid, typedAmounts, this);
    grid_->setSourceModel(query_);
    rowsGrid->setModel(grid_);
    importLog = new QPlainTextEdit(gridPanel);
    importLog->setObjectName("sMemo1");
    importLog->setReadOnly(true);
    importLog->setMaximumHeight(110);
    importLog->hide();
    centre->addWidget(rowsGrid, 1);
    centre->addWidget(importLog);

    importGauge = new QProgressBar(this);
    importGauge->setObjectName("sGauge1");
    importGauge->setFormat("%p%");
    importGauge->hide();

    auto* panel_info = new QWidget(this);
    panel_info->setObjectName("panel_info");
    auto* info = new QHBoxLayout(panel_info);
    auto* recordLabel = new QLabel("Record", panel_info);
    recordLabel->setObjectName("sLabel3");
    jml_rec = numberBox("jml_rec", panel_info);
    auto* totalLabel = new QLabel(d.totalLabel, panel_info);
    totalLabel->setObjectName("sLabel2");
    formTotal = numberBox("total_baki_debet", panel_info);
    formTotal->setMinimumWidth(200);
    info->addWidget(recordLabel);
    info->addWidget(jml_rec);
    info->addStretch();
    info->addWidget(totalLabel);
    info->addWidget(formTotal);

    auto* buttonPanel = new QWidget(this);
    buttonPanel->setObjectName("sPanel1");
    auto* buttons = new QHBoxLayout(buttonPanel);
    bt_import = button("bt_import", "&Import", buttonPanel);
    bt_tambah = button("bt_tambah", "&Tambah", buttonPanel);
    bt_edit = button("bt_edit", "&Edit", buttonPanel);
    bt_delete = button("bt_delete", "&Delete", buttonPanel);
    bt_riwayat = button("bt_riwayat", "Riwayat (F7)", buttonPanel);
    bt_close = button("bt_close", "&Close", buttonPanel);
    buttons->addWidget(bt_import);
    buttons->addStretch();
    for (QPushButton* b : {bt_tambah, bt_edit, bt_delete, bt_riwayat, bt_close})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(searchPanel);
    layout->addWidget(gridPanel, 1);
    layout->addWidget(importGauge);
    layout->addWidget(panel_info);
    layout->addWidget(buttonPanel);

    connect(bt_search, &QPushButton::clicked, this, [this] { RunReported([this] { bt_searchClick(); }); });
    connect(bt_tambah, &QPushButton::clicked, this, [this] { RunReported([this] { bt_tambahClick(); }); });
    connect(bt_edit, &QPushButton::clicked, this, [this] { RunReported([this] { bt_editClick(); }); });
    connect(bt_delete, &QPushButton::clicked, this, [this] { RunReported([this] { bt_deleteClick(); }); });
    connect(bt_import, &QPushButton::clicked, this, [this] { RunReported([this] { bt_importClick(); }); });
    connect(bt_riwayat, &QPushButton::clicked, this, [this] { RunReported([this] { bt_riwayatClick(); }); });
    auto* historyKey = new QShortcut(QKeySequence(Qt::Key_F7), this);
    connect(historyKey, &QShortcut::activated, this, [this] {
        if (bt_riwayat->isEnabled())
            bt_riwayat->click();
    });
    connect(bt_close, &QPushButton::clicked, this, [this] { reject(); });
    connect(rowsGrid, &QTableView::doubleClicked, this, [this] {
        if (bt_edit->isEnabled())
            RunReported([this] { bt_editClick(); });
    });

    // Reaching the top of a window that starts further down reads the rows before it.
    connect(rowsGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        QScrollBar* bar = rowsGrid->verticalScrollBar();
        if (value != bar->minimum() || !query_->CanFetchBefore())
            return;
        const int added = query_->FetchBefore();
        if (added > 0)
            bar->setValue(bar->value() + added);
    });

    // The rows are read once, when the window opens (its activation), not here: the grid is laid out from the
    // form's columns.
    QSqlRecord columns;
    for (const ReportColumn& c : d_.columns)
        columns.append(QSqlField(c.name, QMetaType(c.type == ColumnType::Number ? QMetaType::Double
                                                   : c.type == ColumnType::Date ? QMetaType::QDate
                                                                                : QMetaType::QString)));
    query_->SetColumns(columns);
    grid_->ApplyLayout(rowsGrid);
    sizeColumns();
    FormCreate();
    bt_search->setDefault(true);
}

void Tfr_ReportList::sizeColumns() {
    const QFontMetrics fm(rowsGrid->font());
    // The header shows its titles in bold while a row is selected.
    QFont headerFont = rowsGrid->horizontalHeader()->font();
    headerFont.setBold(true);
    const QFontMetrics header(headerFont);
    const QSqlRecord rec = query_->record();
    for (const GridColumn& g : d_.grid) {
        const ReportColumn* c = d_.column(g.field);
        // Room for "9,999,999,999.99", a date, or the usual length of a text (the grid fits the window).
        int chars = g.format == CellFormat::Amount ? 16 : g.format == CellFormat::Date ? 11 : 12;
        // A key (an account number) shows whole, up to the 25 characters the forms give it.
        if (c && c->type == ColumnType::Text)
            chars = qBound(4, c->width, d_.keyColumns.contains(g.field) ? 25 : 20);
        const int width = qMax(fm.horizontalAdvance(QString(chars, '9')), header.horizontalAdvance(g.title) + 12) + 16;
        if (rec.indexOf(g.field) >= 0)
            rowsGrid->setColumnWidth(rec.indexOf(g.field), width);
    }
    rowsGrid->horizontalHeader()->setStretchLastSection(true);
}

void Tfr_ReportList::OpenList() {
    where_ = {};
    // A window about to be shown reads its rows once, when it is activated.
    if (isVisible())
        Refresh();
}

void Tfr_ReportList::Refresh() {
    Refresh(CurrentKey());
}

void Tfr_ReportList::Refresh(const QVariantList& key) {
    // The main query, read in batches in key order as the grid scrolls.
    try {
        query_->setQuery(FormSql::MainQuery(d_, {}), where_, d_.keyColumns);
    } catch (...) {
        // The rows stay as they were, so does the chosen one.
        if (const int row = query_->rowOfKey(key); row >= 0)
            SelectRow(row);
        throw;
    }
    grid_->ApplyLayout(rowsGrid);
    // The row the clerk had chosen stays chosen, wherever the rows before it went.
    const int row = query_->rowOfKey(key);
    if (row >= 0)
        SelectRow(row);
    if (!totalsAfterPaint_) {
        totals();
        return;
    }
    // Opening: the rows are painted first, the count and sum over the whole table follow.
    totalsAfterPaint_ = false;
    jml_rec->clear();
    formTotal->clear();
    new AfterFirstPaint(rowsGrid->viewport(), this, [this] { RunReported([this] { totals(); }); });
}

QVariantList Tfr_ReportList::CurrentKey() const {
    const int row = CurrentRow();
    return row >= 0 ? query_->keyOf(row) : QVariantList();
}

void Tfr_ReportList::totals() {
    QString count = "0";
    QString total = FormSql::FormatAmount(0);
    const SqlCondition where = d_.officeFilter ? FormSql::OfficeCondition(d_, ChosenOffice()) : SqlCondition();
    try {
        QSqlQuery q = dm_bpr1().Query(FormSql::TotalsQuery(d_, where), where.values);
        if (q.next()) {
            count = FormSql::FormatCount(q.value("jml").toLongLong());
            const QVariant bd = q.value("bd");
            total = FormSql::FormatAmount(bd.isNull() ? 0.0 : bd.toDouble());
        }
    } catch (...) {
        // Figures of other rows than those shown would mislead: none until they can be read.
        jml_rec->clear();
        formTotal->clear();
        throw;
    }
    jml_rec->setText(count);
    formTotal->setText(total);
}

void Tfr_ReportList::loadOffices() {
    cb_kantor->clear();
    QSqlQuery q = dm_bpr1().Query(FormSql::OfficeQuery());
    while (q.next()) {
        cb_kantor->addItem(q.value("nama_kantor").toString(), q.value("kode_kantor"));
        cb_kantor->setItemData(cb_kantor->count() - 1, q.value("sandi_cabang"), SandiCabangRole);
    }
}

QString Tfr_ReportList::ChosenOffice() const {
    if (!cb_kantor || cb_kantor->currentIndex() < 0)
        return "000";
    return cb_kantor->currentData(SandiCabangRole).toString();
}

bool Tfr_ReportList::ChooseOffice(const QString& sandiCabang) {
    if (!cb_kantor)
        return false;
    for (int i = 0; i < cb_kantor->count(); ++i) {
        if (cb_kantor->itemData(i, SandiCabangRole).toString() == sandiCabang) {
            cb_kantor->setCurrentIndex(i);
            cb_kantorChange();
            return true;
        }
    }
    return false;
}

void Tfr_ReportList::showEvent(QShowEvent* event) {
    Tfr_template::showEvent(event);
    if (!activated_) {
        activated_ = true;
        totalsAfterPaint_ = true;
        RunReported([this] { FormActivate(); });
        totalsAfterPaint_ = false;
    }
}

void Tfr_ReportList::FormActivate() {
    ApplyRequiredColours();
    if (d_.officeFilter) {
        loadOffices();
        const int all = cb_kantor->findData("*");
        cb_kantor->setCurrentIndex(all);
        cb_kantorChange();
    } else {
        Refresh();
    }
}

void Tfr_ReportList::cb_kantorChange() {
    const SqlCondition before = where_;
    where_ = FormSql::OfficeCondition(d_, ChosenOffice());
    try {
        Refresh();
    } catch (...) {
        // The rows could not be read: the office shown stays the one of the rows shown.
        where_ = before;
        cb_kantor->setCurrentIndex(shownOffice_);
        throw;
    }
    shownOffice_ = cb_kantor->currentIndex();
}

int Tfr_ReportList::CurrentRow() const {
    const QModelIndex i = rowsGrid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

QSqlRecord Tfr_ReportList::CurrentRecord() const {
    const int row = CurrentRow();
    return row >= 0 ? query_->record(row) : QSqlRecord();
}

void Tfr_ReportList::SelectRow(int row) {
    const int column = rowsGrid->horizontalHeader()->logicalIndex(0);
    const QModelIndex index = grid_->index(row, qMax(0, column));
    rowsGrid->setCurrentIndex(index);
    rowsGrid->selectRow(row);
    rowsGrid->scrollTo(index);
}

bool Tfr_ReportList::hasRows() const {
    return query_->rowCount() > 0;
}

bool Tfr_ReportList::locate(const SqlCondition& where) {
    // The row is found by the server; only the rows around it are read.
    const QVariantList key = query_->FirstKeyWhere(where);
    if (key.isEmpty())
        return false;
    const int row = query_->rowOfKey(key);
    if (row < 0)
        return false;
    SelectRow(row);
    return true;
}

bool Tfr_ReportList::locate(const QString& text) {
    // As the grid shows the column: a date as dd/MM/yyyy.
    return locate(FormSql::SearchPrefix(d_, text.trimmed()));
}

void Tfr_ReportList::bt_searchClick() {
    if (d_.officeFilter && d_.searchAppliesOfficeFilter) {
        // The search answers first; the totals of the refreshed grid follow its paint.
        totalsAfterPaint_ = true;
        cb_kantorChange();
        totalsAfterPaint_ = false;
    }
    if (locate(searchBox->text()))
        return;
    const QString found = dm_bpr1().QueryScalar(FormSql::SearchFallback(d_), {searchBox->text()});
    if (IsBlank(found))
        return;
    const ReportColumn* column = d_.column(d_.searchColumn);
    if (!column || column->type != ColumnType::Date) {
        locate(found);
        return;
    }
    // The server names the date as MM/dd/yyyy: read as text in the grid's dd/MM/yyyy it would be another day.
    const QDate day = TextToDate(found);
    locate(SqlCondition{Tdm_bpr1::Ident(d_.searchColumn) + " = ?", {day}});
}

void Tfr_ReportList::runEntry(bool adding) {
    std::unique_ptr<Tfr_ReportEntry> dialog(CreateEntryDialog(d_, this));
    EntryMode = adding ? "1" : "2";
    dialog->EntryMode = EntryMode;
    QVariantList oldKey;
    if (adding) {
        dialog->PrepareNew(d_.newDateIsPeriodEnd ? PeriodEnd : SessionDate);
    } else {
        oldKey = table_.KeyOf(CurrentRecord());
        dialog->PrepareEdit(table_.ReadRow(oldKey));
    }
    dialog->SetState(0);
    dialog->exec();
    if (dialog->State() == 2) {
        QString reason;
        const QVariantList row = dialog->RowValues();
        bool ok = false;
        try {
            ok = adding ? table_.Upsert(row, &reason) : table_.Update(row, oldKey, &reason);
        } catch (const KivuError& e) { // not even the failure could be logged
            reason = e.message();
        }
        // A refused write is told, not left for the clerk to discover in an unchanged grid.
        if (!ok)
            ShowMsg(2, "Data gagal disimpan...!\r\n" + reason);
        // The saved row, added or edited, is the current row (followed to its new key).
        Refresh(ok ? table_.KeyOf(row) : CurrentKey());
    }
    dialog.reset();
    FormActivate();
}

bool Tfr_ReportList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == rowsGrid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
            return Tfr_template::eventFilter(watched, event);
        // The row's keys: Enter or F2 edits it, Insert adds one, Delete deletes it (never the empty search).
        QPushButton* target = nullptr;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2:
            target = bt_edit;
            break;
        case Qt::Key_Insert:
            target = bt_tambah;
            break;
        case Qt::Key_Delete:
            target = bt_delete;
            break;
        default:
            break;
        }
        if (target) {
            if (target->isEnabled() && !busy_)
                target->click();
            return true;
        }
    }
    return Tfr_template::eventFilter(watched, event);
}

void Tfr_ReportList::bt_tambahClick() {
    runEntry(true);
}

void Tfr_ReportList::bt_editClick() {
    if (!hasRows()) {
        ShowMsg(2, "Maaf, Tdak ada data...!");
        return;
    }
    runEntry(false);
}

void Tfr_ReportList::bt_deleteClick() {
    if (!hasRows()) {
        ShowMsg(2, "Maaf, Tdak ada data...!");
        return;
    }
    if (!ShowMsg(3, "Anda sudah yakin menghapus data ini ?"))
        return;
    const QSqlRecord row = CurrentRecord();
    dm_bpr1().WriteUserLog(objectName(), true, FormSql::PieceText(d_.deleteLog, row));
    QString reason;
    bool deleted = false;
    try {
        deleted = table_.Delete(table_.KeyOf(row), &reason);
    } catch (const KivuError& e) { // not even the failure could be logged; the grid still refreshes
        reason = e.message();
    }
    if (!deleted)
        ShowMsg(2, "Data gagal dihapus...!\r\n" + reason);
    Refresh();
}

void Tfr_ReportList::bt_riwayatClick() {
    Tfr_Riwayat history(d_, hasRows() ? RowHistory::KeyOf(d_, CurrentRecord()) : QString(), this);
    history.exec();
}

void Tfr_ReportList::SetBusy(bool busy) {
    busy_ = busy;
    for (QPushButton* b : {bt_search, bt_import, bt_tambah, bt_edit, bt_delete, bt_riwayat, bt_close})
        b->setEnabled(!busy);
    if (cb_kantor)
        cb_kantor->setEnabled(!busy);
}

void Tfr_ReportList::reject() {
    if (busy_)
        return; // an import is running
    Tfr_template::reject();
}

namespace {
// The window's side of an import: the gauge, the error memo, the window kept painting.
class WindowImport : public ImportObserver {
public:
    WindowImport(QProgressBar* gauge, QPlainTextEdit* memo) : gauge_(gauge), memo_(memo) {}
    void RowsBegin(int rowCount) override {
        gauge_->setRange(0, rowCount);
        gauge_->setValue(0);
        gauge_->show();
    }
    void RowDone(const QString& errorLine) override {
        if (!errorLine.isEmpty()) {
            memo_->show();
            memo_->appendPlainText(errorLine);
        }
        gauge_->setValue(gauge_->value() + 1);
        CurrentPrompter().ProcessEvents();
    }
    void RowsWritten(int count) override {
        gauge_->setValue(count);
        CurrentPrompter().ProcessEvents();
    }
    void Finished() override { gauge_->hide(); }

private:
    QProgressBar* gauge_;
    QPlainTextEdit* memo_;
};
} // namespace

void Tfr_ReportList::bt_importClick() {
    if (busy_)
        return;
    SetBusy(true);
    WindowImport window(importGauge, importLog);
    ReportImport import(d_, PeriodStart, PeriodEnd, &window);
    try {
        const ImportOutcome outcome = import.Run();
        SetBusy(false);
        // An empty source or a refused emptying leaves the table and the grid as they were.
        if (outcome == ImportOutcome::Declined || outcome == ImportOutcome::Complete)
            Refresh();
    } catch (...) {
        SetBusy(false);
        throw;
    }
}

} // namespace kivu
