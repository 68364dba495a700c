#pragma once

#include "forms/framework/FormDescriptor.h"

#include <QDoubleSpinBox>
#include <QHash>
#include <QIdentityProxyModel>
#include <QValidator>

#include <functional>

class QTableView;

// An amount box shown as "#,#0.00"; the value itself is kept unrounded.
class AmountEdit : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit AmountEdit(QWidget* parent = nullptr);
    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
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
    ReportGridModel(const QList<GridColumn>& grid, QObject* parent);
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
    // Shows the grid columns in their order and hides the others.
    void ApplyLayout(QTableView* view) const;

private:
    const GridColumn* columnOf(int section) const;
    QList<GridColumn> grid_;
    QHash<int, QString> titles_;
};

// Runs an event handler; an error ends it and is shown as the program shows every error.
void RunReported(const std::function<void()>& handler);
