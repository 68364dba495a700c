#pragma once

#include "forms/logic/EntryRules.h"
#include "forms/logic/FormDescriptor.h"

namespace kivu {

// What the two ratio forms LQ005-A and LQ006-A share: one row per report date, a dialog of amounts whose
// totals and ratio it derives itself.
namespace RatioForm {

// code "LQ005", title "Pemantauan Cash Ratio Mingguan": the list slots, flag_detail and periode_data, and the
// dialog's date field; the amounts are the form's own.
FormDescriptor Slots(const QString& code, const QString& title, const QString& entryCaption);

// target := the sum of the sources; an emptied box counts 0, so a total never keeps a value it no longer has.
void Sum(EntryFieldAccess& f, const QStringList& sources, const QString& target);
// target := numerator ÷ divisor × 100, unrounded; a divisor of 0 gives 0, never the former ratio.
void Percentage(EntryFieldAccess& f, const QString& numerator, const QString& divisor, const QString& target);

} // namespace RatioForm

} // namespace kivu
