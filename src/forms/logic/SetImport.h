#pragma once

#include "forms/logic/FormDescriptor.h"

#include <QSqlRecord>
#include <QString>

namespace kivu {

namespace FormSql {

// The row-upsert import as one statement: INSERT … SELECT from the form's import view … ON DUPLICATE KEY UPDATE,
// each column taken from the view as ImportRow and ImportValue take it (the mapping, NULL as the zero date, 0 or an
// empty text, the texts of the values). `viewColumns` are the view's columns as the driver describes them.
// Empty when a mapped view column has a type whose value ImportValue would turn into something SQL does not give
// the same way (a text into a number, a date into a text …): such a form imports row by row.
QString ImportUpsertSelect(const FormDescriptor& d, const QSqlRecord& viewColumns);

} // namespace FormSql

} // namespace kivu
