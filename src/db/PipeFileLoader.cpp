#include "db/PipeFileLoader.h"

#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/RawStatement.h"
#include "db/Tdm_bpr1.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr int kBatchRows = 400;
// Bound values per statement; the protocol allows 65535.
constexpr int kMaxValues = 60000;

QString qualifiedTable(const QString& table) {
    const QStringList parts = table.split('.');
    if (parts.size() == 1)
        return Tdm_bpr1::Table(table);
    QStringList quoted;
    for (const QString& p : parts)
        quoted << Tdm_bpr1::Ident(p);
    return quoted.join('.');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool allDigits(QByteArrayView s) {
    if (s.isEmpty())
        return false;
    for (char c : s)
        if (!isDigit(c))
            return false;
    return true;
}

bool isInteger(QByteArrayView s) {
    if (!s.isEmpty() && (s[0] == '+' || s[0] == '-'))
        s = s.sliced(1);
    return allDigits(s);
}

bool isNumber(QByteArrayView s) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    qsizetype digits = 0;
    for (; i < n && isDigit(s[i]); ++i)
        ++digits;
    if (i < n && s[i] == '.')
        for (++i; i < n && isDigit(s[i]); ++i)
            ++digits;
    if (digits == 0)
        return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-'))
            ++i;
        qsizetype expDigits = 0;
        for (; i < n && isDigit(s[i]); ++i)
            ++expDigits;
        if (expDigits == 0)
            return false;
    }
    return i == n;
}

int number(QByteArrayView s) {
    int v = 0;
    for (char c : s)
        v = v * 10 + (c - '0');
    return v;
}

// yyyyMMdd, yyyy-M-d or M/d/yyyy (the general form Export All writes for a DATE column without the date rule).
QDate parseDate(QByteArrayView s) {
    if (s.size() == 8 && allDigits(s))
        return QDate(number(s.sliced(0, 4)), number(s.sliced(4, 2)), number(s.sliced(6, 2)));
    const char sep = s.contains('-') ? '-' : '/';
    QByteArrayView parts[3];
    int count = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= s.size(); ++i) {
        if (i < s.size() && s[i] != sep)
            continue;
        if (count == 3)
            return {};
        parts[count++] = s.sliced(from, i - from);
        from = i + 1;
    }
    if (count != 3)
        return {};
    for (const QByteArrayView& p : parts)
        if (!allDigits(p) || p.size() > 4)
            return {};
    if (sep == '-') {
        if (parts[0].size() != 4 || parts[1].size() > 2 || parts[2].size() > 2)
            return {};
        return QDate(number(parts[0]), number(parts[1]), number(parts[2]));
    }
    if (parts[0].size() > 2 || parts[1].size() > 2 || parts[2].size() != 4)
        return {};
    return QDate(number(parts[2]), number(parts[0]), number(parts[1]));
}

bool isAscii(QByteArrayView s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Windows-1252 text; only the bytes 0x80..0x9F differ from Latin-1.
QString decode(QByteArrayView s) {
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b < 0xA0)
            return FromAnsi(s.toByteArray());
    }
    return QString::fromLatin1(s);
}

// The white space QString::trimmed removes, as bytes of the Windows code page.
bool isBlankByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b == ' ' || (b >= '\t' && b <= '\r') || b == 0xA0;
}

QByteArrayView trimmed(QByteArrayView s) {
    qsizetype from = 0, to = s.size();
    while (from < to && isBlankByte(s[from]))
        ++from;
    while (to > from && isBlankByte(s[to - 1]))
        --to;
    return s.sliced(from, to - from);
}

// A logged line or value list: enough to find the line, never the whole of a hostile one.
QString ShortLogText(const QString& text) {
    constexpr qsizetype kShown = 500;
    if (text.size() <= kShown)
        return text;
    return text.left(kShown) + QString("... (%1 karakter)").arg(text.size());
}

QString valuesText(const QList<QByteArrayView>& values) {
    QStringList parts;
    for (const QByteArrayView& v : values)
        parts << (v.data() ? QString::fromUtf8(v) : QStringLiteral("NULL"));
    return parts.join(", ");
}

} // namespace

FieldKind FieldKindOf(QMetaType columnType) {
    switch (columnType.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
        return FieldKind::Integer32;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return FieldKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldKind::Number;
    case QMetaType::QDate:
        return FieldKind::Date;
    default:
        return FieldKind::Text;
    }
}

bool FieldText(QByteArrayView field, FieldKind kind, std::deque<QByteArray>& made, QByteArrayView& text,
               QString& reason) {
    if (kind == FieldKind::Text) {
        if (isAscii(field)) {
            text = field.isNull() ? QByteArrayView("") : field;
        } else {
            made.push_back(decode(field).toUtf8());
            text = made.back();
        }
        return true;
    }
    const QByteArrayView t = trimmed(field);
    switch (kind) {
    case FieldKind::Integer32:
    case FieldKind::Integer:
        if (t.isEmpty()) {
            // A blank wider integer stays an empty text, which the server refuses like the row's other faults.
            text = kind == FieldKind::Integer32 ? QByteArrayView("0") : QByteArrayView("");
            return true;
        }
        if (!isInteger(t)) {
            reason = "bukan bilangan bulat: '" + decode(field) + "'";
            return false;
        }
        text = t;
        return true;
    case FieldKind::Number:
        if (t.isEmpty()) {
            text = QByteArrayView("0");
            return true;
        }
        if (!isNumber(t)) {
            reason = "bukan angka: '" + decode(field) + "'";
            return false;
        }
        text = t;
        return true;
    case FieldKind::Date: {
        if (t.isEmpty()) {
            text = QByteArrayView("1899-12-30");
            return true;
        }
        const QDate d = parseDate(t);
        if (!d.isValid()) {
            reason = "bukan tanggal: '" + decode(field) + "'";
            return false;
        }
        made.push_back(d.toString("yyyy-MM-dd").toLatin1());
        text = made.back();
        return true;
    }
    case FieldKind::Text:
        break;
    }
    return false;
}

