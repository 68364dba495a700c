/*
 * Supplies the common frame of the ratio forms and the two calculations their rules use. Slots
 * returns a descriptor that the caller extends with its own amounts, while Sum and Percentage read
 * and write the dialog's fields by name.
 */
#include "forms/liquidity_operations/RatioForm.h"

namespace kivu {

namespace RatioForm {

FormDescriptor Slots(const QString& code, const QString& title, const QString& entryCaption) {
    FormDescriptor d = NamedDescriptor(code, title, "MyQForm" + code);
    // flag_detail comes first because LQ005 skips the first column when it builds its import map.
    d.columns = {{"flag_detail", ColumnType::Text, 1}, {"periode_data", ColumnType::Date}};
    d.keyColumns = {"periode_data"};
    d.reportDateColumn = "periode_data";
    d.searchColumn = "periode_data";
    d.deleteLog = {{" Periode Data =", "periode_data", TextFormat::DateTextId}};
    d.entryCaption = entryCaption;
    d.fields = {Fields::Date("periode_data", "Periode Data", "Periode Data", "periode_data")};
    d.newDateIsPeriodEnd = true;
    return d;
}

void Sum(EntryFieldAccess& f, const QStringList& sources, const QString& target) {
    double sum = 0;
    for (const QString& s : sources)
        sum += f.amount(s); // an empty box is 0
    f.setAmount(target, sum);
}

void Percentage(EntryFieldAccess& f, const QString& numerator, const QString& divisor, const QString& target) {
    // Compared with exactly 0, so a negative divisor still divides: 50 over -200 gives -25.
    const double d = f.amount(divisor);
    f.setAmount(target, d != 0 ? f.amount(numerator) / d * 100 : 0);
}

} // namespace RatioForm

} // namespace kivu
