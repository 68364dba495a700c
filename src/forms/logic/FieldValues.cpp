#include "forms/logic/FieldValues.h"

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
    QVariantList row;
    for (const ReportColumn& c : d_.columns) {
        const QString source = d_.sourceOf(c);
        if (source.isEmpty()) {
            row << (c.name == "flag_detail" ? QVariant(QString("D")) : QVariant());
            continue;
        }
        switch (c.type) {
        case ColumnType::Number:
            row << amount(source);
            break;
        case ColumnType::Date:
            row << date(source);
            break;
        case ColumnType::Text:
            row << text(source);
            break;
        }
    }
    return row;
}
