#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kivu {

// The private test server that ./test.sh starts (KIVU_TEST_DB_PORT, KIVU_TEST_DB_USER, KIVU_TEST_DB_PASSWORD).
struct TestServer {
    static QString host() { return "127.0.0.1"; }
    static int port();
    static QString user();
    static QString password();
    // The second server, which takes encrypted connections only (KIVU_TEST_TLS_PORT, 0 without it), the CA that
    // signed its certificate and a CA that did not.
    static int tlsPort();
    static QString tlsCa();
    static QString otherCa();
    // Runs an SQL script through the mariadb client; false (with the client's output in `error`) on failure.
    static bool runScript(const QString& database, const QByteArray& script, QString* error = nullptr);
    // Every database/<folder>/*.sql in name order, as one script.
    static QByteArray scriptsOf(const QString& folder);
    // Creates the database anew from database/schema/*.sql, then (when demo) database/demo/*.sql.
    // Runs one query through the mariadb client; its rows (tab-separated columns) into `rows`.
    static bool runQuery(const QString& sql, QStringList* rows, QString* error = nullptr);
    // Without KIVU_TEST_TEMPLATE_DB the demo scripts are loaded; with it, the template's rows are copied.
    static bool createDatabase(const QString& name, bool demo = true, QString* error = nullptr);
    static bool dropDatabase(const QString& name);
    // Empty when the variables above are set; otherwise what is missing. A test program refuses to run without
    // them rather than create and drop databases on whatever server listens on the default port.
    static QString missingEnvironment();
};

// A test suite with its own fresh bank database, a program folder with an INI file whose profile
// slot 01 points at it, the session values of a logged-in administrator, and the data module connected.
class DbSuite : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    static QString databaseName() { return dbName_; }
    static QString programFolder(); // ends in "/"
    // Re-creates the suite's database from the scripts (for tests that must start clean).
    static void resetDatabase();
    // Runs a statement directly on the data module's connection; fails the test on error.
    static void exec(const QString& sql);
    static QString scalar(const QString& sql);
    // Empties every report table and fills the demo week through `kivu-cli fill --all`; fails the test otherwise.
    static void fillDemoWeek();

protected:
    static QString dbName_;
    static std::unique_ptr<QTemporaryDir> folder_;
};

// Writes connection profile slot `slot` (1-based) of `iniFile` for the test server and database.
void WriteTestProfile(const QString& iniFile, int slot, const QString& name, const QString& database);

// Puts back what a test broke on purpose (a trigger, a renamed table, a redefined function) when it goes out of
// scope, however the test ends, so a failed assertion cannot leave the suite's database broken for the next test.
// A test that must mend at a given point holds it in a std::optional and resets it there.
class ScopedRepair {
public:
    explicit ScopedRepair(QStringList statements)
        : undo_([statements = std::move(statements)] {
              for (const QString& sql : statements)
                  DbSuite::exec(sql);
          }) {}
    // What is not a statement: a file renamed back, a restricted account dropped.
    explicit ScopedRepair(std::function<void()> undo) : undo_(std::move(undo)) {}
    ScopedRepair(const ScopedRepair&) = delete;
    ScopedRepair& operator=(const ScopedRepair&) = delete;
    ~ScopedRepair() { undo_(); }

private:
    std::function<void()> undo_;
};

} // namespace kivu
