#pragma once

#include <QObject>

#include <functional>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace kivu {

// The body of a dialog that picks one row of a list narrowed by typing, and its keys.
//
// Parts (object names as the windows name them): the panel "sPanel2" with the label "Label58" ("Search"), the
// search box "Edit1" and the search button "bt_search", above the grid "DBGrid1" (whole rows, one at a time,
// read-only, the grid colours); below it the panel "sPanel1" with "Pilih" (bt_pilih) and "Close" (bt_close) on the
// right. The dialog gets the vertical layout of the three.
//
// Keys, in the box or on the grid: Up and Down move the grid's current row and make Pilih the default button, so
// Enter picks without leaving the box; Ctrl+Delete is swallowed (no row is deleted here). A blank, digit or letter
// typed on the grid is added to the box's text, Backspace takes its last character off; the box then has the focus
// with the caret at the end.
//
// Made in the dialog's constructor, before FormCreate():
//   list_ = new SearchList(this, [this] { Search(); }, [this] { Pick(); });
//   searchBox = list_->box; ...
class SearchList : public QObject {
public:
    // `search` runs when the box's text changes and on the search button; `pick` on Pilih and on a double click
    // in the grid; Close rejects the dialog.
    SearchList(QDialog* dialog, const std::function<void()>& search, const std::function<void()>& pick);

    // Which Ctrl+Delete is swallowed: also with other modifiers (the default), or only with Ctrl alone.
    enum class CtrlDelete { AnyModifiers, CtrlAlone };
    void SetCtrlDelete(CtrlDelete which) { ctrlDelete_ = which; }

    // Pilih becomes the default button and the search button stops being it.
    void MakePickDefault();

    QWidget* topPanel = nullptr;
    QLabel* label = nullptr;
    QLineEdit* box = nullptr;
    QPushButton* searchButton = nullptr;
    QTableView* grid = nullptr;
    QWidget* bottomPanel = nullptr;
    QPushButton* pickButton = nullptr;
    QPushButton* closeButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveRow(int delta);

    CtrlDelete ctrlDelete_ = CtrlDelete::AnyModifiers;
};

} // namespace kivu
