/*
 * Answers look-ups on a form descriptor and builds its usual entry fields. The finds scan in list
 * order, take the first match and return pointers into the descriptor's own lists, so changing a
 * list can invalidate them. Length, save source and fill order use an explicit setting when there
 * is one and otherwise infer it from the columns or fields.
 */
#include "forms/logic/FormDescriptor.h"

namespace kivu {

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

// With maxLength -1, a field on a text column of width 20 gets 20, and one on a number column gets
// 0, no limit.
int FormDescriptor::maxLengthOf(const EntryField& f) const {
    if (f.maxLength >= 0)
        return f.maxLength;
    const ReportColumn* c = column(f.column);
    return c && c->type == ColumnType::Text ? c->width : 0;
}

// The flag_detail column stops before the field search, so its source stays empty and
// RowFromFields writes the constant.
QString FormDescriptor::sourceOf(const ReportColumn& c) const {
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

namespace Fields {

// Code fields are built as required, with the column's width as their length limit.
EntryField Code(const QString& name, const QString& label, const QString& hint, const QString& column,
                const QString& ref, const QString& desc, int page, const QString& group) {
    return EntryField{
        "sandi_" + name, label, hint, FieldKind::Code, true, false, column, "kivu_ref_" + ref, desc, -1, page, group};
}

EntryField Text(const QString& control, const QString& label, const QString& hint, const QString& column, bool required,
                bool readOnly) {
    return EntryField{control, label, hint, FieldKind::Text, required, readOnly, column};
}

// The control name doubles as the column name, so the two must be spelled alike.
EntryField Amount(const QString& control, const QString& label, const QString& hint, int page, const QString& group,
                  bool readOnly) {
    return EntryField{control, label, hint, FieldKind::Amount, false, readOnly, control, {}, {}, -1, page, group};
}

EntryField Date(const QString& control, const QString& label, const QString& hint, const QString& column, int page,
                const QString& group) {
    return EntryField{control, label, hint, FieldKind::Date, false, false, column, {}, {}, -1, page, group};
}

} // namespace Fields

} // namespace kivu
