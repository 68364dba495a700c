/*
 * Builds the search box, grid and buttons of a pick dialog and steers its keyboard. The
 * constructor wires the caller's search and pick functions to the widgets and puts one event
 * filter on both the box and the grid. That filter turns arrow keys into moveRow and sends
 * characters typed on the grid into the box, whose textChanged signal then runs the search. The
 * grid's model comes from the caller, so moveRow copes with there being none yet.
 */
#include "ui/SearchList.h"

#include "ui/GridColourDelegate.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace kivu {

namespace {

// A key that goes on in the search box when typed on the grid.
bool typedOnGrid(const QKeyEvent* key, QChar& ch) {
    // Arrow and function keys carry no text and Ctrl+letter carries a control character, so none
    // of them passes as typing.
    const QString text = key->text();
    if (text.size() != 1)
        return false;
    ch = text.at(0);
    return ch == ' ' || (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

} // namespace

SearchList::SearchList(QDialog* dialog, const std::function<void()>& search, const std::function<void()>& pick)
    : QObject(dialog) {
    topPanel = new QWidget(dialog);
    topPanel->setObjectName("sPanel2");
    auto* topRow = new QHBoxLayout(topPanel);
    label = new QLabel("Search", topPanel);
    label->setObjectName("Label58");
    box = new QLineEdit(topPanel);
    box->setObjectName("Edit1");
    searchButton = new QPushButton(topPanel);
    searchButton->setObjectName("bt_search");
    searchButton->setIcon(dialog->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    topRow->addWidget(label);
    topRow->addWidget(box, 1);
    topRow->addWidget(searchButton);

    grid = new QTableView(dialog);
    grid->setObjectName("DBGrid1");
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->setItemDelegate(new GridColourDelegate(grid));

    bottomPanel = new QWidget(dialog);
    bottomPanel->setObjectName("sPanel1");
    auto* bottomRow = new QHBoxLayout(bottomPanel);
    pickButton = new QPushButton("Pilih", bottomPanel);
    pickButton->setObjectName("bt_pilih");
    closeButton = new QPushButton("Close", bottomPanel);
    closeButton->setObjectName("bt_close");
    bottomRow->addStretch(1);
    bottomRow->addWidget(pickButton);
    bottomRow->addWidget(closeButton);

    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(topPanel);
    layout->addWidget(grid, 1);
    layout->addWidget(bottomPanel);

    // The lambdas hold their own copies of the functions, so the caller's objects need not outlive
    // the constructor; what those functions capture must.
    connect(box, &QLineEdit::textChanged, this, [search] { search(); });
    connect(searchButton, &QPushButton::clicked, this, [search] { search(); });
    connect(pickButton, &QPushButton::clicked, this, [pick] { pick(); });
    connect(grid, &QTableView::doubleClicked, this, [pick] { pick(); });
    connect(closeButton, &QPushButton::clicked, dialog, &QDialog::reject);

    box->installEventFilter(this);
    grid->installEventFilter(this);
}

void SearchList::MakePickDefault() {
    // The old default is cleared first so that Enter has one button to press.
    searchButton->setDefault(false);
    pickButton->setDefault(true);
}

void SearchList::moveRow(int delta) {
    MakePickDefault();
    QAbstractItemModel* model = grid->model();
    const int rows = model ? model->rowCount() : 0;
    if (rows == 0)
        return;
    const QModelIndex current = grid->currentIndex();
    // With no current row either arrow starts at the first one.
    int row = current.isValid() ? current.row() + delta : 0;
    // A list read in batches reads the next one when Down passes its last row.
    if (row >= rows && model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    // rowCount is asked again because fetchMore may have added rows. With 50 rows and the last one
    // current, Down asks for row 50: it is selected if the fetch brought it, otherwise the bound
    // gives 49 again.
    row = qBound(0, row, model->rowCount() - 1);
    grid->selectRow(row);
}

bool SearchList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // CtrlAlone compares the whole modifier set, so Ctrl+Shift+Delete goes on to the widget;
    // AnyModifiers swallows that too.
    const bool ctrl = ctrlDelete_ == CtrlDelete::CtrlAlone ? key->modifiers() == Qt::ControlModifier
                                                           : key->modifiers().testFlag(Qt::ControlModifier);
    if (key->key() == Qt::Key_Delete && ctrl)
        return true;
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        moveRow(key->key() == Qt::Key_Up ? -1 : 1);
        return true;
    }
    QChar ch;
    // Keys typed in the box itself are left to the line edit, which handles them at its own caret.
    if (watched != box && (typedOnGrid(key, ch) || key->key() == Qt::Key_Backspace)) {
        QString t = box->text();
        if (key->key() == Qt::Key_Backspace)
            t.chop(1);
        else
            t += ch;
        // A changed text emits textChanged and so runs the search; Backspace on an empty box
        // changes nothing and starts none.
        box->setText(t);
        box->setFocus();
        box->setCursorPosition(int(t.size()));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kivu
