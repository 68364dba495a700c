#pragma once

#include "core/Errors.h"
#include "db/PipeFileReader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace kivu {

// How one field of a line becomes a bound value, by the type of its column.
enum class ColumnKind {
    Text,      // passes unchanged; a blank field is an empty text
    Integer32, // digits; a blank field is 0
    Integer,   // digits; a blank field stays an empty text (the server then refuses it)
    Number,    // decimal or exponent notation; a blank field is 0
    Date       // yyyyMMdd, yyyy-mm-dd or M/d/yyyy, bound as a date; a blank field is 30/12/1899
};
ColumnKind ColumnKindOf(QMetaType columnType);
// A field's bytes as text: Windows-1252, the code page of the submission files.
QString DecodeField(QByteArrayView field);
// Bytes kept for the values of many rows, in blocks that stay allocated when emptied: a round of rows reuses the
// memory of the one before instead of allocating per value. A view into it holds until Clear or a Rewind past it.
class PipeBytes {
public:
    // A kept copy of `bytes`.
    QByteArrayView Keep(QByteArrayView bytes);
    // Room for up to `size` bytes; Commit keeps the first `used` of them.
    char* Room(qsizetype size);
    QByteArrayView Commit(qsizetype used);
    struct Mark {
        std::size_t block = 0;
        qsizetype used = 0;
    };
    Mark Here() const { return {block_, used_}; }
    // Forgets what was kept after `mark`.
    void Rewind(Mark mark) {
        block_ = mark.block;
        used_ = mark.used;
    }
    void Clear() { Rewind({}); }

private:
    struct Block {
        std::unique_ptr<char[]> data;
        qsizetype size = 0;
    };
    std::vector<Block> blocks_;
    std::size_t block_ = 0;
    qsizetype used_ = 0;
};

// The text one field of a line is bound as (UTF-8; the server converts it to the column's type), by the type of
// its column: `text` points into the field itself or into a value kept in `made` (decoded text, a date in
// yyyy-mm-dd); false, with the reason, when the field does not fit its column.
bool FieldText(QByteArrayView field, ColumnKind kind, PipeBytes& made, QByteArrayView& text, QString& reason);
// A line's fields: cut at "|"; every field but the last trimmed, as TokenAt does.
QList<QByteArrayView> SplitPipeLine(QByteArrayView line);
// The same into `fields`, whose room is reused from line to line.
void SplitPipeLine(QByteArrayView line, QList<QByteArrayView>& fields);

struct PipeLoadResult {
    int inserted = 0;
    int refused = 0;
    int lines = 0;      // detail lines read: every non-blank line after the header
    int loadedFast = 0; // of `inserted`, the rows LOAD DATA LOCAL stored
};

// Loads the detail lines of submission files into one table. The lines that pass the checks go to the server with
// LOAD DATA LOCAL, some thousands of rows per statement fed from memory while the next lines are read, when the
// server allows it; otherwise, and for any group of rows LOAD DATA did not store exactly as given (a warning, a
// skipped row, an error), as INSERTs of a few thousand rows (array binding on MariaDB, multi-row statements
// elsewhere), a refused statement tried again line by line so that only the bad lines are skipped and logged. No
// statement is larger than the server's max_allowed_packet. Which way the rows went is written to the driver log.
class PipeFileLoader {
public:
    // table: a bare name (in SessionDatabase) or "schema.table". Reads the column types once; raises DbError.
    explicit PipeFileLoader(const QString& table);

    // Empties the table (DELETE) unless keepRows, then inserts every non-blank line after the header, reading the
    // file from where it stands (its first line). Runs inside the caller's guarded block; raises DbError when the
    // table cannot be emptied or the transaction is lost, FileError when the file cannot be read.
    // progress(linesDone, expectedLines) after each statement.
    PipeLoadResult Load(PipeFileReader& file, bool keepRows, const std::function<void(int, int)>& progress = {},
                        int expectedLines = 0);

    int ColumnCount() const { return int(kinds_.size()); }
    // Rows per statement, kept under the server's limit of bound values and its packet limit for the text.
    int BatchRows() const;
    // Most bytes of values (with their overhead) one statement carries: under the server's max_allowed_packet.
    qsizetype StatementBytes() const;
    // Empty while the rows go with LOAD DATA LOCAL; otherwise why they go as INSERTs.
    const QString& BatchesReason() const { return batchesReason_; }
    // INSERTs only from now on (the server refused LOAD DATA LOCAL to another table of the same run).
    void UseBatches(const QString& reason);
    // Loaders made while it is off use INSERTs only (the tests compare both ways); on unless switched off.
    static void AllowLoadData(bool allowed);
    // Likewise for MariaDB's array binding: off, the INSERTs carry many rows each, as on a MySQL server.
    static void AllowArrayBinding(bool allowed);

private:
    QString insertSql(int rows) const;

    QString table_; // back-quoted, qualified
    QString columnList_;
    QList<ColumnKind> kinds_;
    QString batchesReason_;
    qint64 maxPacket_ = 0;
    qsizetype statementBytes_ = 0;
    int batchRows_ = 1;
};

} // namespace kivu
