#pragma once

#include <QString>
#include <QVariant>

namespace kivu {

// Numbers as text, worked on in decimal so that no binary rounding shows.

// General text form of a number given as decimal text ("12.50", "-1e20", "0.30000000000000004"):
// at most 15 significant digits, no trailing zeros, exponent only beyond 15 digits. Empty for non-numbers.
QString GeneralNumberText(const QString& decimalText);
// "#0.00": rounded half away from zero to two decimals; empty text (NULL) gives 0.00.
QString TwoDecimalsText(const QString& decimalText);
// "#0.00" without rounding: the exact decimal text with at least two decimals ("0.0025", "12.50").
QString AtLeastTwoDecimalsText(const QString& decimalText);
// How many decimals the exact value of a decimal text has (0 for whole numbers and non-numbers).
int DecimalPlaces(const QString& decimalText);
// The decimal text of a numeric value: exact for text (DECIMAL read at high precision), shortest for doubles.
QString DecimalTextOf(const QVariant& value);

} // namespace kivu
