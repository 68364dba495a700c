#include "db/PipeFileLoader.h"

#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/LocalInfile.h"
#include "db/RawStatement.h"
#include "db/Tdm_bpr1.h"
#include "db/TransactionGuard.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

namespace {

// Rows per INSERT: large statements cost the server far less per row than small ones.
constexpr int kBatchRows = 4000;
// Bound values per statement; the protocol allows 65535.
constexpr int kMaxValues = 60000;
// A few megabytes per statement at most, and always under the server's packet limit.
constexpr qsizetype kBatchBytes = 4 << 20;
// What a value costs in an execute packet beyond its bytes: its type, its length prefix, its null bit.
constexpr qsizetype kValueOverhead = 12;
// The execute packet's own header, with room to spare.
constexpr qsizetype kPacketReserve = 16 * 1024;
// Prepared statements kept for batches cut short by the byte limit.
constexpr std::size_t kShorterKept = 8;
// Rows per LOAD DATA statement: memory stays a few megabytes, a statement redone as INSERTs stays short.
constexpr int kChunkRows = 12800;

bool loadDataAllowed = true;
bool arraysAllowed = true;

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
        // yyyy-MM-dd by hand: QDate::toString goes through the calendar's formatter for every value.
        char iso[10];
        const int y = d.year(), m = d.month(), day = d.day();
        iso[0] = char('0' + y / 1000 % 10);
        iso[1] = char('0' + y / 100 % 10);
        iso[2] = char('0' + y / 10 % 10);
        iso[3] = char('0' + y % 10);
        iso[4] = '-';
        iso[5] = char('0' + m / 10);
        iso[6] = char('0' + m % 10);
        iso[7] = '-';
        iso[8] = char('0' + day / 10);
        iso[9] = char('0' + day % 10);
        made.push_back(QByteArray(iso, 10));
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
    batchesReason_ = loadDataAllowed ? LocalInfile::Unavailable() : QStringLiteral("LOAD DATA dimatikan");
    maxPacket_ = dm_bpr1().MaxAllowedPacket();
    statementBytes_ = qMax<qsizetype>(1, qMin(kBatchBytes, maxPacket_ - kPacketReserve));
    // The statement's text goes to the server in one packet too.
    const qsizetype perRow = qsizetype(ColumnCount()) * 3 + 4;
    const qsizetype textRoom = maxPacket_ - kPacketReserve - insertSql(0).toUtf8().size();
    batchRows_ = int(
        qMax<qsizetype>(1, qMin<qsizetype>(qMin(kBatchRows, kMaxValues / qMax(1, ColumnCount())), textRoom / perRow)));
}

void PipeFileLoader::AllowLoadData(bool allowed) {
    loadDataAllowed = allowed;
}

void PipeFileLoader::AllowArrayBinding(bool allowed) {
    arraysAllowed = allowed;
}

void PipeFileLoader::UseBatches(const QString& reason) {
    if (batchesReason_.isEmpty())
        batchesReason_ = reason;
}

int PipeFileLoader::BatchRows() const {
    return batchRows_;
}

qsizetype PipeFileLoader::StatementBytes() const {
    return statementBytes_;
}

QString PipeFileLoader::insertSql(int rows) const {
    const QString one = "(" + QStringList(ColumnCount(), "?").join(", ") + ")";
    return "INSERT INTO " + table_ + " (" + columnList_ + ") VALUES " + QStringList(rows, one).join(", ");
}

