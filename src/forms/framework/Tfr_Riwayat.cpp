/*
 * Shows the change history of one report row, or of the whole form when the key is empty, in a
 * read-only grid. The constructor builds the grid and an item model with fixed titles, then fills
 * it through Reload, which can be called again at any time. Reload turns each history entry into
 * one row of display texts. The descriptor is kept by reference and used on each reload, so it
 * must outlive the window.
 */
#include "forms/framework/Tfr_Riwayat.h"

#include "forms/logic/RowHistory.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace kivu {

Tfr_Riwayat::Tfr_Riwayat(const FormDescriptor& d, const QString& key, QWidget* parent)
    : Tfr_template(parent), d_(d), key_(key) {
    setObjectName("fr_Riwayat");
    setWindowTitle("Riwayat Perubahan - " + d.caption);
    resize(1100, 460);
    lb_kunci = new QLabel(key.isEmpty() ? QString("Semua baris") : "Kunci : " + key, this);
    lb_kunci->setObjectName("lb_kunci");
    historyGrid = new QTableView(this);
    historyGrid->setObjectName("DBGrid1");
    historyGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    historyGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    historyGrid->verticalHeader()->setDefaultSectionSize(22);
    // Must exist before Reload runs below, which empties and fills it.
    model_ = new QStandardItemModel(this);
    model_->setHorizontalHeaderLabels(RowHistory::Titles());
    historyGrid->setModel(model_);
    bt_close = new QPushButton("&Close", this);
    bt_close->setObjectName("bt_close");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bt_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lb_kunci);
    layout->addWidget(historyGrid, 1);
    layout->addLayout(buttons);
    connect(bt_close, &QPushButton::clicked, this, [this] { reject(); });
    Reload();
    FormCreate();
}

void Tfr_Riwayat::Reload() {
    HistoryFilter filter;
    filter.kodeForm = d_.kodeForm;
    filter.kunci = key_;
    filter.limit = 5000; // a row's history is short; a whole form's is cut to its latest changes
    // Read before the old rows are removed, so a failing read leaves the grid as it was.
    const QList<HistoryEntry> entries = ChangeHistory::Read(filter);
    // Removing rows keeps the header labels, which clear() would drop.
    model_->removeRows(0, model_->rowCount());
    const int amountFrom = 6; // old value, new value and the two counts are figures
    for (const HistoryEntry& e : entries) {
        QList<QStandardItem*> row;
        const QStringList cells = RowHistory::Shown(d_, e);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QStandardItem(cells[c]);
            const ReportColumn* column = d_.column(e.kolom);
            // Cells 6 and 7 align right only if the changed column is numeric; from 8 on they do
            // so regardless. An entry whose column the descriptor doesn't know keeps its values on
            // the left.
            const bool figure = c >= 8 || (c >= amountFrom && column && column->type == ColumnType::Number);
            if (figure)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row << item;
        }
        model_->appendRow(row);
    }
    historyGrid->resizeColumnsToContents();
}

} // namespace kivu
