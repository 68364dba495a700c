/*
 * Recolours report grid cells just before they are painted. initStyleOption takes the base style,
 * asks IsBanded about the record's number and reads the colours from SessionGridColours as text,
 * with a built-in colour for a setting that does not parse.
 */
#include "ui/GridColourDelegate.h"

#include "core/Session.h"

#include <QPalette>

namespace kivu {

QColor GridColourDelegate::ColourFromValue(const QString& value, const QColor& fallback) {
    bool ok = false;
    const qlonglong v = value.trimmed().toLongLong(&ok);
    if (!ok || v < 0)
        return fallback;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int GridColourDelegate::BandingInterval(const QString& value) {
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    return ok && n >= 1 ? n : 2; // 0 or text would divide by zero or band nothing sensible
}

bool GridColourDelegate::IsBanded(int row) {
    // Rows count from 0 but the bands from 1: with an interval of 3, rows 2, 5 and 8 are banded.
    return (row + 1) % BandingInterval(SessionGridColours.row) == 0;
}

void GridColourDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const GridColours& c = SessionGridColours;
    const QVariant number = index.data(RowNumberRole);
    // The model's own record number goes first, so bands stay on the same records when the model
    // holds only a window of the query.
    if (IsBanded(number.isValid() ? int(number.toLongLong()) : index.row())) {
        option->backgroundBrush = ColourFromValue(c.oddBg, QColor(166, 202, 240));
        // A row the model colours itself (a greyed row) keeps its colour.
        if (!index.data(Qt::ForegroundRole).isValid())
            option->palette.setColor(QPalette::Text, ColourFromValue(c.oddFront, Qt::black));
    }
    option->palette.setColor(QPalette::Highlight, ColourFromValue(c.selectedBg, Qt::blue));
    option->palette.setColor(QPalette::HighlightedText, ColourFromValue(c.selectedFront, Qt::white));
}

} // namespace kivu
