#pragma once

#include "forms/logic/FormDescriptor.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QHash>
#include <QIdentityProxyModel>
#include <QValidator>

#include <functional>

class QTableView;

namespace kivu {

// An amount box: shown as "#,#0.00" when left (every decimal of a figure with more), its value kept exactly
// as typed or set (no rounding, no range below the column's). Arrow keys and the mouse wheel change nothing.
// An empty text is 0 and is told apart from a typed 0. "," groups thousands and "." marks the decimals;
// "1.500.000" is thousands written the Indonesian way. A text that is not one amount stays as typed, marked
// when the box is left, and Save refuses it; a pasted text (Ctrl+V or the middle button) that is not one
// amount is refused with a message. A click selects the whole text as focus by Tab does until the clerk types
// in the box, and typing into a zero replaces it.
class AmountEdit : public QAbstractSpinBox {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY amountChanged USER true)
public:
    explicit AmountEdit(QWidget* parent = nullptr);

    double value() const { return value_; }
    // Shows the value formatted; the value itself stays as given.
    void setValue(double value);
    bool IsEmpty() const { return empty_; }
    // False while the text is on its way to an amount but is not one yet, such as "1,5" (a thousands group
    // short of three digits) or "-": Save refuses it rather than guess.
    bool IsWellFormed() const;

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void stepBy(int) override {}
    // An empty text: the value is 0.
    void clear() override;

signals:
    // The value or the emptiness changed: typed, cleared or set by the program.
    void amountChanged();

protected:
    StepEnabled stepEnabled() const override { return StepNone; }
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void edited(const QString& text);
    void showValue();
    // A key this box deals with itself (a refused separator or paste, a zero replaced); true: not typed.
    bool keyTaken(QKeyEvent* event);
    // Ctrl+V and the middle button: the text is pasted only when it makes one amount, else a message.
    void paste(QClipboard::Mode mode);
    // A red frame and the format as the line's tooltip, while the text left in the box is not one amount.
    void markWrong(bool wrong);

    double value_ = 0;
    bool empty_ = false;
};

// Turns typed text into upper case.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

// The grid's view of the main query: titles, formats and the bold first column of the form's grid columns.
class ReportGridModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    // `typedAmounts`: the amount columns the clerk types, shown with every decimal they hold.
    ReportGridModel(const QList<GridColumn>& grid, const QStringList& typedAmounts, QObject* parent);
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
    // Shows the grid columns in their order and hides the others.
    void ApplyLayout(QTableView* view) const;

private:
    const GridColumn* columnOf(int section) const;
    QList<GridColumn> grid_;
    QStringList typedAmounts_;
    QHash<int, QString> titles_;
};

// Runs an event handler; an error ends it and is shown as the program shows every error.
void RunReported(const std::function<void()>& handler);

} // namespace kivu
