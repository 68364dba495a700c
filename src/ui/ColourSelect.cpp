/*
 * Turns a stored 24-bit colour number into a clickable swatch. A click takes the current value
 * through the prompter and back into SetValue, which stores a new value, repaints the icon and
 * emits valueChanged.
 */
#include "ui/ColourSelect.h"

#include "core/Prompter.h"

#include <QPainter>
#include <QPixmap>

namespace kivu {

QColor ColourOfValue(int value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int ValueOfColour(const QColor& colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

ColourSelect::ColourSelect(const QString& caption, QWidget* parent) : QPushButton(parent), caption_(caption) {
    setMinimumWidth(90);
    setIconSize(QSize(64, 14));
    connect(this, &QPushButton::clicked, this, &ColourSelect::choose);
    paintSwatch();
}

void ColourSelect::SetValue(int value) {
    // Bits above the low 24 are dropped before the comparison, so 0x010000FF equals a stored 255
    // and neither repaints nor signals.
    value &= 0xFFFFFF;
    if (value == value_)
        return;
    value_ = value;
    paintSwatch();
    emit valueChanged(value_);
}

void ColourSelect::choose() {
    int value = value_;
    if (CurrentPrompter().ChooseColour(caption_, value))
        SetValue(value);
}

void ColourSelect::paintSwatch() {
    QPixmap swatch(iconSize());
    swatch.fill(Colour());
    QPainter p(&swatch);
    p.setPen(QColor(96, 96, 96));
    p.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    p.end();
    setIcon(QIcon(swatch));
    setToolTip(caption_);
}

} // namespace kivu
