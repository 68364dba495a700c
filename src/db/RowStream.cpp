/*
 * Runs one query unbuffered and steps through its rows. The constructor sends the query and copies
 * the column descriptions; Next then points row_ and lengths_ at the client library's current row,
 * so a value is valid only until the following call. Freeing the result makes later calls of Next
 * return false.
 */
#include "db/RowStream.h"

#include "db/Tdm_bpr1.h"

#include <QSqlDriver>
#include <QSqlError>

#include <mysql.h>

namespace kivu {

RowStream::RowStream(const QString& sql) {
    Tdm_bpr1& dm = dm_bpr1();
    dm.ensureOpen();
    const QVariant handle = dm.Connection().driver()->handle();
    // The driver names the handle by its typedef or by the struct behind it.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "MYSQL*") != 0 && qstrcmp(handle.typeName(), "st_mysql*") != 0))
        throw DbError("Koneksi database tidak mendukung pembacaan bertahap.", QString());
    mysql_ = *static_cast<MYSQL* const*>(handle.constData());
    if (!mysql_)
        throw DbError("Belum terhubung ke database.", QString());
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(mysql_, text.constData(), text.size()) != 0)
        fail();
    result_ = mysql_use_result(mysql_);
    if (!result_)
        fail();
    const unsigned int count = mysql_num_fields(result_);
    const MYSQL_FIELD* fields = mysql_fetch_fields(result_);
    for (unsigned int i = 0; i < count; ++i) {
        const MYSQL_FIELD& f = fields[i];
        // The flag alone is also set for text with a binary collation, so the binary character
        // set, 63, is required too.
        columns_.append(Column{QString::fromUtf8(f.name, f.name_length), int(f.type),
                               (f.flags & BINARY_FLAG) != 0 && f.charsetnr == 63, (f.flags & UNSIGNED_FLAG) != 0});
    }
}

RowStream::~RowStream() {
    end();
}

void RowStream::end() {
    if (result_)
        mysql_free_result(result_); // reads what the server still sends
    result_ = nullptr;
    row_ = nullptr;
}

bool RowStream::Next() {
    if (!result_)
        return false;
    row_ = mysql_fetch_row(result_);
    if (row_) {
        lengths_ = mysql_fetch_lengths(result_);
        return true;
    }
    // A null row means either the end or a broken read; only the error number tells them apart.
    if (mysql_errno(mysql_) != 0)
        fail();
    end();
    return false;
}

void RowStream::fail() {
    const QSqlError error(QString(), QString::fromUtf8(mysql_error(mysql_)), QSqlError::StatementError,
                          QString::number(mysql_errno(mysql_)));
    // Runs after the error is copied and before the module's fail, which may close the connection
    // this result still reads from.
    end();
    dm_bpr1().fail(error, QString());
}

} // namespace kivu
