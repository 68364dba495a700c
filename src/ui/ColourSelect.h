#pragma once

#include <QColor>
#include <QPushButton>

namespace kivu {

// Stored colour values are 24-bit numbers with red in the low byte (255 red, 16711680 pure blue).
QColor ColourOfValue(int value);
int ValueOfColour(const QColor& colour);

// A colour picker: a button showing its colour; a click asks the prompter for another one.
class ColourSelect : public QPushButton {
    Q_OBJECT
public:
    // `caption` titles the colour choice (the label of the setting).
    ColourSelect(const QString& caption, QWidget* parent = nullptr);

    int Value() const { return value_; }
    void SetValue(int value);
    QColor Colour() const { return ColourOfValue(value_); }

signals:
    void valueChanged(int value);

private:
    void choose();
    void paintSwatch();

    QString caption_;
    int value_ = 0;
};

} // namespace kivu
