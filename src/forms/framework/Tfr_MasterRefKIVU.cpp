/*
 * Shows the rows of one reference table in a modal list and lets the clerk choose one. Showing the
 * dialog or searching leads to refresh, which builds the statement from the hidden table name, the
 * description column and where_, then hands the result to the model behind the grid. Pick accepts
 * the grid's current row only if it is selectable, and the caller reads the code and description
 * while the dialog object still exists.
 */
#include "forms/framework/Tfr_MasterRefKIVU.h"

#include "forms/framework/FormWidgets.h"
#include "ui/SearchList.h"

#include "core/Prompter.h"
#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/Tdm_bpr1.h"

#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>

namespace kivu {

namespace {
// Rows that cannot be picked (headings, codes no longer in force) are shown greyed.
class ReferenceModel : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if ((role == Qt::ForegroundRole || role == Qt::FontRole) && index.isValid() && !selectable(index.row())) {
            if (role == Qt::ForegroundRole)
                return QColor(Qt::gray);
            QFont f;
            f.setItalic(true);
            return f;
        }
        return QSqlQueryModel::data(index, role);
    }
    // NULL or text that is no number converts to 0, so such a row counts as not selectable; Pick
    // applies the same test.
    bool selectable(int row) const { return record(row).value("selectable").toInt() != 0; }
};
} // namespace

Tfr_MasterRefKIVU::Tfr_MasterRefKIVU(const QString& table, const QString& descriptionColumn, QWidget* parent)
    : Tfr_template(parent), descriptionColumn_(descriptionColumn) {
    setObjectName("fr_MasterRefKIVU");
    setWindowTitle("Master Referensi KIVU");
    resize(640, 460);

    // Search can throw a database error out of refresh, so its callback runs under RunReported;
    // Pick runs no query.
    list_ = new SearchList(
        this, [this] { RunReported([this] { Search(); }); }, [this] { Pick(); });
    list_->SetCtrlDelete(SearchList::CtrlDelete::CtrlAlone);
    searchBox = list_->box;
    bt_search = list_->searchButton;
    codesGrid = list_->grid;
    bt_pilih = list_->pickButton;
    bt_close = list_->closeButton;
    nm_table = new QLineEdit(SessionDatabase + "." + table, list_->topPanel);
    nm_table->setObjectName("nm_table");
    nm_table->hide();
    query_ = new ReferenceModel(this);
    query_->setObjectName("MyQMasterReferensi");
    codesGrid->setModel(query_);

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
        q = dm_bpr1().Query(FormSql::RefQuery(nm_table->text(), descriptionColumn_, where_), where_.values,
                            QSql::LowPrecisionDouble, false);
    } catch (const DbError&) {
        // Without this the rows of the previous search would stay under the new search text. With
        // no rows left, Pick returns at once.
        query_->clear();
        throw;
    }
    query_->setQuery(std::move(q));
    // The model refuses a title for a column it does not have yet, so the titles follow setQuery.
    // They go by position: the statement must keep this column order.
    query_->setHeaderData(0, Qt::Horizontal, "ID");
    query_->setHeaderData(1, Qt::Horizontal, "Sandi");
    query_->setHeaderData(2, Qt::Horizontal, "Keterangan");
    query_->setHeaderData(3, Qt::Horizontal, "Selectable");
    codesGrid->setColumnHidden(3, true);
    codesGrid->horizontalHeader()->setStretchLastSection(true);
    // The selected row also becomes the current one, which Pick and PickedCode read.
    if (query_->rowCount() > 0)
        codesGrid->selectRow(0);
}

void Tfr_MasterRefKIVU::showEvent(QShowEvent* event) {
    Tfr_template::showEvent(event);
    RunReported([this] { refresh(); });
    // The first row is highlighted: Enter picks it, as after Down.
    if (query_->rowCount() > 0)
        list_->MakePickDefault();
}

void Tfr_MasterRefKIVU::Search() {
    where_ = FormSql::RefSearch(descriptionColumn_, searchBox->text());
    refresh();
    // No row count is needed here: on an empty result Pick simply returns.
    if (!IsBlank(searchBox->text()))
        list_->MakePickDefault();
}

void Tfr_MasterRefKIVU::Pick() {
    if (query_->rowCount() == 0)
        return;
    const QModelIndex current = codesGrid->currentIndex();
    if (!current.isValid())
        return;
    if (query_->record(current.row()).value("selectable").toInt() == 0) {
        ShowMsg(2, "Sandi " + PickedCode() +
                       " tidak dapat dipilih: baris abu-abu adalah judul kelompok atau sandi yang tidak berlaku lagi.");
        return;
    }
    // Set only on this path, before closing; the early returns leave the tag at 0 and the dialog
    // open.
    SetTag(this, 2);
    accept();
}

// A cancelled dialog still has a current row and so returns a code: test the tag for 2 first.
QString Tfr_MasterRefKIVU::PickedCode() const {
    const QModelIndex current = codesGrid->currentIndex();
    return current.isValid() ? query_->record(current.row()).value("sandi").toString() : QString();
}

QString Tfr_MasterRefKIVU::PickedDescription() const {
    const QModelIndex current = codesGrid->currentIndex();
    return current.isValid() ? query_->record(current.row()).value("keterangan").toString() : QString();
}

} // namespace kivu
