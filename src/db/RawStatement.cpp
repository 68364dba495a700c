/*
 * Prepares one statement on the data module's connection and runs it repeatedly with the caller's
 * bytes bound in place as text. The constructor takes the client library's handle from the Qt
 * driver, prepares the statement and wires its binds; each execution then fills in pointers and
 * lengths. Execute sends one row of values, ExecuteArray many. The caller's buffers must stay
 * alive until the call returns.
 */
#include "db/RawStatement.h"

#include "db/Tdm_bpr1.h"

#include <QSqlDriver>
#include <QSqlError>

#include <mysql.h>

#include <vector>

namespace kivu {

// The binds hold addresses of elements in lengths and nulls, so those two vectors must keep their
// size after the constructor.
struct RawStatement::Impl {
    MYSQL* mysql = nullptr;
    MYSQL_STMT* stmt = nullptr;
    std::vector<MYSQL_BIND> binds;
    std::vector<unsigned long> lengths;
    std::vector<my_bool> nulls;
    // An array execution's pointers and lengths, column by column, kept from one execution to the next.
    std::vector<char*> arrayPointers;
    std::vector<unsigned long> arrayLengths;
    std::vector<MYSQL_BIND> arrayBinds;
};

namespace {
// An empty text still needs a buffer to point at.
char noText[1] = {0};
} // namespace

RawStatement::RawStatement(const QString& sql) : d_(std::make_unique<Impl>()), sql_(sql) {
    Tdm_bpr1& dm = dm_bpr1();
    // Once a guarded block loses its connection the server has rolled its transaction back; a
    // statement on the reopened connection would commit on its own.
    if (dm.guardBroken_)
        throw TransactionAborted("Koneksi ke database terputus, transaksi dibatalkan.", "2013");
    // Comes before the handle is read, since reopening can change it.
    dm.ensureOpen();
    const QVariant handle = dm.Connection().driver()->handle();
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "MYSQL*") != 0 && qstrcmp(handle.typeName(), "st_mysql*") != 0))
        throw DbError("Koneksi database tidak mendukung perintah berulang.", QString());
    d_->mysql = *static_cast<MYSQL* const*>(handle.constData());
    if (!d_->mysql)
        throw DbError("Belum terhubung ke database.", QString());
    d_->stmt = mysql_stmt_init(d_->mysql);
    if (!d_->stmt)
        throw DbError("Perintah database tidak dapat disiapkan (memori habis).", QString());
    const QByteArray text = sql.toUtf8();
    if (mysql_stmt_prepare(d_->stmt, text.constData(), text.size()) != 0)
        fail();
    const unsigned long count = mysql_stmt_param_count(d_->stmt);
    d_->binds.assign(count, MYSQL_BIND{});
    d_->lengths.assign(count, 0);
    d_->nulls.assign(count, 0);
    for (unsigned long i = 0; i < count; ++i) {
        MYSQL_BIND& b = d_->binds[i];
        b.buffer_type = MYSQL_TYPE_STRING;
        b.length = &d_->lengths[i];
        b.is_null = &d_->nulls[i];
    }
}

RawStatement::~RawStatement() {
    if (d_->stmt)
        mysql_stmt_close(d_->stmt);
}

int RawStatement::ParamCount() const {
    return int(d_->binds.size());
}

qint64 RawStatement::Execute(const QList<QByteArrayView>& values) {
    Tdm_bpr1& dm = dm_bpr1();
    if (dm.guardBroken_)
        throw TransactionAborted("Koneksi ke database terputus, transaksi dibatalkan.", "2013");
    if (values.size() != qsizetype(d_->binds.size()))
        throw DbError(QString("Jumlah nilai %1, perintah memerlukan %2.").arg(values.size()).arg(d_->binds.size()),
                      QString());
    for (size_t i = 0; i < d_->binds.size(); ++i) {
        const QByteArrayView v = values[qsizetype(i)];
        MYSQL_BIND& b = d_->binds[i];
        // Only a view with a null data pointer becomes NULL; an empty view that has a pointer is
        // sent as text of length 0.
        d_->nulls[i] = v.data() == nullptr;
        b.buffer = v.isEmpty() ? noText : const_cast<char*>(v.data());
        b.buffer_length = static_cast<unsigned long>(v.size());
        d_->lengths[i] = static_cast<unsigned long>(v.size());
    }
    if (mysql_stmt_bind_param(d_->stmt, d_->binds.data()) != 0 || mysql_stmt_execute(d_->stmt) != 0)
        fail();
    return qint64(mysql_stmt_affected_rows(d_->stmt));
}

