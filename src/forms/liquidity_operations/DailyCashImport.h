#pragma once

#include "forms/logic/ReportImport.h"

#include <QDate>
#include <QList>

namespace kivu {

// OP001-A's import: kivu_op001 refilled from view_imp_op001 day by day, @pv_tgl set to each day of the period,
// then every closing balance recomputed. All in one transaction: a view or connection error leaves the table
// as it was; a single day the table refuses is logged, and the closing message names it.
ImportOutcome DailyCashImport(ReportImport& import);

// The days of the import: from periodStart to periodEnd, periodStart always (also when it lies after periodEnd).
// Empty when periodStart lies more than MaxImportDays before periodEnd, or a date is missing.
QList<QDate> DailyCashDays(const QDate& periodStart, const QDate& periodEnd);
inline constexpr int MaxImportDays = 31;

} // namespace kivu
