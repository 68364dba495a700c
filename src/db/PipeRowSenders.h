#pragma once

#include "db/PipeFileLoader.h"
#include "db/PipeFileReader.h"
#include "db/RawStatement.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace kivu {

// The parts of PipeFileLoader::Load: the checked rows, the reader that checks the lines, and one class per way of
// sending rows to the server. Load decides the order (LOAD DATA LOCAL, then batched INSERTs, then line by line).

// Bytes of values one round of INSERTs or one LOAD DATA statement holds at most.
constexpr qsizetype kPipeRoundBytes = 4 << 20;

// The checked rows of one LOAD DATA statement, or of one round of INSERTs: their values side by side (pointing
// into their lines and made values, both kept in `kept`), their line numbers, and where the batches of INSERTs end.
// Emptied, it keeps its memory for the next round.
struct PipeRows {
    PipeBytes kept;
    PipeBytes spare; // where the open batch moves when the rest is let go
    QList<QByteArrayView> values;
    QList<qint64> lineNumbers;
    QList<int> batchEnds; // the row after each closed batch
    int openRows = 0;     // rows of the batch not yet closed
    qsizetype openBytes = 0;
    qsizetype bytes = 0;

    int Count() const { return int(lineNumbers.size()); }
    void Clear();
    // A closed batch, or as many bytes as a round may hold.
    bool HoldsARound() const { return Count() > 0 && (!batchEnds.isEmpty() || bytes > kPipeRoundBytes); }
    QList<QByteArrayView> Values(int fromRow, int rowCount, int columns) const {
        return values.sliced(qsizetype(fromRow) * columns, qsizetype(rowCount) * columns);
    }
    // Keeps only the rows of the batch not yet closed, copied, since the round's bytes are reused.
    void KeepOpenBatch(int columns);
};

// Reads a submission file's lines and checks each against its table's columns: a line that passes joins the rows,
// closing a batch at the row count or byte limit; a refused line is logged at once (inside a guarded block that
// only queues it).
class PipeLineChecker {
public:
    // logPrefix: what a refused line's log entry starts with, before its line number.
    PipeLineChecker(PipeFileReader& file, const QList<ColumnKind>& kinds, int batchRows, qsizetype statementBytes,
                    qint64 maxPacket, const QString& logPrefix);
    // The header line is not read for content.
    void SkipHeader();
    // Reads lines until one passes and joins `rows`; false at the end of the file.
    bool Next(PipeRows& rows);
    bool AtEnd() const { return atEnd_; }
    int Lines() const { return lines_; } // every non-blank line after the header
    int Refused() const { return refused_; }

private:
    PipeFileReader& file_;
    QList<ColumnKind> kinds_;
    int batchRows_;
    qsizetype statementBytes_;
    qint64 maxPacket_;
    QString logPrefix_;
    QByteArray line_;
    QList<QByteArrayView> fields_;
    bool cut_ = false;
    bool atEnd_ = false;
    int lines_ = 0;
    int refused_ = 0;
};

// One row per INSERT: the last way, where only a bad line stays out, logged with its line number and values.
class RowByRowInsert {
public:
    RowByRowInsert(const QString& sql, const QString& logPrefix) : sql_(sql), logPrefix_(logPrefix) {}
    // True when stored; false when refused (and logged). A lost transaction raises.
    bool Send(const QList<QByteArrayView>& values, qint64 lineNumber);

private:
    QString sql_;
    QString logPrefix_;
    std::optional<RawStatement> statement_;
};

// A batch as one row's INSERT bound to arrays of values (MariaDB), in a savepoint of its own: a row the server
// refuses takes back every row of its array.
class ArrayInsert {
public:
    explicit ArrayInsert(const QString& oneRowSql) : statement_(oneRowSql) {}
    bool Supported() const { return statement_.ArraysSupported(); }
    // True when every row was stored; false when the statement was refused and nothing of it remains.
    bool Send(const QList<QByteArrayView>& values, int rows);

private:
    RawStatement statement_;
};

// A batch as one INSERT of many rows (servers without array binding); each statement size is prepared once and a
// few sizes besides the full batch are kept.
class MultiRowInsert {
public:
    MultiRowInsert(const std::function<QString(int)>& sqlForRows, int batchRows)
        : sqlForRows_(sqlForRows), batchRows_(batchRows) {}
    // True when stored; false when the statement was refused as a whole.
    bool Send(const QList<QByteArrayView>& values, int rows);

private:
    std::function<QString(int)> sqlForRows_;
    int batchRows_;
    std::optional<RawStatement> full_;
    std::map<int, std::unique_ptr<RawStatement>> shorter_;
};

// One LOAD DATA LOCAL statement of some thousand rows, each row checked and escaped as the server asks for more, in
// a savepoint of its own: rows it did not store exactly as given (a warning, a skipped row) are taken back.
class LoadDataChunk {
public:
    // rest: the statement after "LOAD DATA LOCAL INFILE '<name>' ".
    explicit LoadDataChunk(const QString& rest) : rest_(rest) {}
    enum class Result {
        Stored,    // every row of `rows` is in the table
        TakenBack, // nothing of `rows` is in the table: they go another way
        Refused    // the server does not take LOAD DATA LOCAL at all (`reason` says why); `rows` is empty
    };
    // Empties `rows` and fills it from `lines` while the statement runs.
    Result Send(PipeLineChecker& lines, PipeRows& rows, int columns, QString& reason);

private:
    QString rest_;
    QByteArray pending_; // one row escaped, its room kept from row to row
};

} // namespace kivu
