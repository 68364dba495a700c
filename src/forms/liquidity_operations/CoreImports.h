#pragma once

#include "forms/logic/ReportImport.h"

namespace kivu {

// The imports of LQ006-A and OP003-A: no import view of the report schema, they read the core-banking schema
// (SessionCoreDatabase) for the report date PeriodEnd. The table is replaced in one transaction, and only when
// the source answered with rows; otherwise it stays as it was and the clerk is told why.
namespace CoreImports {

// LQ006-A: the loan book of the report date (loans realised on or before it) and the ledger's funding items
// at the end of that day, one row through the dialog's own rules.
ImportOutcome LoanToDeposit(ReportImport& import);
// OP003-A: the stock of blank books per office code and kind at the report date, with the movements of the
// seven days ending it; the closing stock through the dialog's stock rule.
ImportOutcome BookStock(ReportImport& import);

} // namespace CoreImports

} // namespace kivu
