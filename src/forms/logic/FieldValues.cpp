/*
 * Stores amounts and reruns the form's derive hook after a real change, never after an equal
 * value.
 */
#include "forms/logic/FieldValues.h"

namespace kivu {

// The hook may set further amounts through here. Storing first and skipping equal values lets that
// chain end once the results settle.
void FieldValues::setAmount(const QString& control, double value) {
    const bool was = !empty_.contains(control) && amounts_.value(control) == value;
    amounts_[control] = value;
    empty_.remove(control);
    if (!was)
        changed(control);
}

void FieldValues::clearAmount(const QString& control) {
    const bool was = empty_.contains(control);
    amounts_[control] = 0;
    empty_.insert(control);
    if (!was)
        changed(control);
}

void FieldValues::changed(const QString& control) {
    if (d_.derive)
        d_.derive(*this, control);
}

QString FieldValues::hintOf(const QString& control) const {
    const EntryField* f = d_.field(control);
    return f ? f->hint : QString();
}

QVariantList FieldValues::Row() const {
    return RowFromFields(d_, *this);
}

} // namespace kivu
