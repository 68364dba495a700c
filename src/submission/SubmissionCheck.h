#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace kivu {

// What would corrupt a submission file, checked on the values exactly as they would be written.

// Empty when the value can be written; otherwise what is wrong with it, in the words of the warning
// (a "|", CR, LF, TAB or NUL inside it, or a character the Windows code page cannot hold).
QString ValueProblem(const QString& value);

// Empty when both codes are all digits of their length (sector code eight, institution code six);
// otherwise the refusal, saying which parameter to set.
QString CodeProblem(const QString& kodeSektorLjk, const QString& kodeLjk);

// A value as the warning shows it: line breaks, tabs and NULs visible, long texts shortened.
QString ShownValue(const QVariant& value);

// The problems collected by a refused export, as one warning: the first `limit` lines (all when limit is 0)
// and then how many more there are.
QString ProblemsMessage(const QStringList& problems, int limit);

} // namespace kivu
