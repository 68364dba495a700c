/*
 * Finds what would break a submission file before it is written, and words the warnings.
 * ValueProblem tests one value and CodeProblem the two institution codes; both return an empty
 * text when nothing is wrong, so callers test for emptiness. ShownValue makes a faulty value
 * readable inside a message, and ProblemsMessage joins the collected lines into one refusal.
 * Nothing here keeps state or touches the database.
 */
#include "submission/SubmissionCheck.h"

#include "core/TextUtils.h"

namespace kivu {

namespace {

// Accepts ASCII digits only, as QChar::isDigit would also pass digits of other scripts. Nothing is
// trimmed, so six digits and a trailing space fail as seven characters.
bool allDigits(const QString& text, int length) {
    if (text.size() != length)
        return false;
    for (const QChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

QString ValueProblem(const QString& value) {
    QStringList found;
    bool outsideCodePage = false; // the first such character is named, the others are alike
    auto note = [&found](const QString& what) {
        if (!found.contains(what))
            found << what;
    };
    // Walks UTF-16 units. Each kind of problem is noted once, in order of first appearance,
    // however often it occurs.
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        switch (c.unicode()) {
        case '|':
            note("berisi tanda \"|\"");
            continue;
        case '\r':
            note("berisi karakter CR (ganti baris)");
            continue;
        case '\n':
            note("berisi karakter LF (ganti baris)");
            continue;
        case '\t':
            note("berisi karakter TAB");
            continue;
        case 0:
            note("berisi karakter NUL");
            continue;
        default:
            break;
        }
        // Comes after the switch, so separators and control characters are still found once a
        // character outside the code page has been named.
        if (c.unicode() < 0x80 || outsideCodePage)
            continue;
        // A character outside the code page would be written as "?".
        QString one(c);
        // Takes both halves of a surrogate pair as one character and steps over the second, so
        // D83D DE00 is reported as U+1F600. A pair skips the round trip below and is always
        // reported.
        if (c.isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate())
            one += value[++i];
        if (one.size() == 1 && FromAnsi(ToAnsi(one)) == one)
            continue;
        outsideCodePage = true;
        const char32_t code = one.size() == 2 ? QChar::surrogateToUcs4(one[0], one[1]) : c.unicode();
        note(QString("berisi karakter \"%1\" (U+%2) yang tidak ada di code page Windows (akan menjadi \"?\")")
                 .arg(one, QString::number(uint(code), 16).toUpper().rightJustified(4, '0')));
    }
    return found.join(", ");
}

QString CodeProblem(const QString& kodeSektorLjk, const QString& kodeLjk) {
    if (kodeLjk.trimmed().isEmpty())
        return "Kode LJK bank belum diisi, Export All tidak dapat dijalankan.\r\n"
               "Isi sandi LJK bank (6 digit) pada parameter KIVU_KODE_LJK di tabel parameter, atau KodeLJK pada "
               "bagian [Configuration] berkas INI, lalu buka kembali konsol.";
    // Both codes are tested before returning, so one message names every parameter to correct.
    QStringList problems;
    if (!allDigits(kodeLjk, 6))
        problems << "Kode LJK \"" + ShownValue(kodeLjk) + "\" harus 6 digit angka (parameter KIVU_KODE_LJK).";
    if (!allDigits(kodeSektorLjk, 8))
        problems << "Kode Sektor LJK \"" + ShownValue(kodeSektorLjk) +
                        "\" harus 8 digit angka (parameter KIVU_KODE_SEKTOR_LJK).";
    if (problems.isEmpty())
        return {};
    return "Export All tidak dapat dijalankan:\r\n" + problems.join("\r\n") +
           "\r\nPerbaiki nilainya pada tabel parameter, lalu buka kembali konsol.";
}

QString ShownValue(const QVariant& value) {
    if (value.isNull())
        return "NULL";
    QString s = value.toString();
    // Escaping comes before shortening, so the limit counts the characters shown: 40 stay whole,
    // 41 become 37 and three dots.
    s.replace("\r", "\\r").replace("\n", "\\n").replace("\t", "\\t").replace(QChar(0), "\\0");
    return s.size() > 40 ? s.left(37) + "..." : s;
}

QString ProblemsMessage(const QStringList& problems, int limit) {
    const int shown = limit > 0 ? qMin(limit, int(problems.size())) : int(problems.size());
    QString text = "Export All dibatalkan, belum ada file yang ditulis: " + QString::number(problems.size()) +
                   " nilai akan merusak file laporan.\r\n"
                   "Perbaiki barisnya pada form masing-masing, lalu jalankan Export All lagi.\r\n";
    for (int i = 0; i < shown; ++i)
        text += problems[i] + "\r\n";
    // With 25 problems and a limit of 20, the last line says 5 more. When all are shown, the final
    // line break is cut instead.
    if (shown < problems.size())
        text += "... dan " + QString::number(problems.size() - shown) + " masalah lainnya.";
    else
        text.chop(2);
    return text;
}

} // namespace kivu
