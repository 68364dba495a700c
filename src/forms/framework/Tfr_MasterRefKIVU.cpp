#include "forms/framework/Tfr_MasterRefKIVU.h"

#include "forms/framework/FormWidgets.h"
#include "ui/GridColourDelegate.h"

#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/Tdm_bpr1.h"

#include <QHBoxLayout>
#include <QHeaderView>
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

Tfr_MasterRefKIVU::Tfr_MasterRefKIVU(const QString& table, const QString& descriptionColumn, QWidget* parent)
    : Tfr_template(parent), field2_(descriptionColumn) {
    setObjectName("fr_MasterRefKIVU");
    setWindowTitle("Master Referensi KIVU");
    resize(640, 460);

    auto* sPanel2 = new QWidget(this);
    sPanel2->setObjectName("sPanel2");
    auto* top = new QHBoxLayout(sPanel2);
    auto* Label58 = new QLabel("Search", sPanel2);
    Label58->setObjectName("Label58");
    Edit1 = new QLineEdit(sPanel2);
    Edit1->setObjectName("Edit1");
    bt_search = new QPushButton(sPanel2);
    bt_search->setObjectName("bt_search");
    bt_search->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    nm_table = new QLineEdit(SessionDatabase + "." + table, sPanel2);
    nm_table->setObjectName("nm_table");
    nm_table->hide();
    top->addWidget(Label58);
    top->addWidget(Edit1, 1);
    top->addWidget(bt_search);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setItemDelegate(new GridColourDelegate(DBGrid1));
    query_ = new QSqlQueryModel(this);
    query_->setObjectName("MyQMasterReferensi");
    DBGrid1->setModel(query_);

    auto* sPanel1 = new QWidget(this);
    sPanel1->setObjectName("sPanel1");
    auto* bottom = new QHBoxLayout(sPanel1);
    bt_pilih = new QPushButton("Pilih", sPanel1);
    bt_pilih->setObjectName("bt_pilih");
    bt_close = new QPushButton("Close", sPanel1);
    bt_close->setObjectName("bt_close");
    bottom->addStretch();
    bottom->addWidget(bt_pilih);
    bottom->addWidget(bt_close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sPanel2);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(sPanel1);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { RunReported([this] { Search(); }); });
    connect(bt_search, &QPushButton::clicked, this, [this] { RunReported([this] { Search(); }); });
    connect(bt_pilih, &QPushButton::clicked, this, [this] { Pick(); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { Pick(); });
    connect(bt_close, &QPushButton::clicked, this, [this] { reject(); });

    SetTag(this, 0);
    // The query opens when the dialog is shown, so a missing table is told once.
    FormCreate();
    bt_search->setDefault(true);
}

void Tfr_MasterRefKIVU::refresh() {
    // The table name is checked part by part; the search text only ever travels as a bound value.
    QSqlQuery q;
    try {
        // A model needs a query it can scroll back in.
        q = dm_bpr1().Query(FormSql::RefQuery(nm_table->text(), field2_, where_), where_.values,
                            QSql::LowPrecisionDouble, false);
    } catch (const DbError&) {
        query_->clear();
        throw;
    }
    query_->setQuery(std::move(q));
    query_->setHeaderData(0, Qt::Horizontal, "ID");
    query_->setHeaderData(1, Qt::Horizontal, "Sandi");
    query_->setHeaderData(2, Qt::Horizontal, "Keterangan");
    query_->setHeaderData(3, Qt::Horizontal, "Selectable");
    DBGrid1->setColumnHidden(3, true);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    if (query_->rowCount() > 0)
        DBGrid1->selectRow(0);
}

void Tfr_MasterRefKIVU::showEvent(QShowEvent* event) {
    Tfr_template::showEvent(event);
    RunReported([this] { refresh(); });
}

void Tfr_MasterRefKIVU::Search() {
    where_ = FormSql::RefSearch(field2_, Edit1->text());
    refresh();
    if (!IsBlank(Edit1->text()))
        makePickDefault();
}

void Tfr_MasterRefKIVU::makePickDefault() {
    bt_search->setDefault(false);
    bt_pilih->setDefault(true);
}

void Tfr_MasterRefKIVU::moveRow(int delta) {
    makePickDefault();
    const int rows = query_->rowCount();
    if (rows == 0)
        return;
    const QModelIndex current = DBGrid1->currentIndex();
    int row = current.isValid() ? current.row() + delta : 0;
    if (row >= rows && query_->canFetchMore()) {
        query_->fetchMore();
    }
    row = qBound(0, row, query_->rowCount() - 1);
    DBGrid1->selectRow(row);
}

void Tfr_MasterRefKIVU::Pick() {
    if (query_->rowCount() == 0)
        return;
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid())
        return;
    if (query_->record(current.row()).value("selectable").toInt() == 0)
        return;
    SetTag(this, 2);
    accept();
}

QString Tfr_MasterRefKIVU::PickedCode() const {
    const QModelIndex current = DBGrid1->currentIndex();
    return current.isValid() ? query_->record(current.row()).value("sandi").toString() : QString();
}

QString Tfr_MasterRefKIVU::PickedDescription() const {
    const QModelIndex current = DBGrid1->currentIndex();
    return current.isValid() ? query_->record(current.row()).value("keterangan").toString() : QString();
}

bool Tfr_MasterRefKIVU::eventFilter(QObject* watched, QEvent* event) {
    const bool inEdit = watched == Edit1;
    const bool inGrid = watched == DBGrid1 || watched == DBGrid1->viewport();
    if (event->type() == QEvent::KeyPress && (inEdit || inGrid)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier)
            return true;
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            moveRow(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
        if (inGrid) {
            const QString text = key->text();
            const QChar ch = text.size() == 1 ? text.at(0) : QChar();
            const bool typed =
                ch == ' ' || (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
            if (typed || key->key() == Qt::Key_Backspace) {
                QString t = Edit1->text();
                if (typed)
                    t += ch;
                else
                    t.chop(1);
                Edit1->setText(t);
                Edit1->setFocus();
                Edit1->setCursorPosition(int(t.size()));
                return true;
            }
        }
    }
    return Tfr_template::eventFilter(watched, event);
}
