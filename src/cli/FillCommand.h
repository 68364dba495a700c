#pragma once

#include <QStringList>

namespace kivu {

// kivu-cli fill: each named form's Import, as its list window's Import button runs it.
int RunFillCommand(const QStringList& args);

} // namespace kivu
