#include "console/Tfr_DaftarBackupZOTRA.h"

#include "console/logic/ArchiveListQuery.h"
#include "core/Prompter.h"
#include "core/TextUtils.h"
#include "db/Tdm_bpr1.h"
#include "ui/GridColourDelegate.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

enum Column { KodeArsip, TglLaporan, CreatedBy, LastCreated, LastUpdated, TglAwal };

// Titles centred and bold, dates as the grids show them, the report date centred.
class ArchiveGridModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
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

bool typedOnGrid(const QKeyEvent* key, QChar& ch) {
    const QString text = key->text();
    if (text.size() != 1)
        return false;
    ch = text.at(0);
    return ch == ' ' || (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

} // namespace

Tfr_DaftarBackupZOTRA::Tfr_DaftarBackupZOTRA(QWidget* parent) : Tfr_template(parent) {
    setObjectName("fr_DaftarBackupZOTRA");
    setWindowTitle("Daftar Backup KIVU");
    resize(760, 420);

    auto* top = new QWidget(this);
    top->setObjectName("sPanel2");
    auto* topRow = new QHBoxLayout(top);
    Label58 = new QLabel("Search", top);
    Label58->setObjectName("Label58");
    Edit1 = new QLineEdit(top);
    Edit1->setObjectName("Edit1");
    bt_search = new QPushButton(top);
    bt_search->setObjectName("bt_search");
    bt_search->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    SetHint(bt_search, "Search");
    topRow->addWidget(Label58);
    topRow->addWidget(Edit1, 1);
    topRow->addWidget(bt_search);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->setItemDelegate(new GridColourDelegate(DBGrid1));
    query_ = new QSqlQueryModel(this);
    query_->setObjectName("MyQDaftar");
    auto* shown = new ArchiveGridModel(this);
    shown->setObjectName("dsDaftar");
    shown->setSourceModel(query_);
    DBGrid1->setModel(shown);

    auto* bottom = new QWidget(this);
    bottom->setObjectName("sPanel1");
    auto* bottomRow = new QHBoxLayout(bottom);
    bt_pilih = new QPushButton("Pilih", bottom);
    bt_pilih->setObjectName("bt_pilih");
    bt_close = new QPushButton("Close", bottom);
    bt_close->setObjectName("bt_close");
    bottomRow->addStretch(1);
    bottomRow->addWidget(bt_pilih);
    bottomRow->addWidget(bt_close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(bottom);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { Search(); });
    connect(bt_search, &QPushButton::clicked, this, [this] { Search(); });
    connect(bt_pilih, &QPushButton::clicked, this, [this] { Pick(); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { Pick(); });
    connect(bt_close, &QPushButton::clicked, this, [this] { reject(); });

    SetTag(this, 0);
    FormCreate();
    bt_search->setDefault(true);
}

std::optional<ArchiveChoice> Tfr_DaftarBackupZOTRA::Choose(QWidget* parent) {
    Tfr_DaftarBackupZOTRA list(parent);
    list.exec();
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
    const ArchiveListQuery sql = ArchiveListQuery::For(search_);
    try {
        query_->setQuery(dm_bpr1().Query(sql.sql, sql.values, QSql::LowPrecisionDouble, false));
    } catch (const KivuError& e) {
        query_->clear();
        // Told once: the message box itself would re-activate the list and ask again.
        if (!errorShown_)
            CurrentPrompter().ShowError(QCoreApplication::applicationName(), e.message());
        errorShown_ = true;
        return;
    }
    while (query_->canFetchMore())
        query_->fetchMore();
    DBGrid1->setColumnHidden(TglAwal, true);
    DBGrid1->setColumnWidth(KodeArsip, 138);
    // Wide enough for its bold title.
    DBGrid1->setColumnWidth(TglLaporan, qMax(110, DBGrid1->horizontalHeader()->sectionSizeHint(TglLaporan)));
    DBGrid1->setColumnWidth(CreatedBy, 90);
    DBGrid1->setColumnWidth(LastCreated, 170);
    DBGrid1->setColumnWidth(LastUpdated, 175);
    int row = 0;
    for (int r = 0; r < query_->rowCount(); ++r)
        if (query_->record(r).value("kode_arsip").toString() == keep)
            row = r;
    if (query_->rowCount() > 0)
        DBGrid1->selectRow(row);
}

void Tfr_DaftarBackupZOTRA::showEvent(QShowEvent* event) {
    Tfr_template::showEvent(event);
    refresh();
}

void Tfr_DaftarBackupZOTRA::changeEvent(QEvent* event) {
    Tfr_template::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refresh();
}

void Tfr_DaftarBackupZOTRA::Search() {
    search_ = Edit1->text();
    refresh();
    if (!IsBlank(Edit1->text()))
        makePickDefault();
}

void Tfr_DaftarBackupZOTRA::makePickDefault() {
    bt_search->setDefault(false);
    bt_pilih->setDefault(true);
}

void Tfr_DaftarBackupZOTRA::moveRow(int delta) {
    makePickDefault();
    const int rows = query_->rowCount();
    if (rows == 0)
        return;
    const QModelIndex current = DBGrid1->currentIndex();
    const int row = qBound(0, current.isValid() ? current.row() + delta : 0, rows - 1);
    DBGrid1->selectRow(row);
}

void Tfr_DaftarBackupZOTRA::Pick() {
    if (query_->rowCount() == 0)
        return;
    SetTag(this, 2);
    accept();
}

ArchiveChoice Tfr_DaftarBackupZOTRA::Current() const {
    if (query_->rowCount() == 0)
        return {};
    const QModelIndex current = DBGrid1->currentIndex();
    const QSqlRecord r = query_->record(current.isValid() ? current.row() : 0);
    return {r.value("kode_arsip").toString(), r.value("tgl_laporan").toDate(), r.value("tgl_awal").toDate()};
}

bool Tfr_DaftarBackupZOTRA::eventFilter(QObject* watched, QEvent* event) {
    const bool inEdit = watched == Edit1;
    const bool inGrid = watched == DBGrid1 || watched == DBGrid1->viewport();
    if (event->type() == QEvent::KeyPress && (inEdit || inGrid)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier))
            return true;
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            moveRow(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
        QChar ch;
        if (inGrid && (typedOnGrid(key, ch) || key->key() == Qt::Key_Backspace)) {
            QString t = Edit1->text();
            if (key->key() == Qt::Key_Backspace)
                t.chop(1);
            else
                t += ch;
            Edit1->setText(t);
            Edit1->setFocus();
            Edit1->setCursorPosition(int(t.size()));
            return true;
        }
    }
    return Tfr_template::eventFilter(watched, event);
}