// ExecuteArray does not check this itself, so callers ask first. The version is major * 10000 +
// minor * 100 + patch: 10.1.48 gives 100148 and is refused, 10.2.0 gives 100200 and passes.
bool RawStatement::ArraysSupported() const {
    // MariaDB 10.2 and later; MySQL servers know no array binding.
    return mariadb_connection(d_->mysql) && mysql_get_server_version(d_->mysql) >= 100200;
}

qint64 RawStatement::ExecuteArray(const QList<QByteArrayView>& values, int rows) {
    Tdm_bpr1& dm = dm_bpr1();
    if (dm.guardBroken_)
        throw TransactionAborted("Koneksi ke database terputus, transaksi dibatalkan.", "2013");
    const size_t params = d_->binds.size();
    if (values.size() != qsizetype(params) * rows)
        throw DbError(QString("Jumlah nilai %1, perintah memerlukan %2.").arg(values.size()).arg(params * rows),
                      QString());
    // Column-wise: per parameter, one pointer and one length per row.
    const size_t count = params * size_t(rows);
    // Grows only, so a shorter batch reuses the room. It must precede the taking of pointers
    // below, because a resize can move the storage.
    if (d_->arrayPointers.size() < count) {
        d_->arrayPointers.resize(count);
        d_->arrayLengths.resize(count);
    }
    std::vector<MYSQL_BIND>& binds = d_->arrayBinds;
    binds.assign(params, MYSQL_BIND{});
    for (size_t i = 0; i < params; ++i) {
        char** pointers = d_->arrayPointers.data() + i * size_t(rows);
        unsigned long* lengths = d_->arrayLengths.data() + i * size_t(rows);
        for (int r = 0; r < rows; ++r) {
            // Values come row by row but are stored parameter by parameter. With 2 parameters and
            // 3 rows, row 2 of parameter 0 is read from values[4] and lands in slot 2, while row 0
            // of parameter 1 is read from values[1] and lands in slot 3.
            const QByteArrayView v = values[qsizetype(r) * qsizetype(params) + qsizetype(i)];
            pointers[r] = v.isEmpty() ? noText : const_cast<char*>(v.data());
            lengths[r] = static_cast<unsigned long>(v.size());
        }
        binds[i].buffer_type = MYSQL_TYPE_STRING;
        binds[i].buffer = pointers;
        binds[i].length = lengths;
    }
    unsigned int size = unsigned(rows);
    const bool ran = mysql_stmt_attr_set(d_->stmt, STMT_ATTR_ARRAY_SIZE, &size) == 0 &&
                     mysql_stmt_bind_param(d_->stmt, binds.data()) == 0 && mysql_stmt_execute(d_->stmt) == 0;
    // Count and error are read before the array size is reset, so that this further call on the
    // statement cannot disturb them.
    const qint64 changed = ran ? qint64(mysql_stmt_affected_rows(d_->stmt)) : 0;
    const QSqlError error = ran ? QSqlError()
                                : QSqlError(QString(), QString::fromUtf8(mysql_stmt_error(d_->stmt)),
                                            QSqlError::StatementError, QString::number(mysql_stmt_errno(d_->stmt)));
    // Back to single executions, whatever happened: the arrays above end with this call.
    unsigned int none = 0;
    mysql_stmt_attr_set(d_->stmt, STMT_ATTR_ARRAY_SIZE, &none);
    if (!ran)
        dm.fail(error, sql_);
    return changed;
}

// The error is copied out first, as the module's fail may reopen the connection before it throws.
void RawStatement::fail() {
    const QSqlError error(QString(), QString::fromUtf8(mysql_stmt_error(d_->stmt)), QSqlError::StatementError,
                          QString::number(mysql_stmt_errno(d_->stmt)));
    dm_bpr1().fail(error, sql_);
}

} // namespace kivu
