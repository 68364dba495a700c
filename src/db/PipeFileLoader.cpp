/*
 * Loads a file of '|'-separated lines into a database table. The constructor reads the table's
 * columns, decides whether LOAD DATA LOCAL can be used and sizes the batches; Load then draws
 * lines into a round of rows and sends them. A refused load falls back to INSERTs of a whole
 * batch, and a refused batch to one INSERT per line, so that only bad lines stay out. The choice
 * lives in batchesReason_: empty means LOAD DATA, and once it holds a text the loader keeps to
 * INSERTs.
 */
#include "db/PipeFileLoader.h"

#include "core/Session.h"
#include "core/TextUtils.h"
#include "db/LocalInfile.h"
#include "db/PipeRowSenders.h"
#include "db/Tdm_bpr1.h"

#include <QDir>
#include <QFile>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstring>
#include <optional>

namespace kivu {

namespace {

// Rows per INSERT: large statements cost the server far less per row than small ones.
constexpr int kBatchRows = 4000;
// Bound values per statement; the protocol allows 65535.
constexpr int kMaxValues = 60000;
// The execute packet's own header, with room to spare.
constexpr qsizetype kPacketReserve = 16 * 1024;

// Process-wide switches: the first is read when a loader is constructed, the second at the first
// INSERT batch of a Load, so a change reaches only what starts later.
bool loadDataAllowed = true;
bool arraysAllowed = true;

QString qualifiedTable(const QString& table) {
    const QStringList parts = table.split('.');
    if (parts.size() == 1)
        return Tdm_bpr1::Table(table);
    // Quoted part by part, since a schema and a table quoted as a whole would be one name with a
    // dot in it.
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

// Counts digits on both sides of the point together, so "1.", ".5" and "-2e+3" pass while "." and
// "1e" fail. A comma stops the scan: "1,5" ends at i = 1 of 3 and is refused.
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

// Expects digits only and has no overflow check: parseDate passes runs of at most four digits.
int number(QByteArrayView s) {
    int v = 0;
    for (char c : s)
        v = v * 10 + (c - '0');
    return v;
}

// A date as read from a file, valid where QDate would be, without QDate's day-number arithmetic for every value.
struct Ymd {
    int y = 0, m = 0, d = 0;
    int year() const { return y; }
    int month() const { return m; }
    int day() const { return d; }
    bool isValid() const {
        static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        if (y < 1 || m < 1 || m > 12 || d < 1)
            return false;
        // Gregorian rule: 29 February passes in 2000 and fails in 1900.
        const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
        return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
    }
};

// yyyyMMdd, yyyy-M-d or M/d/yyyy (the general form Export All writes for a DATE column without the date rule).
Ymd parseDate(QByteArrayView s) {
    // The digits are tested too, because "2024-3-5" also has eight characters.
    if (s.size() == 8 && allDigits(s))
        return Ymd{number(s.sliced(0, 4)), number(s.sliced(4, 2)), number(s.sliced(6, 2))};
    const char sep = s.contains('-') ? '-' : '/';
    QByteArrayView parts[3];
    int count = 0;
    qsizetype from = 0;
    // Runs one step past the end so that the last part is closed without a separator after it:
    // "3/5/2024" gives 3, 5 and 2024, read as 5 March 2024.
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
        return Ymd{number(parts[0]), number(parts[1]), number(parts[2])};
    }
    if (parts[0].size() > 2 || parts[1].size() > 2 || parts[2].size() != 4)
        return {};
    return Ymd{number(parts[2]), number(parts[0]), number(parts[1])};
}

bool isAscii(QByteArrayView s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The white space QString::trimmed removes, as bytes of the Windows code page.
bool isBlankByte(char c) {
    // Unsigned, since a plain char may be signed and 0xA0 would then compare as negative.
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

} // namespace

QString DecodeField(QByteArrayView s) {
    // Windows-1252 text; only the bytes 0x80..0x9F differ from Latin-1.
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b < 0xA0)
            return FromAnsi(s.toByteArray());
    }
    return QString::fromLatin1(s);
}

ColumnKind ColumnKindOf(QMetaType columnType) {
    switch (columnType.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
        // Kept apart from the other integer types because FieldText turns a blank into 0 for this
        // kind and into an empty text for those.
        return ColumnKind::Integer32;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return ColumnKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return ColumnKind::Number;
    case QMetaType::QDate:
        return ColumnKind::Date;
    default:
        return ColumnKind::Text;
    }
}

// On success text points into field, into made or at a literal, so it is valid only as long as
// those are; on failure only reason is set.
bool FieldText(QByteArrayView field, ColumnKind kind, PipeBytes& made, QByteArrayView& text, QString& reason) {
    // Text is neither trimmed nor checked. ASCII bytes are the same in UTF-8 and are passed on as
    // a view of the field; other text is converted and copied into made.
    if (kind == ColumnKind::Text) {
        if (isAscii(field))
            text = field.isNull() ? QByteArrayView("") : field;
        else
            text = made.Keep(DecodeField(field).toUtf8());
        return true;
    }
    const QByteArrayView t = trimmed(field);
    switch (kind) {
    case ColumnKind::Integer32:
    case ColumnKind::Integer:
        if (t.isEmpty()) {
            // A blank wider integer stays an empty text, which the server refuses like the row's other faults.
            text = kind == ColumnKind::Integer32 ? QByteArrayView("0") : QByteArrayView("");
            return true;
        }
        if (!isInteger(t)) {
            reason = "bukan bilangan bulat: '" + DecodeField(field) + "'";
            return false;
        }
        text = t;
        return true;
    case ColumnKind::Number:
        if (t.isEmpty()) {
            text = QByteArrayView("0");
            return true;
        }
        if (!isNumber(t)) {
            reason = "bukan angka: '" + DecodeField(field) + "'";
            return false;
        }
        text = t;
        return true;
    case ColumnKind::Date: {
        if (t.isEmpty()) {
            // A blank date becomes this fixed day, not null, and skips parseDate.
            text = QByteArrayView("1899-12-30");
            return true;
        }
        const Ymd d = parseDate(t);
        if (!d.isValid()) {
            reason = "bukan tanggal: '" + DecodeField(field) + "'";
            return false;
        }
        // yyyy-MM-dd by hand: QDate::toString goes through the calendar's formatter for every value.
        char* iso = made.Room(10);
        const int y = d.year(), m = d.month(), day = d.day();
        // One digit at a time with leading zeros: 2024 gives 2, 0, 2, 4 and month 3 gives 0, 3.
        // isValid and the four-digit limit in parseDate keep the year within 1 to 9999.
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
        // Until this call the ten bytes are only reserved, and the next Room would hand them out
        // again.
        text = made.Commit(10);
        return true;
    }
    case ColumnKind::Text:
        break;
    }
    return false;
}

QList<QByteArrayView> SplitPipeLine(QByteArrayView line) {
    QList<QByteArrayView> fields;
    SplitPipeLine(line, fields);
    return fields;
}

void SplitPipeLine(QByteArrayView line, QList<QByteArrayView>& fields) {
    // The caller's list is refilled, so one list can serve many lines. The result has one field
    // more than there are separators: an empty line gives one empty field.
    fields.clear();
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = line.indexOf('|', from);
        if (at < 0) {
            // The last field alone is not trimmed: "A | B | C " gives "A", "B" and " C ".
            fields << line.sliced(from);
            return;
        }
        fields << trimmed(line.sliced(from, at - from));
        from = at + 1;
    }
}

