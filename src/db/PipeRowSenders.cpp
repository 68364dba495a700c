#include "db/PipeRowSenders.h"

#include "db/LocalInfile.h"
#include "db/Tdm_bpr1.h"
#include "db/TransactionGuard.h"

#include <algorithm>
#include <cstring>

namespace kivu {

namespace {

// Prepared statements kept for batches cut short by the byte limit.
constexpr std::size_t kShorterKept = 8;
// Rows per LOAD DATA statement: memory stays a few megabytes, a statement redone as INSERTs stays short.
constexpr int kChunkRows = 12800;
// What a value costs in an execute packet beyond its bytes: its type, its length prefix, its null bit.
constexpr qsizetype kValueOverhead = 12;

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

// A value in LOAD DATA's text form at `out`, which has room for twice its bytes: a backslash before backslash, TAB,
// LF, CR and NUL. No value is NULL, so "\N" never stands alone. Returns the end of what was written.
char* writeEscaped(char* out, QByteArrayView v) {
    const char* from = v.data();
    const char* const end = from + v.size();
    for (const char* p = from; p != end; ++p) {
        char e;
        switch (*p) {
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
        if (p != from)
            std::memcpy(out, from, size_t(p - from));
        out += p - from;
        *out++ = '\\';
        *out++ = e;
        from = p + 1;
    }
    if (end != from)
        std::memcpy(out, from, size_t(end - from));
    return out + (end - from);
}

} // namespace

void PipeRows::Clear() {
    kept.Clear();
    values.clear();
    lineNumbers.clear();
    batchEnds.clear();
    openRows = 0;
    openBytes = 0;
    bytes = 0;
}

void PipeRows::KeepOpenBatch(int columns) {
    const int from = Count() - openRows;
    spare.Clear();
    qsizetype to = 0;
    for (qsizetype i = qsizetype(from) * columns; i < values.size(); ++i)
        values[to++] = spare.Keep(values[i]);
    values.resize(to);
    lineNumbers.remove(0, from);
    batchEnds.clear();
    std::swap(kept, spare);
    bytes = openBytes;
}

PipeLineChecker::PipeLineChecker(PipeFileReader& file, const QList<ColumnKind>& kinds, int batchRows,
                                 qsizetype statementBytes, qint64 maxPacket, const QString& logPrefix)
    : file_(file), kinds_(kinds), batchRows_(batchRows), statementBytes_(statementBytes), maxPacket_(maxPacket),
      logPrefix_(logPrefix) {}

void PipeLineChecker::SkipHeader() {
    file_.Next(line_, cut_);
}

bool PipeLineChecker::Next(PipeRows& rows) {
    const int columns = int(kinds_.size());
    while (!atEnd_ && file_.Next(line_, cut_)) {
        if (std::all_of(line_.begin(), line_.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; }))
            continue;
        ++lines_;
        QString reason;
        const PipeBytes::Mark mark = rows.kept.Here();
        if (cut_) {
            reason = QString("baris lebih panjang dari %1 byte").arg(PipeFileReader::kMaxLine);
        } else {
            SplitPipeLine(rows.kept.Keep(line_), fields_);
            if (fields_.size() != columns) {
                reason = QString("jumlah kolom %1, tabel memiliki %2 kolom").arg(fields_.size()).arg(columns);
            } else {
                for (int c = 0; c < columns; ++c) {
                    QByteArrayView v;
                    if (!FieldText(fields_[c], kinds_[c], rows.kept, v, reason)) {
                        reason = QString("kolom %1 %2").arg(c + 1).arg(reason);
                        rows.values.resize(qsizetype(rows.Count()) * columns);
                        break;
                    }
                    rows.values << v;
                }
            }
        }
        qsizetype rowBytes = qsizetype(columns) * kValueOverhead;
        if (reason.isEmpty()) {
            const qsizetype first = qsizetype(rows.Count()) * columns;
            for (int c = 0; c < columns; ++c)
                rowBytes += rows.values[first + c].size();
            // One row alone must fit a statement: a server with a small packet limit would drop the connection.
            if (rowBytes > statementBytes_) {
                reason = QString("baris terlalu besar untuk batas paket server (max_allowed_packet %1 byte)")
                             .arg(maxPacket_);
                rows.values.resize(first);
            }
        }
        if (!reason.isEmpty()) {
            dm_bpr1().LogFailure(logPrefix_ + QString::number(file_.LineNumber()) + ": " +
                                     ShortLogText(DecodeField(line_)),
                                 ShortLogText(reason), false);
            ++refused_;
            rows.kept.Rewind(mark);
            continue;
        }
        // A batch closes before the row that would take it over the byte limit.
        if (rows.openRows > 0 && rows.openBytes + rowBytes > statementBytes_) {
            rows.batchEnds << rows.Count();
            rows.openRows = 0;
            rows.openBytes = 0;
        }
        rows.bytes += rowBytes;
        rows.openBytes += rowBytes;
        rows.lineNumbers << file_.LineNumber();
        if (++rows.openRows == batchRows_) {
            rows.batchEnds << rows.Count();
            rows.openRows = 0;
            rows.openBytes = 0;
        }
        return true;
    }
    atEnd_ = true;
    return false;
}

bool RowByRowInsert::Send(const QList<QByteArrayView>& values, qint64 lineNumber) {
    if (!statement_)
        statement_.emplace(sql_);
    try {
        statement_->Execute(values);
        return true;
    } catch (const TransactionAborted&) {
        throw;
    } catch (const DbError& e) {
        dm_bpr1().LogFailure(logPrefix_ + QString::number(lineNumber) + ": " + ShortLogText(valuesText(values)),
                             e.message(), true);
        return false;
    }
}

bool ArrayInsert::Send(const QList<QByteArrayView>& values, int rows) {
    return TransactionGuard::RunCommitIf([&] {
        try {
            statement_.ExecuteArray(values, rows);
            return true;
        } catch (const TransactionAborted&) {
            throw;
        } catch (const DbError&) {
            return false;
        }
    });
}

bool MultiRowInsert::Send(const QList<QByteArrayView>& values, int rows) {
    try {
        if (rows == batchRows_) {
            if (!full_)
                full_.emplace(sqlForRows_(rows));
            full_->Execute(values);
        } else if (const auto it = shorter_.find(rows); it != shorter_.end()) {
            it->second->Execute(values);
        } else if (shorter_.size() < kShorterKept) {
            shorter_.emplace(rows, std::make_unique<RawStatement>(sqlForRows_(rows))).first->second->Execute(values);
        } else {
            RawStatement(sqlForRows_(rows)).Execute(values);
        }
        return true;
    } catch (const TransactionAborted&) {
        throw;
    } catch (const DbError&) {
        return false;
    }
}

LoadDataChunk::Result LoadDataChunk::Send(PipeLineChecker& lines, PipeRows& rows, int columns, QString& reason) {
    rows.Clear();
    // Each row escaped as it is read, so the server stores rows while the next lines are checked.
    qsizetype pendingAt = 0, pendingSize = 0;
    // The data goes in packets of the client library's size, so only memory bounds a statement's bytes: those sent,
    // without the per-value overhead of an INSERT that `rows.bytes` adds.
    qsizetype sent = 0;
    auto feed = [&](char* buffer, qsizetype size) -> qsizetype {
        qsizetype n = 0;
        while (n < size) {
            if (pendingAt == pendingSize) {
                pendingAt = pendingSize = 0;
                if (rows.Count() >= kChunkRows || sent > kPipeRoundBytes || !lines.Next(rows))
                    break;
                const QByteArrayView* row = rows.values.constData() + qsizetype(rows.Count() - 1) * columns;
                qsizetype most = columns;
                for (int c = 0; c < columns; ++c)
                    most += 2 * row[c].size();
                if (pending_.size() < most)
                    pending_.resize(most);
                char* const start = pending_.data();
                char* out = start;
                for (int c = 0; c < columns; ++c) {
                    if (c > 0)
                        *out++ = '\t';
                    out = writeEscaped(out, row[c]);
                }
                *out++ = '\n';
                pendingSize = out - start;
                sent += pendingSize;
            }
            const qsizetype k = qMin(size - n, pendingSize - pendingAt);
            std::memcpy(buffer + n, pending_.constData() + pendingAt, size_t(k));
            n += k;
            pendingAt += k;
        }
        return n;
    };
    bool asked = false;
    try {
        const bool stored = TransactionGuard::RunCommitIf([&] {
            const LocalInfile::Outcome o = LocalInfile::Run(rest_, feed, asked);
            // LOAD DATA LOCAL stores a value that does not fit converted and skips a duplicate key, each with a
            // warning, where an INSERT is refused: those rows then go as INSERTs, which decide as always.
            return o.warnings == 0 && o.rows == rows.Count();
        });
        return stored ? Result::Stored : Result::TakenBack;
    } catch (const TransactionAborted&) {
        throw;
    } catch (const DbError& e) {
        // Refused before any data was asked for: the server does not take LOAD DATA LOCAL at all.
        if (asked)
            return Result::TakenBack;
        reason = e.message();
        return Result::Refused;
    }
}

} // namespace kivu
