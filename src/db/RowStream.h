#pragma once

#include <QList>
#include <QString>

struct st_mysql;
struct st_mysql_res;

namespace kivu {

// Reads the rows of one query as the server sends them, on the data module's connection: the memory held is one
// row, whatever the size of the result (the driver's own queries keep the whole result in memory first).
// Values are the server's text of each column (its UTF-8 bytes) or SQL NULL.
// While a stream is open no other statement may run on the connection; it ends when the last row is read or
// the stream is destroyed (the rest of the result is then read and dropped).
class RowStream {
public:
    // What the server says of a column.
    struct Column {
        QString name;
        int type = 0;        // the server's type code (MYSQL_TYPE_…)
        bool binary = false; // binary data, not text
        bool isUnsigned = false;
    };

    // Sends the query; raises DbError (logged as every driver error is).
    explicit RowStream(const QString& sql);
    ~RowStream();
    RowStream(const RowStream&) = delete;
    RowStream& operator=(const RowStream&) = delete;

    const QList<Column>& Columns() const { return columns_; }
    // The next row; false after the last one. Raises DbError when the connection fails mid-way.
    bool Next();
    bool IsNull(int column) const { return row_[column] == nullptr; }
    const char* Data(int column) const { return row_[column]; }
    qsizetype Length(int column) const { return qsizetype(lengths_[column]); }

    // The server's type codes the export tells apart.
    enum Type {
        Decimal = 0,
        Tiny = 1,
        Short = 2,
        Long = 3,
        Float = 4,
        Double = 5,
        Null = 6,
        Timestamp = 7,
        LongLong = 8,
        Int24 = 9,
        Date = 10,
        Time = 11,
        DateTime = 12,
        Year = 13,
        NewDate = 14,
        Bit = 16,
        NewDecimal = 246,
        String = 254 // CHAR
    };

private:
    [[noreturn]] void fail();
    void end();

    st_mysql* mysql_ = nullptr;
    st_mysql_res* result_ = nullptr;
    QList<Column> columns_;
    char** row_ = nullptr;
    unsigned long* lengths_ = nullptr;
};

} // namespace kivu