QByteArrayView PipeBytes::Keep(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return QByteArrayView("");
    std::memcpy(Room(bytes.size()), bytes.data(), size_t(bytes.size()));
    return Commit(bytes.size());
}

// Reserves without advancing, so a Commit must follow before the next Room. Earlier views stay
// valid while blocks are added: a growing blocks_ moves the pointers, not the bytes they own.
char* PipeBytes::Room(qsizetype size) {
    // Blocks too small for this piece wait for the next round.
    while (block_ < blocks_.size() && used_ + size > blocks_[block_].size) {
        ++block_;
        used_ = 0;
    }
    if (block_ == blocks_.size()) {
        constexpr qsizetype kBlock = 256 * 1024;
        const qsizetype n = qMax(kBlock, size);
        blocks_.push_back({std::unique_ptr<char[]>(new char[size_t(n)]), n});
    }
    return blocks_[block_].data.get() + used_;
}

QByteArrayView PipeBytes::Commit(qsizetype used) {
    const char* at = blocks_[block_].data.get() + used_;
    used_ += used;
    return QByteArrayView(at, used);
}

PipeFileLoader::PipeFileLoader(const QString& table) : table_(qualifiedTable(table)) {
    // LIMIT 0 fetches no row but still describes the columns.
    QSqlQuery q = dm_bpr1().Query("SELECT * FROM " + table_ + " LIMIT 0");
    const QSqlRecord r = q.record();
    QStringList names;
    for (int i = 0; i < r.count(); ++i) {
        names << Tdm_bpr1::Ident(r.fieldName(i));
        kinds_ << ColumnKindOf(r.field(i).metaType());
    }
    columnList_ = names.join(", ");
    batchesReason_ = loadDataAllowed ? LocalInfile::Unavailable() : QStringLiteral("LOAD DATA dimatikan");
    maxPacket_ = dm_bpr1().MaxAllowedPacket();
    statementBytes_ = qMax<qsizetype>(1, qMin(kPipeRoundBytes, maxPacket_ - kPacketReserve));
    // The statement's text goes to the server in one packet too.
    const qsizetype perRow = qsizetype(ColumnCount()) * 3 + 4;
    // A tuple of c columns with its separator takes 3c + 2 bytes, rounded up to 3c + 4.
    // insertSql(0) is the statement's fixed head and needs columnList_, which is why the names are
    // joined first.
    const qsizetype textRoom = maxPacket_ - kPacketReserve - insertSql(0).toUtf8().size();
    // The smallest of three limits, but at least one row: 20 columns allow 60000 / 20 = 3000 rows,
    // 10 columns would allow 6000 and stop at 4000, and a small packet lowers either.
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
    // The first reason stays; a text set here turns LOAD DATA off for this loader.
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

PipeLoadResult PipeFileLoader::Load(PipeFileReader& file, bool keepRows, const std::function<void(int, int)>& progress,
                                    int expectedLines) {
    // DELETE can be rolled back with an open transaction, where TRUNCATE would commit it
    // implicitly.
    if (!keepRows)
        dm_bpr1().ExecSqlRaise("DELETE FROM " + table_);

    const int columns = ColumnCount();
    const QString singleSql = insertSql(1);
    const QString where = singleSql + "\n-- " + QDir::toNativeSeparators(file.Path()) + " baris ";
    PipeLineChecker lines(file, kinds_, BatchRows(), StatementBytes(), maxPacket_, where);
    LoadDataChunk loadData("INTO TABLE " + table_ +
                           // Hexadecimal bytes: read alike whether or not the session escapes with backslashes.
                           " CHARACTER SET utf8mb4 FIELDS TERMINATED BY 0x09 ESCAPED BY 0x5C LINES TERMINATED BY "
                           "0x0A (" +
                           columnList_ + ")");
    // On MariaDB a batch goes as one row's INSERT bound to arrays of values (array binding): the server stores the
    // rows at nearly LOAD DATA's pace, where a multi-row INSERT costs it about twice that.
    std::optional<ArrayInsert> arrays;
    bool useArrays = false;
    MultiRowInsert multiRow([this](int rows) { return insertSql(rows); }, BatchRows());
    RowByRowInsert rowByRow(singleSql, where);
    PipeRows rows;
    rows.values.reserve(qsizetype(BatchRows()) * columns);

    PipeLoadResult result;
    QList<QByteArrayView> values; // one batch's
    // The rows as INSERTs, batch by batch; a refused batch line by line. keepOpen: the batch not yet closed waits
    // for more rows instead of going as a short statement.
    auto insertBatches = [&](bool keepOpen) {
        // Ends are exclusive row numbers: ends of 4000 and 8000 with 500 open rows become 4000,
        // 8000 and 8500 when the open batch is to go as well.
        QList<int> ends = rows.batchEnds;
        if (rows.openRows > 0 && !keepOpen)
            ends << rows.Count();
        int from = 0;
        for (const int to : ends) {
            const int n = to - from;
            // Copied into a list kept from batch to batch: a new one of this size would be fresh pages every time.
            values.resize(qsizetype(n) * columns);
            std::copy_n(rows.values.constData() + qsizetype(from) * columns, values.size(), values.data());
            if (!arrays) {
                // Decided once per Load, at the first batch, so a file that LOAD DATA takes whole
                // does not need it.
                arrays.emplace(singleSql);
                useArrays = arraysAllowed && arrays->Supported();
            }
            if (useArrays ? arrays->Send(values, n) : multiRow.Send(values, n)) {
                result.inserted += n;
            } else {
                // The statement was refused as a whole; line by line only the bad lines stay out.
                for (int row = from; row < to; ++row) {
                    if (rowByRow.Send(rows.Values(row, 1, columns), rows.lineNumbers[row]))
                        ++result.inserted;
                    else
                        ++result.refused;
                }
            }
            from = to;
            if (progress)
                progress(lines.Lines(), expectedLines);
        }
        // Rows of the open batch move on to the next round; otherwise the round starts empty.
        if (keepOpen && rows.openRows > 0)
            rows.KeepOpenBatch(columns);
        else
            rows.Clear();
    };

    lines.SkipHeader();
    while (!lines.AtEnd()) {
        if (batchesReason_.isEmpty()) {
            QString refusal;
            const LoadDataChunk::Result sent = loadData.Send(lines, rows, columns, refusal);
            if (sent == LoadDataChunk::Result::Stored) {
                result.inserted += rows.Count();
                result.loadedFast += rows.Count();
                if (progress)
                    progress(lines.Lines(), expectedLines);
            } else {
                if (sent == LoadDataChunk::Result::Refused)
                    batchesReason_ = "LOAD DATA LOCAL ditolak: " + refusal;
                // The rows just read are still in the round, so they go as INSERTs instead. Only
                // an outright refusal switches the way for good; after another failure the next
                // round tries LOAD DATA again, and false makes sure that no open batch is left
                // waiting then.
                insertBatches(false);
            }
            continue;
        }
        while (!rows.HoldsARound() && lines.Next(rows)) {
        }
        // At the end of the file the open batch has nothing to wait for and goes too.
        insertBatches(!lines.AtEnd());
    }
    result.lines = lines.Lines();
    // Lines the checker turned away are added to those the server refused.
    result.refused += lines.Refused();
    if (progress)
        progress(result.lines, expectedLines);

    // The reason is logged only when LOAD DATA stored nothing. Line breaks in it become blanks to
    // keep the entry on one log line.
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

} // namespace kivu
