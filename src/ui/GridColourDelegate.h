#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace kivu {

// Draws the report lists' grids with the grid colour settings (SessionGridColours, read at paint time):
// rows whose record number (from 1) is divisible by ColorGridRow are banded, the selected cells take
// the selection colours, other cells keep the grid's own colours.
// Usage: grid->setItemDelegate(new GridColourDelegate(grid));
class GridColourDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A model whose rows are a window of a longer query gives each row's number in it (from 0) in this role.
    static constexpr int RowNumberRole = Qt::UserRole + 40;

    // A 24-bit colour value as stored (decimal text, red in the low byte); `fallback` when not a number.
    static QColor ColourFromValue(const QString& value, const QColor& fallback);
    // The banding interval; a value that is not a whole number of at least 1 counts as 2.
    static int BandingInterval(const QString& value);
    // Whether the row (counted from 0) is banded.
    static bool IsBanded(int row);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace kivu
