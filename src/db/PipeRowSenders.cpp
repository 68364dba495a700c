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

} // namespace

void PipeRows::Clear() {
    kept.clear();
    made.clear();
    values.clear();
    lineNumbers.clear();
    batchEnds.clear();
    openRows = 0;
    openBytes = 0;
    bytes = 0;
}

void PipeRows::KeepOpenBatch(int columns) {
    PipeRows next;
    const int from = Count() - openRows;
    for (int r = from; r < Count(); ++r) {
        for (int c = 0; c < columns; ++c) {
            const QByteArrayView v = values[qsizetype(r) * columns + c];
            if (v.isEmpty()) {
                next.values << QByteArrayView("");
            } else {
                next.made.emplace_back(v.data(), v.size());
                next.values << QByteArrayView(next.made.back());
            }
        }
        next.lineNumbers << lineNumbers[r];
    }
    next.openRows = openRows;
    next.openBytes = openBytes;
    next.bytes = openBytes;
    *this = std::move(next);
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
        if (cut_) {
            reason = QString("baris lebih panjang dari %1 byte").arg(PipeFileReader::kMaxLine);
        } else {
            rows.kept.push_back(std::move(line_));
            line_ = QByteArray();
            const QList<QByteArrayView> fields = SplitPipeLine(rows.kept.back());
            if (fields.size() != columns) {
                reason = QString("jumlah kolom %1, tabel memiliki %2 kolom").arg(fields.size()).arg(columns);
            } else {
                for (int c = 0; c < columns; ++c) {
                    QByteArrayView v;
                    if (!FieldText(fields[c], kinds_[c], rows.made, v, reason)) {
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
            const QByteArray& bad = cut_ ? line_ : rows.kept.back();
            dm_bpr1().LogFailure(logPrefix_ + QString::number(file_.LineNumber()) + ": " +
                                     ShortLogText(DecodeField(bad)),
                                 ShortLogText(reason), false);
            ++refused_;
            if (!cut_)
                rows.kept.pop_back();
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
    QByteArray pending;
    qsizetype pendingAt = 0;
    auto feed = [&](char* buffer, qsizetype size) -> qsizetype {
        qsizetype n = 0;
        while (n < size) {
            if (pendingAt == pending.size()) {
                pending.resize(0);
                pendingAt = 0;
                if (rows.Count() >= kChunkRows || rows.bytes > kPipeRoundBytes || !lines.Next(rows))
                    break;
                const qsizetype first = qsizetype(rows.Count() - 1) * columns;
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