namespace {

// A value in LOAD DATA's text form: a backslash before backslash, TAB, LF, CR and NUL. No value is NULL, so "\N"
// never stands alone.
void appendEscaped(QByteArray& out, QByteArrayView v) {
    qsizetype from = 0;
    for (qsizetype i = 0; i < v.size(); ++i) {
        char e;
        switch (v[i]) {
        case '\\':
            e = '\\';
            break;
        case '\t':
            e = 't';
            break;
        case '\n':
            e = 'n';
            break;
        case '\r':
            e = 'r';
            break;
        case '\0':
            e = '0';
            break;
        default:
            continue;
        }
        out.append(v.data() + from, i - from);
        out.append('\\');
        out.append(e);
        from = i + 1;
    }
    out.append(v.data() + from, v.size() - from);
}

// The checked rows of one LOAD DATA statement, or of one batch: their lines, their values side by side (pointing
// into `kept` or into `made`), their line numbers, and where the batches of INSERTs end.
struct Rows {
    std::deque<QByteArray> kept;
    std::deque<QByteArray> made;
    QList<QByteArrayView> values;
    QList<qint64> lineNumbers;
    QList<int> batchEnds; // the row after each closed batch
    int openRows = 0;     // rows of the batch not yet closed
    qsizetype openBytes = 0;
    qsizetype bytes = 0;

    int count() const { return int(lineNumbers.size()); }
    void clear() {
        kept.clear();
        made.clear();
        values.clear();
        lineNumbers.clear();
        batchEnds.clear();
        openRows = 0;
        openBytes = 0;
        bytes = 0;
    }
};

} // namespace

