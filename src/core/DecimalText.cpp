/*
 * Rounds and prints decimal numbers on their digits as text, so no digit is lost to binary
 * floating point. Each public function that takes text parses it into a Decimal, rounds if it has
 * to, and prints or measures the result. Text that is no number gives a fallback that differs by
 * function: empty, "0.00" or 0. DecimalTextOf prepares a database value for the others.
 */
#include "core/DecimalText.h"

#include <QLocale>

#include <cstdlib>

namespace kivu {

namespace {

// value = (negative ? -1 : 1) * 0.d1d2d3... * 10^exponent; digits has no leading or trailing zeros, empty is zero.
struct Decimal {
    bool negative = false;
    QString digits;
    // 12.5 is digits 125 with exponent 2; 0.05 is digits 5 with exponent -1.
    int exponent = 0;

    bool isZero() const { return digits.isEmpty(); }

    // Dropping a leading zero lowers the exponent, while a trailing one does not affect the value:
    // 001250 with exponent 4 becomes 125 with exponent 2. Zero loses its sign, so "-0.00" never
    // prints a minus.
    void normalise() {
        int lead = 0;
        while (lead < digits.size() && digits[lead] == '0')
            ++lead;
        digits.remove(0, lead);
        exponent -= lead;
        while (!digits.isEmpty() && digits.back() == '0')
            digits.chop(1);
        if (digits.isEmpty()) {
            negative = false;
            exponent = 0;
        }
    }

    // Keeps the first `keep` digits, rounding half away from zero.
    void roundAt(int keep) {
        if (keep >= digits.size())
            return;
        // The first digit lies below the place that decides the rounding, so the value becomes
        // zero: 0.0009 at two places has exponent -3 and keep -1.
        if (keep < 0) {
            digits.clear();
            normalise();
            return;
        }
        const bool up = digits[keep] >= '5';
        digits.truncate(keep);
        if (up) {
            // The carry runs left through the nines. 9.995 at two places keeps 999, which turns
            // into 000; a 1 is put in front and the exponent rises to 2, giving 10. With no digits
            // kept, 0.005 becomes 0.01 the same way.
            int i = int(digits.size()) - 1;
            while (i >= 0 && digits[i] == '9')
                digits[i--] = '0';
            if (i >= 0) {
                digits[i] = QChar(digits[i].unicode() + 1);
            } else {
                digits.prepend('1');
                ++exponent;
            }
        }
        normalise();
    }

    void roundSignificant(int count) { roundAt(count); }
    // 123.456 has exponent 3, so two places keep 5 digits: 123.46.
    void roundDecimals(int places) { roundAt(exponent + places); }

    // Plain notation with at least minDecimals places.
    QString fixed(int minDecimals) const {
        // Pads but does not round, so callers round first. Digits 5 print as 500 with exponent 3
        // and as 0.05 with exponent -1.
        QString whole, fraction;
        if (exponent > 0) {
            whole = digits.left(exponent);
            if (whole.size() < exponent)
                whole += QString(exponent - whole.size(), '0');
            fraction = digits.mid(exponent);
        } else {
            whole = "0";
            fraction = QString(-exponent, '0') + digits;
        }
        if (fraction.size() < minDecimals)
            fraction += QString(minDecimals - fraction.size(), '0');
        QString s = (negative ? "-" : "") + whole;
        if (!fraction.isEmpty())
            s += "." + fraction;
        return s;
    }

    // Needs a value other than zero. The stored form has the point before the first digit, hence
    // exponent - 1: digits 15 with exponent 21 print as 1.5e+20.
    QString scientific() const {
        QString s = negative ? "-" : "";
        s += digits.left(1);
        if (digits.size() > 1)
            s += "." + digits.mid(1);
        const int e = exponent - 1;
        s += e < 0 ? "e-" : "e+";
        s += QString::number(std::abs(e)).rightJustified(2, '0');
        return s;
    }
};

// Accepts a sign, ASCII digits, one point and an exponent, and refuses anything left over, such as
// the comma in "12,5". After false, out may be partly filled.
bool parseDecimal(const QString& text, Decimal& out) {
    const QString t = text.trimmed();
    int i = 0;
    out = Decimal{};
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        out.negative = t[i++] == '-';
    int wholeDigits = 0;
    bool seenDigit = false, seenPoint = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // isDigit also accepts digits of other scripts, which the comparisons and the carry in
        // roundAt cannot handle.
        if (c.isDigit() && c.unicode() < 128) {
            out.digits += c;
            seenDigit = true;
            if (!seenPoint)
                ++wholeDigits;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return false;
    int exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        bool ok = false;
        exponent = t.mid(i + 1).toInt(&ok);
        if (!ok)
            return false;
        i = int(t.size());
    }
    if (i != t.size())
        return false;
    // "1.5e3" has one whole digit, so the exponent is 4 and the value 1500.
    out.exponent = wholeDigits + exponent;
    out.normalise();
    return true;
}

} // namespace

// 1234567890123456 is rounded to 15 digits but keeps exponent 16, so it prints as
// 1.23456789012346e+15.
QString GeneralNumberText(const QString& decimalText) {
    Decimal d;
    if (!parseDecimal(decimalText, d))
        return {};
    d.roundSignificant(15);
    if (d.isZero())
        return "0";
    // Plain up to 15 digits before the point or 15 zeros after it.
    if (d.exponent > 15 || d.exponent < -14)
        return d.scientific();
    return d.fixed(0);
}

QString TwoDecimalsText(const QString& decimalText) {
    Decimal d;
    if (!parseDecimal(decimalText, d))
        return "0.00";
    d.roundDecimals(2);
    return d.fixed(2);
}

// Does not round: 1.5 becomes 1.50 and 1.2345 stays as it is.
QString AtLeastTwoDecimalsText(const QString& decimalText) {
    Decimal d;
    if (!parseDecimal(decimalText, d))
        return "0.00";
    return d.fixed(2);
}

int DecimalPlaces(const QString& decimalText) {
    Decimal d;
    if (!parseDecimal(decimalText, d))
        return 0;
    // Trailing zeros are already gone, so "1.500" counts one place; for 500 the difference is -2,
    // which gives 0.
    return qMax(0, int(d.digits.size()) - d.exponent);
}

// The shortest form that reads back as the same number keeps 0.1 as "0.1". Float has its own case
// because widening it to double first would bring out extra digits.
QString DecimalTextOf(const QVariant& value) {
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Float:
        return QString::number(value.toFloat(), 'g', QLocale::FloatingPointShortest);
    default:
        return value.toString();
    }
}

} // namespace kivu