QList<QByteArrayView> SplitPipeLine(QByteArrayView line) {
    QList<QByteArrayView> fields;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = line.indexOf('|', from);
        if (at < 0) {
            fields << line.sliced(from);
            return fields;
        }
        fields << trimmed(line.sliced(from, at - from));
        from = at + 1;
    }
}

PipeFileLoader::PipeFileLoader(const QString& table) : table_(qualifiedTable(table)) {
    QSqlQuery q = dm_bpr1().Query("SELECT * FROM " + table_ + " LIMIT 0");
    const QSqlRecord r = q.record();
    QStringList names;
    for (int i = 0; i < r.count(); ++i) {
        names << Tdm_bpr1::Ident(r.fieldName(i));
        kinds_ << FieldKindOf(r.field(i).metaType());
    }
    columnList_ = names.join(", ");
}

int PipeFileLoader::BatchRows() const {
    return qMax(1, qMin(kBatchRows, kMaxValues / qMax(1, ColumnCount())));
}

QString PipeFileLoader::insertSql(int rows) const {
    const QString one = "(" + QStringList(ColumnCount(), "?").join(", ") + ")";
    return "INSERT INTO " + table_ + " (" + columnList_ + ") VALUES " + QStringList(rows, one).join(", ");
}

PipeLoadResult PipeFileLoader::Load(PipeFileReader& file, bool keepRows, const std::function<void(int, int)>& progress,
                                    int expectedLines) {
    Tdm_bpr1& dm = dm_bpr1();
    if (!keepRows)
        dm.ExecSqlRaise("DELETE FROM " + table_);

    PipeLoadResult result;
    const int columns = ColumnCount();
    const int batchRows = BatchRows();
    const QString batchSql = insertSql(batchRows);
    const QString singleSql = insertSql(1);
    const QString where = "\n-- " + QDir::toNativeSeparators(file.Path()) + " baris ";
    std::optional<RawStatement> batch, single;

    // The rows of the statement being filled: their lines, their values side by side (pointing into `kept` or
    // into `made`), and their line numbers.
    std::deque<QByteArray> kept;
    qsizetype keptBytes = 0;
    QList<QByteArrayView> values;
    values.reserve(qsizetype(batchRows) * columns);
    std::deque<QByteArray> made;
    QList<qint64> lineNumbers;

    auto insertOne = [&](int row) {
        if (!single)
            single.emplace(singleSql);
        const QList<QByteArrayView> one = values.sliced(qsizetype(row) * columns, columns);
        try {
            single->Execute(one);
            ++result.inserted;
        } catch (const TransactionAborted&) {
            throw;
        } catch (const DbError& e) {
            dm.LogFailure(singleSql + where + QString::number(lineNumbers[row]) + ": " + ShortLogText(valuesText(one)),
                          e.message(), true);
            ++result.refused;
        }
    };
    auto flush = [&] {
        const int rows = int(lineNumbers.size());
        if (rows == 0)
            return;
        try {
            if (rows == batchRows) {
                if (!batch)
                    batch.emplace(batchSql);
                batch->Execute(values);
            } else {
                RawStatement(insertSql(rows)).Execute(values);
            }
            result.inserted += rows;
        } catch (const TransactionAborted&) {
            throw;
        } catch (const DbError&) {
            // The statement was refused as a whole; line by line only the bad lines stay out.
            for (int row = 0; row < rows; ++row)
                insertOne(row);
        }
        values.clear();
        made.clear();
        kept.clear();
        keptBytes = 0;
        lineNumbers.clear();
        if (progress)
            progress(result.lines, expectedLines);
    };

    QByteArray line;
    bool cut = false;
    file.Next(line, cut); // the header line is not read for content
    while (file.Next(line, cut)) {
        if (std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; }))
            continue;
        ++result.lines;
        QString reason;
        if (cut) {
            reason = QString("baris lebih panjang dari %1 byte").arg(PipeFileReader::kMaxLine);
        } else {
            kept.push_back(std::move(line));
            line = QByteArray();
            const QList<QByteArrayView> fields = SplitPipeLine(kept.back());
            if (fields.size() != columns) {
                reason = QString("jumlah kolom %1, tabel memiliki %2 kolom").arg(fields.size()).arg(columns);
            } else {
                for (int c = 0; c < columns; ++c) {
                    QByteArrayView v;
                    if (!FieldText(fields[c], kinds_[c], made, v, reason)) {
                        reason = QString("kolom %1 %2").arg(c + 1).arg(reason);
                        values.resize(qsizetype(lineNumbers.size()) * columns);
                        break;
                    }
                    values << v;
                }
            }
        }
        if (!reason.isEmpty()) {
            const QByteArray& bad = cut ? line : kept.back();
            dm.LogFailure(singleSql + where + QString::number(file.LineNumber()) + ": " + ShortLogText(decode(bad)),
                          ShortLogText(reason), false);
            ++result.refused;
            if (!cut)
                kept.pop_back();
            continue;
        }
        keptBytes += kept.back().size();
        lineNumbers << file.LineNumber();
        // A few megabytes per statement at most, whatever the lines hold: the server's packet limit stays far.
        if (lineNumbers.size() == batchRows || keptBytes > (4 << 20))
            flush();
    }
    flush();
    if (progress)
        progress(result.lines, expectedLines);
    return result;
}