PipeLoadResult PipeFileLoader::Load(PipeFileReader& file, bool keepRows, const std::function<void(int, int)>& progress,
                                    int expectedLines) {
    Tdm_bpr1& dm = dm_bpr1();
    if (!keepRows)
        dm.ExecSqlRaise("DELETE FROM " + table_);

    PipeLoadResult result;
    const int columns = ColumnCount();
    const int batchRows = BatchRows();
    const qsizetype budget = StatementBytes();
    const QString batchSql = insertSql(batchRows);
    const QString singleSql = insertSql(1);
    const QString loadSql = "INTO TABLE " + table_ +
                            // Hexadecimal bytes: read alike whether or not the session escapes with backslashes.
                            " CHARACTER SET utf8mb4 FIELDS TERMINATED BY 0x09 ESCAPED BY 0x5C LINES TERMINATED BY "
                            "0x0A (" +
                            columnList_ + ")";
    const QString where = "\n-- " + QDir::toNativeSeparators(file.Path()) + " baris ";
    std::optional<RawStatement> batch, single;
    // On MariaDB a batch goes as one row's INSERT bound to arrays of values (array binding): the server stores the
    // rows at nearly LOAD DATA's pace, where a multi-row INSERT costs it about twice that.
    std::optional<RawStatement> arrays;
    bool useArrays = false;
    // Batches cut short by the byte limit: each size prepared once, a few sizes kept.
    std::map<int, std::unique_ptr<RawStatement>> shorter;
    Rows rows;
    rows.values.reserve(qsizetype(batchRows) * columns);
    bool atEnd = false;

    // Reads lines until one passes the checks and joins `rows`; false at the end of the file. A refused line is
    // logged at once: during a LOAD DATA that only queues it, since the load runs inside a guarded block.
    QByteArray line;
    bool cut = false;
    auto readRow = [&]() -> bool {
        while (!atEnd && file.Next(line, cut)) {
            if (std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; }))
                continue;
            ++result.lines;
            QString reason;
            if (cut) {
                reason = QString("baris lebih panjang dari %1 byte").arg(PipeFileReader::kMaxLine);
            } else {
                rows.kept.push_back(std::move(line));
                line = QByteArray();
                const QList<QByteArrayView> fields = SplitPipeLine(rows.kept.back());
                if (fields.size() != columns) {
                    reason = QString("jumlah kolom %1, tabel memiliki %2 kolom").arg(fields.size()).arg(columns);
                } else {
                    for (int c = 0; c < columns; ++c) {
                        QByteArrayView v;
                        if (!FieldText(fields[c], kinds_[c], rows.made, v, reason)) {
                            reason = QString("kolom %1 %2").arg(c + 1).arg(reason);
                            rows.values.resize(qsizetype(rows.count()) * columns);
                            break;
                        }
                        rows.values << v;
                    }
                }
            }
            qsizetype rowBytes = qsizetype(columns) * kValueOverhead;
            if (reason.isEmpty()) {
                const qsizetype first = qsizetype(rows.count()) * columns;
                for (int c = 0; c < columns; ++c)
                    rowBytes += rows.values[first + c].size();
                // One row alone must fit a statement: a server with a small packet limit would drop the connection.
                if (rowBytes > budget) {
                    reason = QString("baris terlalu besar untuk batas paket server (max_allowed_packet %1 byte)")
                                 .arg(maxPacket_);
                    rows.values.resize(first);
                }
            }
            if (!reason.isEmpty()) {
                const QByteArray& bad = cut ? line : rows.kept.back();
                dm.LogFailure(singleSql + where + QString::number(file.LineNumber()) + ": " + ShortLogText(decode(bad)),
                              ShortLogText(reason), false);
                ++result.refused;
                if (!cut)
                    rows.kept.pop_back();
                continue;
            }
            // A batch closes before the row that would take it over the byte limit.
            if (rows.openRows > 0 && rows.openBytes + rowBytes > budget) {
                rows.batchEnds << rows.count();
                rows.openRows = 0;
                rows.openBytes = 0;
            }
            rows.bytes += rowBytes;
            rows.openBytes += rowBytes;
            rows.lineNumbers << file.LineNumber();
            if (++rows.openRows == batchRows) {
                rows.batchEnds << rows.count();
                rows.openRows = 0;
                rows.openBytes = 0;
            }
            return true;
        }
        atEnd = true;
        return false;
    };
    // Whether `rows` holds a round of INSERTs: a closed batch, or as many bytes as a round may hold.
    auto full = [&] {
        return rows.count() > 0 && (!rows.batchEnds.isEmpty() || rows.bytes > kBatchBytes);
    };
    // The rows of the batch not yet closed start the next round: copied, since the round's buffers are let go.
    auto carryOpenRows = [&] {
        Rows next;
        const int from = rows.count() - rows.openRows;
        for (int r = from; r < rows.count(); ++r) {
            for (int c = 0; c < columns; ++c) {
                const QByteArrayView v = rows.values[qsizetype(r) * columns + c];
                if (v.isEmpty()) {
                    next.values << QByteArrayView("");
                } else {
                    next.made.emplace_back(v.data(), v.size());
                    next.values << QByteArrayView(next.made.back());
                }
            }
            next.lineNumbers << rows.lineNumbers[r];
        }
        next.openRows = rows.openRows;
        next.openBytes = rows.openBytes;
        next.bytes = rows.openBytes;
        rows = std::move(next);
    };

    auto insertOne = [&](int row) {
        if (!single)
            single.emplace(singleSql);
        const QList<QByteArrayView> one = rows.values.sliced(qsizetype(row) * columns, columns);
        try {
            single->Execute(one);
            ++result.inserted;
        } catch (const TransactionAborted&) {
            throw;
        } catch (const DbError& e) {
            dm.LogFailure(singleSql + where + QString::number(rows.lineNumbers[row]) + ": " +
                              ShortLogText(valuesText(one)),
                          e.message(), true);
            ++result.refused;
        }
    };
    // The rows as INSERTs, batch by batch; a refused batch line by line. keepOpen: the batch not yet closed waits
    // for more rows instead of going as a short statement.
    auto insertBatches = [&](bool keepOpen) {
        QList<int> ends = rows.batchEnds;
        if (rows.openRows > 0 && !keepOpen)
            ends << rows.count();
        int from = 0;
        for (const int to : ends) {
            const int n = to - from;
            const QList<QByteArrayView> values = rows.values.sliced(qsizetype(from) * columns, qsizetype(n) * columns);
            if (!arrays) {
                arrays.emplace(singleSql);
                useArrays = arraysAllowed && arrays->ArraysSupported();
            }
            bool stored = false;
            if (useArrays) {
                // A savepoint of its own: a row the server refuses takes back every row of its array.
                stored = TransactionGuard::RunCommitIf([&] {
                    try {
                        arrays->ExecuteArray(values, n);
                        return true;
                    } catch (const TransactionAborted&) {
                        throw;
                    } catch (const DbError&) {
                        return false;
                    }
                });
            } else {
                try {
                    if (n == batchRows) {
                        if (!batch)
                            batch.emplace(batchSql);
                        batch->Execute(values);
                    } else if (const auto it = shorter.find(n); it != shorter.end()) {
                        it->second->Execute(values);
                    } else if (shorter.size() < kShorterKept) {
                        shorter.emplace(n, std::make_unique<RawStatement>(insertSql(n))).first->second->Execute(values);
                    } else {
                        RawStatement(insertSql(n)).Execute(values);
                    }
                    stored = true;
                } catch (const TransactionAborted&) {
                    throw;
                } catch (const DbError&) {
                }
            }
            if (stored) {
                result.inserted += n;
            } else {
                // The statement was refused as a whole; line by line only the bad lines stay out.
                for (int row = from; row < to; ++row)
                    insertOne(row);
            }
            from = to;
            if (progress)
                progress(result.lines, expectedLines);
        }
        if (keepOpen && rows.openRows > 0)
            carryOpenRows();
        else
            rows.clear();
    };

    // LOAD DATA's data: each row escaped as it is read, so the server stores rows while the next lines are checked.
    QByteArray pending;
    qsizetype pendingAt = 0;
    auto feed = [&](char* buffer, qsizetype size) -> qsizetype {
        qsizetype n = 0;
        while (n < size) {
            if (pendingAt == pending.size()) {
                pending.resize(0);
                pendingAt = 0;
                if (rows.count() >= kChunkRows || rows.bytes > kBatchBytes || !readRow())
                    break;
                const qsizetype first = qsizetype(rows.count() - 1) * columns;
                for (int c = 0; c < columns; ++c) {
                    if (c > 0)
                        pending += '\t';
                    appendEscaped(pending, rows.values[first + c]);
                }
                pending += '\n';
            }
            const qsizetype k = qMin(size - n, pending.size() - pendingAt);
            std::memcpy(buffer + n, pending.constData() + pendingAt, size_t(k));
            n += k;
            pendingAt += k;
        }
        return n;
    };

    file.Next(line, cut); // the header line is not read for content
    while (!atEnd) {
        if (batchesReason_.isEmpty()) {
            rows.clear();
            pending.resize(0);
            pendingAt = 0;
            bool asked = false;
            bool stored = false;
            try {
                // A savepoint of its own: rows LOAD DATA did not store exactly as given are taken back.
                stored = TransactionGuard::RunCommitIf([&] {
                    const LocalInfile::Outcome o = LocalInfile::Run(loadSql, feed, asked);
                    // LOAD DATA LOCAL stores a value that does not fit converted and skips a duplicate key, each with
                    // a warning, where an INSERT is refused: those rows then go as INSERTs, which decide as always.
                    return o.warnings == 0 && o.rows == rows.count();
                });
            } catch (const TransactionAborted&) {
                throw;
            } catch (const DbError& e) {
                // Refused before any data was asked for: the server does not take LOAD DATA LOCAL at all.
                if (!asked)
                    batchesReason_ = "LOAD DATA LOCAL ditolak: " + e.message();
            }
            if (stored) {
                result.inserted += rows.count();
                result.loadedFast += rows.count();
                if (progress)
                    progress(result.lines, expectedLines);
            } else {
                insertBatches(false);
            }
            continue;
        }
        while (!full() && readRow()) {
        }
        insertBatches(!atEnd);
    }
    if (progress)
        progress(result.lines, expectedLines);

    const QString how = result.loadedFast > 0 || batchesReason_.isEmpty()
                            ? QString("%1 baris dengan LOAD DATA LOCAL INFILE, %2 baris dengan INSERT")
                                  .arg(result.loadedFast)
                                  .arg(result.inserted - result.loadedFast)
                            : QString("%1 baris dengan INSERT (%2)")
                                  .arg(result.inserted)
                                  .arg(QString(batchesReason_).replace('\r', ' ').replace('\n', ' '));
    AppendLine(Tdm_bpr1::DriverLogPath(),
               QString("Import %1: %2; %3 baris ditolak ").arg(QString(table_).remove('`'), how).arg(result.refused) +
                   LogStamp());
    return result;
}
