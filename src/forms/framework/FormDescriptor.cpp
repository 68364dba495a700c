/*
 * Answers lookups on a form's descriptor by walking its lists, where the first match wins. The
 * pointers returned point into those lists and hold only while the lists stay unchanged.
 */
#include "forms/framework/FormDescriptor.h"

const ReportColumn* FormDescriptor::column(const QString& name) const {
    for (const ReportColumn& c : columns)
        if (c.name == name)
            return &c;
    return nullptr;
}

const EntryField* FormDescriptor::field(const QString& control) const {
    for (const EntryField& f : fields)
        if (f.control == control)
            return &f;
    return nullptr;
}

int FormDescriptor::columnIndex(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name == name)
            return i;
    return -1;
}

QStringList FormDescriptor::columnNames() const {
    QStringList names;
    for (const ReportColumn& c : columns)
        names << c.name;
    return names;
}

int FormDescriptor::maxLengthOf(const EntryField& f) const {
    // Zero counts as an explicit limit; only a negative value falls back to the column. There a
    // text column gives its width, and a number, date or unknown column gives 0.
    if (f.maxLength >= 0)
        return f.maxLength;
    const ReportColumn* c = column(f.column);
    return c && c->type == ColumnType::Text ? c->width : 0;
}

QString FormDescriptor::sourceOf(const ReportColumn& c) const {
    // An explicit source goes before any field. flag_detail returns here even with an empty
    // source, so it is never matched to a control.
    if (!c.source.isEmpty() || c.name == "flag_detail")
        return c.source;
    for (const EntryField& f : fields)
        if (f.column == c.name)
            return f.control;
    return {};
}

QStringList FormDescriptor::fillOrder() const {
    if (!editOrder.isEmpty())
        return editOrder;
    QStringList order;
    for (const EntryField& f : fields)
        if (!f.column.isEmpty())
            order << f.control;
    return order;
}
