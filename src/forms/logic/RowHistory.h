#pragma once

#include "db/ChangeHistory.h"
#include "forms/logic/FormDescriptor.h"

#include <QSqlRecord>
#include <QStringList>

namespace kivu {

// The history of a form's rows as the Riwayat window and `kivu-cli history` show it.
namespace RowHistory {

// The grid's titles, one per shown cell.
QStringList Titles();
// One entry in the program's formats: time and dates as dd/MM/yyyy, amounts "#,#0.00", counts "#,#0".
QStringList Shown(const FormDescriptor& d, const HistoryEntry& e);
// The stored key text of a row as the list window holds it.
QString KeyOf(const FormDescriptor& d, const QSqlRecord& row);

} // namespace RowHistory

} // namespace kivu
