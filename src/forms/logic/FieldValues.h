#pragma once

#include "forms/logic/EntryRules.h"
#include "forms/logic/FormDescriptor.h"

#include <QHash>
#include <QSet>
#include <QVariantList>

namespace kivu {

// A form's entry fields without a window: what an import computes runs through the same derivation rules
// as the dialog. A changed amount runs the rules, and a changed result the rules that use it, as typing does.
// Every amount starts at 0, as in a new dialog.
class FieldValues : public EntryFieldAccess {
public:
    explicit FieldValues(const FormDescriptor& d) : d_(d) {}

    QString text(const QString& control) const override { return texts_.value(control); }
    void setText(const QString& control, const QString& value) override { texts_[control] = value; }
    double amount(const QString& control) const override { return amounts_.value(control); }
    bool amountIsEmpty(const QString& control) const override { return empty_.contains(control); }
    void setAmount(const QString& control, double value) override;
    // An empty amount (its value is then 0); runs the rules as clearing a box does.
    void clearAmount(const QString& control);
    QDate date(const QString& control) const override { return dates_.value(control); }
    void setDate(const QString& control, const QDate& date) override { dates_[control] = date; }
    QString hintOf(const QString& control) const override;
    void focusBack(const QString&) override {}
    void markChanged() override {}

    // The row to write, in table order (flag_detail "D"), as the dialog's Save builds it.
    QVariantList Row() const;

private:
    void changed(const QString& control);

    const FormDescriptor& d_;
    QHash<QString, QString> texts_;
    QHash<QString, double> amounts_;
    QHash<QString, QDate> dates_;
    QSet<QString> empty_;
};

} // namespace kivu
