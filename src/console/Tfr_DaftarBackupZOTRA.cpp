/*
 * Lets the user search the archived report dates and pick one. Choose runs the window modally and
 * learns the outcome from its tag, which Pick sets to 2 before closing. Search copies the box into
 * search_, and refresh queries by that copy, so text typed but not yet searched for has no effect
 * when the window is merely activated again. Current maps the grid's row straight to a record of
 * query_, which works because the proxy model between them keeps the row order.
 */
#include "console/Tfr_DaftarBackupZOTRA.h"

#include "console/logic/ArchiveListQuery.h"
#include "core/Prompter.h"
#include "core/TextUtils.h"
#include "db/Tdm_bpr1.h"
#include "ui/SearchList.h"

#include <QApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>

namespace kivu {

namespace {

// These are positions in the query's result, used for titles, alignment and widths, so they must
// follow its column order. TglAwal also bounds the titles array and has to stay last.
enum Column { KodeArsip, TglLaporan, CreatedBy, LastCreated, LastUpdated, TglAwal };

// Titles centred and bold, dates as the grids show them, the report date centred.
class ArchiveGridModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        // Fetched by EditRole whatever role was asked for, so that the type tests below see the
        // database value itself and not a text made for display.
        const QVariant v = QIdentityProxyModel::data(index, Qt::EditRole);
        if (role == Qt::DisplayRole) {
            if (v.isNull())
                return QString();
            if (v.metaType().id() == QMetaType::QDate)
                return v.toDate().toString("dd/MM/yyyy");
            if (v.metaType().id() == QMetaType::QDateTime)
                return v.toDateTime().toString("dd/MM/yyyy HH:mm:ss");
        }
        if (role == Qt::TextAlignmentRole && index.column() == TglLaporan)
            return QVariant::fromValue(Qt::AlignCenter);
        return QIdentityProxyModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal) {
            static const char* titles[] = {"Kode Arsip",   "Tanggal  Laporan", "Create by",
                                           "Last Created", "Last Update",      "tgl_awal"};
            // The range check keeps a query with more than six columns from reading past the
            // titles; further columns fall through to the source model's header.
            if (role == Qt::DisplayRole && section >= 0 && section <= TglAwal)
                return QString(titles[section]);
            if (role == Qt::TextAlignmentRole)
                return QVariant::fromValue(Qt::AlignCenter);
            if (role == Qt::FontRole) {
                QFont f = QApplication::font();
                f.setBold(true);
                return f;
            }
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

} // namespace

Tfr_DaftarBackupZOTRA::Tfr_DaftarBackupZOTRA(QWidget* parent) : Tfr_template(parent) {
    setObjectName("fr_DaftarBackupZOTRA");
    setWindowTitle("Daftar Backup KIVU");
    resize(760, 420);

    list_ = new SearchList(
        this, [this] { Search(); }, [this] { Pick(); });
    searchLabel = list_->label;
    searchBox = list_->box;
    bt_search = list_->searchButton;
    archivesGrid = list_->grid;
    bt_pilih = list_->pickButton;
    bt_close = list_->closeButton;
    SetHint(bt_search, "Search");
    archivesGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    query_ = new QSqlQueryModel(this);
    query_->setObjectName("MyQDaftar");
    auto* shown = new ArchiveGridModel(this);
    shown->setObjectName("dsDaftar");
    shown->setSourceModel(query_);
    archivesGrid->setModel(shown);

    // Closing the window in any way other than Pick leaves this 0, which Choose reads as nothing
    // chosen.
    SetTag(this, 0);
    FormCreate();
    bt_search->setDefault(true);
}

std::optional<ArchiveChoice> Tfr_DaftarBackupZOTRA::Choose(QWidget* parent) {
    Tfr_DaftarBackupZOTRA list(parent);
    list.exec();
    // The tag decides, not the result of exec(). The choice is then copied out by value, because
    // the window and its models end with this function.
    if (TagOf(&list) != 2)
        return std::nullopt;
    const ArchiveChoice chosen = list.Current();
    if (IsBlank(chosen.kodeArsip))
        return std::nullopt;
    return chosen;
}

void Tfr_DaftarBackupZOTRA::refresh() {
    // The list is read again on every activation; the highlighted archive stays highlighted.
    const QString keep = Current().kodeArsip;
    // The highlighted code has to be read before this point, because setQuery resets the model and
    // the grid loses its current row.
    const ArchiveListQuery sql = ArchiveListQuery::For(search_);
    try {
        query_->setQuery(dm_bpr1().Query(sql.sql, sql.values, QSql::LowPrecisionDouble, false));
    } catch (const KivuError& e) {
        // After a failed read the list is empty, so Pick does nothing and Current returns an empty
        // choice.
        query_->clear();
        // Told once: the message box itself would re-activate the list and ask again.
        if (!errorShown_)
            CurrentPrompter().ShowError(QCoreApplication::applicationName(), e.clerkText());
        errorShown_ = true;
        return;
    }
    // QSqlQueryModel may load rows in batches. Without fetching the rest, rowCount() would be too
    // low and the search for the kept code below could miss it.
    while (query_->canFetchMore())
        query_->fetchMore();
    archivesGrid->setColumnHidden(TglAwal, true);
    archivesGrid->setColumnWidth(KodeArsip, 138);
    // Wide enough for its bold title.
    archivesGrid->setColumnWidth(TglLaporan, qMax(110, archivesGrid->horizontalHeader()->sectionSizeHint(TglLaporan)));
    archivesGrid->setColumnWidth(CreatedBy, 90);
    archivesGrid->setColumnWidth(LastCreated, 170);
    archivesGrid->setColumnWidth(LastUpdated, 175);
    // The last column takes what the window has left, so no empty strip shows at the right.
    archivesGrid->horizontalHeader()->setStretchLastSection(true);
    // Row 0 is the fallback when the kept code is blank or no longer listed. With codes A, B, C
    // and B kept, row 1 is selected; if a new search drops B, the first row is.
    int row = 0;
    for (int r = 0; r < query_->rowCount(); ++r)
        if (query_->record(r).value("kode_arsip").toString() == keep)
            row = r;
    if (query_->rowCount() > 0)
        archivesGrid->selectRow(row);
}

void Tfr_DaftarBackupZOTRA::showEvent(QShowEvent* event) {
    Tfr_template::showEvent(event);
    refresh();
}

void Tfr_DaftarBackupZOTRA::changeEvent(QEvent* event) {
    Tfr_template::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; only the gain reads
    // the list again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refresh();
}

void Tfr_DaftarBackupZOTRA::Search() {
    // Must be set before refresh(), which filters by search_ and never looks at the box.
    search_ = searchBox->text();
    refresh();
    if (!IsBlank(searchBox->text()))
        list_->MakePickDefault();
}

void Tfr_DaftarBackupZOTRA::Pick() {
    // With no rows the window stays open and the tag stays 0.
    if (query_->rowCount() == 0)
        return;
    SetTag(this, 2);
    accept();
}

ArchiveChoice Tfr_DaftarBackupZOTRA::Current() const {
    if (query_->rowCount() == 0)
        return {};
    const QModelIndex current = archivesGrid->currentIndex();
    // Without a current row the first one stands in, so a list that is not empty always yields a
    // record.
    const QSqlRecord r = query_->record(current.isValid() ? current.row() : 0);
    return {r.value("kode_arsip").toString(), r.value("tgl_laporan").toDate(), r.value("tgl_awal").toDate()};
}

} // namespace kivu
