#include "db/LocalInfile.h"

#include "db/Tdm_bpr1.h"

#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlError>

#include <errmsg.h>
#include <mysql.h>

#include <cstring>
#include <exception>

namespace kivu {

namespace {

// The one request the running load waits for. The program has one connection that loads, and a load runs to its
// end before the next statement.
struct Armed {
    QByteArray name; // empty: nothing is armed
    const std::function<qsizetype(char*, qsizetype)>* feed = nullptr;
    bool asked = false;
    std::exception_ptr error;
};
Armed armed;

MYSQL* nativeHandle(QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "MYSQL*") != 0 && qstrcmp(handle.typeName(), "st_mysql*") != 0))
        return nullptr;
    return *static_cast<MYSQL* const*>(handle.constData());
}

int infileInit(void** state, const char* name, void*) {
    *state = nullptr;
    // Once, for the name this program sent, while its statement runs.
    if (armed.name.isEmpty() || armed.asked || !name || armed.name != name)
        return 1;
    armed.asked = true;
    *state = &armed;
    return 0;
}

int infileRead(void* state, char* buffer, unsigned int size) {
    auto* a = static_cast<Armed*>(state);
    if (!a || !a->feed)
        return -1;
    try {
        return int((*a->feed)(buffer, qsizetype(size)));
    } catch (...) {
        // No exception may cross the client library; it is raised after the statement.
        a->error = std::current_exception();
        return -1;
    }
}

void infileEnd(void*) {}

int infileError(void* state, char* message, unsigned int size) {
    const char* text = state ? "Data untuk LOAD DATA tidak dapat dibaca."
                             : "Permintaan file dari server ditolak: program tidak mengirim file ini.";
    qstrncpy(message, text, size);
    return state ? CR_FILE_READ : CR_UNKNOWN_ERROR;
}

void install(MYSQL* mysql) {
    mysql_set_local_infile_handler(mysql, infileInit, infileRead, infileEnd, infileError, nullptr);
}

} // namespace

void LocalInfile::Guard(QSqlDatabase& db) {
    if (MYSQL* mysql = nativeHandle(db))
        install(mysql);
}

QString LocalInfile::Unavailable() {
    Tdm_bpr1& dm = dm_bpr1();
    dm.ensureOpen();
    MYSQL* mysql = nativeHandle(dm.Connection());
    if (!mysql)
        return "koneksi tanpa pustaka klien MariaDB";
    if (!(mysql->options.client_flag & CLIENT_LOCAL_FILES))
        return "pustaka klien tidak mengizinkan LOAD DATA LOCAL";
    if (dm.QueryScalar("SELECT @@local_infile").trimmed() != "1")
        return "server: local_infile OFF";
    // A Galera node with this switch commits every 10 000 rows of a load: all or nothing would not hold.
    QSqlQuery q = dm.Query("SHOW VARIABLES LIKE 'wsrep_load_data_splitting'");
    if (q.next() && q.value(1).toString().trimmed().compare("OFF", Qt::CaseInsensitive) != 0)
        return "server: wsrep_load_data_splitting " + q.value(1).toString();
    return {};
}

LocalInfile::Outcome LocalInfile::Run(const QString& rest, const std::function<qsizetype(char*, qsizetype)>& feed,
                                      bool& asked) {
    asked = false;
    Tdm_bpr1& dm = dm_bpr1();
    if (dm.guardBroken_)
        throw TransactionAborted("Koneksi ke database terputus, transaksi dibatalkan.", "2013");
    dm.ensureOpen();
    MYSQL* mysql = nativeHandle(dm.Connection());
    if (!mysql)
        throw DbError("Koneksi database tidak mendukung LOAD DATA LOCAL.", QString());
    install(mysql); // a connection opened elsewhere is guarded too

    // A name no file of the machine has, new for every statement.
    const QByteArray name = "kivu-muat-" + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    // The statement must start with LOAD: the client library may accept a request only after such a statement.
    const QByteArray sql = "LOAD DATA LOCAL INFILE '" + name + "' " + rest.toUtf8();
    armed = Armed{name, &feed, false, {}};
    const int rc = mysql_real_query(mysql, sql.constData(), static_cast<unsigned long>(sql.size()));
    const Armed done = std::exchange(armed, Armed{});
    asked = done.asked;
    if (done.error)
        std::rethrow_exception(done.error);
    if (rc != 0) {
        const QSqlError error(QString(), QString::fromUtf8(mysql_error(mysql)), QSqlError::StatementError,
                              QString::number(mysql_errno(mysql)));
        dm.fail(error, QString::fromUtf8(sql));
    }
    Outcome o;
    o.rows = qint64(mysql_affected_rows(mysql));
    o.warnings = mysql_warning_count(mysql);
    return o;
}

} // namespace kivu
