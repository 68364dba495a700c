/*
 * Runs the shared data module behind dm_bpr1() against a live test database and checks what
 * callers see as well as what it leaves in tables and log files. A typical test prepares rows or
 * profile entries, calls the module, then reads the outcome back with scalar() or from the logs.
 * The module, the Session globals, the parameter table and the profile file are shared between
 * tests. Those that connect through slot 02 therefore set SessionProfileIndex back to 0 and
 * reconnect, and Connect() is followed by SetDatabase() to choose the schema.
 */
#include "ScriptedPrompter.h"
#include "ServerTools.h"
#include "TestDatabase.h"
#include "core/Cipher.h"
#include "core/Ini.h"
#include "core/Machine.h"
#include "core/Session.h"
#include "db/Tdm_bpr1.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace kivu;

namespace {

// Counts CRLF terminators, so a last line without one is not counted. A file that cannot be opened
// gives 0, the same as an empty one, which lets a test treat "never written" as "no lines".
int lineCount(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return int(f.readAll().count("\r\n"));
}

class DataModule : public DbSuite {
protected:
    void SetUp() override {
        // The tests expect exact line counts, so both logs must be gone before each one. A failed
        // remove is ignored because the file may not exist yet.
        QFile::remove(Tdm_bpr1::DriverLogPath());
        QFile::remove(Tdm_bpr1::ConnectionLogPath());
    }
};

} // namespace

// ExecSql reports a failure through its return value, one vant_logbin row, one driver log line and
// LastExecError(), but shows no message. ExecSqlRaise turns the same failing statement into a
// DbError.
TEST_F(DataModule, ExecSqlFailureLogsAndReturnsFalseWithoutMessage) {
    ScriptedPrompter prompter;
    // The fixture does not empty vant_logbin, so the new row is checked as a difference from this
    // count.
    const int before = scalar("SELECT COUNT(*) FROM vant_logbin").toInt();
    const QString bad = "UPDATE " + Tdm_bpr1::Table("no_such_table") + " SET x = ?";
    EXPECT_FALSE(dm_bpr1().ExecSql(bad, {1}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM vant_logbin").toInt(), before + 1);
    const QString source = scalar("SELECT source_bin FROM vant_logbin ORDER BY waktu DESC, source_bin LIMIT 1");
    EXPECT_TRUE(source.startsWith(bad)) << source.toStdString();
    EXPECT_FALSE(source.startsWith("#")) << "the user tag is not part of the logged statement";
    EXPECT_TRUE(scalar("SELECT error_msg FROM vant_logbin WHERE source_bin LIKE '%no_such_table%' LIMIT 1")
                    .contains("no_such_table"));
    EXPECT_EQ(lineCount(Tdm_bpr1::DriverLogPath()), 1);
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_TRUE(dm_bpr1().LastExecError().contains("no_such_table")) << "the reason stays readable for the caller";
    // Setting a value to itself changes no data, yet it still counts as success: the result says
    // whether the statement ran, not whether a row changed.
    EXPECT_TRUE(dm_bpr1().ExecSql("UPDATE " + Tdm_bpr1::Table("parameter") + " SET `value` = `value` WHERE id = ?",
                                  {"nothing"}));
    EXPECT_THROW(dm_bpr1().ExecSqlRaise(bad, {1}), DbError);
}

TEST_F(DataModule, DriverLogLineCarriesSecondsNotMinutesTwice) {
    dm_bpr1().ExecSql("SELECT * FROM " + Tdm_bpr1::Table("no_such_table"));
    QFile f(Tdm_bpr1::DriverLogPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The trim removes the CRLF, without which the $ in the pattern would not match right after
    // the seconds.
    const QString line = QString::fromLatin1(f.readAll()).trimmed();
    EXPECT_TRUE(QRegularExpression(R"(\d\d [A-Za-z]+ \d{4} \d\d:\d\d:\d\d$)").match(line).hasMatch())
        << line.toStdString();
}

// Reading a missing parameter returns the given default and also stores it, so later readers get
// the stored value whatever default they pass. Here "2" is stored first and the later "9" has no
// effect.
TEST_F(DataModule, ReadParameterCreatesItsDefaultAndWriteParameterUpserts) {
    // Without this delete a row left by another test would be read, and the creation of the
    // default would not be exercised.
    exec("DELETE FROM parameter WHERE id = 'MAX_LIMIT_PC'");
    EXPECT_EQ(dm_bpr1().ReadParameter("MAX_LIMIT_PC", "2"), "2");
    EXPECT_EQ(scalar("SELECT `value` FROM parameter WHERE id = 'MAX_LIMIT_PC'"), "2");
    EXPECT_EQ(dm_bpr1().ReadParameter("MAX_LIMIT_PC", "9"), "2") << "the first reader decides the default";
    EXPECT_TRUE(dm_bpr1().WriteParameter("MAX_LIMIT_PC", "3"));
    // A count of 1 shows that the write changed the existing row instead of adding a second one.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM parameter WHERE id = 'MAX_LIMIT_PC'"), "1");
    // The Sys variant finds the value written by WriteParameter, so both pairs of methods work on
    // the same row.
    EXPECT_EQ(dm_bpr1().ReadSysParameter("SYS", "MAX_LIMIT_PC", "x"), "3");
    // A value with quotes travels bound, unchanged.
    EXPECT_TRUE(dm_bpr1().WriteSysParameter("SYS", "QUOTED", "it's \"x\"; --"));
    EXPECT_EQ(dm_bpr1().ReadParameter("QUOTED", ""), "it's \"x\"; --");
}

// QueryScalar returns text. No row and a NULL value both come back as "", so a caller cannot tell
// them apart, and a date comes back month first: 5 March 2024 is 03/05/2024.
TEST_F(DataModule, QueryScalarTextForms) {
    EXPECT_EQ(
        dm_bpr1().QueryScalar("SELECT `value` FROM " + Tdm_bpr1::Table("parameter") + " WHERE id = ?", {"no such id"}),
        "");
    EXPECT_EQ(dm_bpr1().QueryScalar("SELECT CAST(? AS DATE)", {"2024-03-05"}), "03/05/2024");
    EXPECT_EQ(dm_bpr1().QueryScalar("SELECT NULL"), "");
    EXPECT_EQ(dm_bpr1().QueryScalar("SELECT 12.5"), "12.5");
    // This value has 19 significant digits, more than a double can hold. HighPrecision makes Qt
    // hand the decimal over as text, so the final .10 survives.
    QSqlQuery exact = dm_bpr1().Query("SELECT CAST(? AS DECIMAL(20,2))", {"12345678901234567.10"}, QSql::HighPrecision);
    ASSERT_TRUE(exact.next());
    EXPECT_EQ(exact.value(0).toString(), "12345678901234567.10");
}

// A date is a holiday if it is listed in hari_libur, or if it falls on a Saturday or Sunday whose
// parameter is exactly "TIDAK". The listing wins over "YA": Saturday 2030-01-05 is a holiday
// although Saturdays are worked, while the unlisted 2030-01-12 is not.
TEST_F(DataModule, IsHolidayWeekendAndTableRules) {
    // 2030-01-09 is deleted but not inserted again, because the last case needs a weekday that is
    // surely not listed.
    exec("DELETE FROM hari_libur WHERE tgl IN ('2030-01-05', '2030-01-08', '2030-01-09')");
    exec("INSERT INTO hari_libur (tgl, keterangan) VALUES ('2030-01-05', 'Libur Sabtu'), ('2030-01-08', 'Libur')");
    struct Case {
        const char* saturday;
        const char* sunday;
        QDate date;
        bool holiday;
    } cases[] = {
        {"TIDAK", "YA", QDate(2030, 1, 12), true},  // Saturday, not worked
        {"YA", "YA", QDate(2030, 1, 12), false},    // Saturday worked, not listed
        {"YA", "YA", QDate(2030, 1, 5), true},      // Saturday worked but listed
        {"tidak", "YA", QDate(2030, 1, 12), false}, // the comparison is exact
        {"YA", "TIDAK", QDate(2030, 1, 13), true},  // Sunday, not worked
        {"YA", "YA", QDate(2030, 1, 13), false},    {"YA", "YA", QDate(2030, 1, 8), true}, // Tuesday in the table
        {"YA", "YA", QDate(2030, 1, 9), false},
    };
    for (const Case& c : cases) {
        // IsHoliday takes only the date and has to see the parameters as they are now. Values
        // remembered from an earlier case would give wrong answers here.
        dm_bpr1().WriteParameter("SYS_TRANSAKSI_SABTU", c.saturday);
        dm_bpr1().WriteParameter("SYS_TRANSAKSI_MINGGU", c.sunday);
        EXPECT_EQ(dm_bpr1().IsHoliday(c.date), c.holiday)
            << c.date.toString().toStdString() << " " << c.saturday << "/" << c.sunday;
    }
}

// The text is read as dd/MM/yyyy at fixed positions, and the argument is the suffix of the
// parameter id. "5/9/2024" fails because its missing zeros shift the positions; "31/02/2024" has
// the right shape but is no real date.
TEST_F(DataModule, ClosingDatesParseByPosition) {
    dm_bpr1().WriteParameter("SYS_TANGGAL_TUTUP_TRANSAKSI99", "15/12/2026");
    EXPECT_EQ(dm_bpr1().ClosingDate("99"), QDate(2026, 12, 15));
    dm_bpr1().WriteParameter("SYS_TANGGAL_TUTUP_TRANSAKSI_BULANAN99", "30/11/2026");
    EXPECT_EQ(dm_bpr1().MonthlyClosingDate("99"), QDate(2026, 11, 30));
    dm_bpr1().WriteParameter("SYS_TANGGAL_TUTUP_TRANSAKSI98", "5/9/2024");
    EXPECT_THROW(dm_bpr1().ClosingDate("98"), ConversionError);
    dm_bpr1().WriteParameter("SYS_TANGGAL_TUTUP_TRANSAKSI98", "31/02/2024");
    EXPECT_THROW(dm_bpr1().ClosingDate("98"), ConversionError);
    exec("DELETE FROM parameter WHERE id = 'SYS_TANGGAL_TUTUP_TRANSAKSI97'");
    // A missing closing date falls back to 30 September 2013, and the next check shows that this
    // default is stored as well.
    EXPECT_EQ(dm_bpr1().ClosingDate("97"), QDate(2013, 9, 30));
    EXPECT_EQ(scalar("SELECT `value` FROM parameter WHERE id = 'SYS_TANGGAL_TUTUP_TRANSAKSI97'"), "30/09/2013");
}

// RegisterInstance returns true when the limit is already reached, and false when the instance was
// registered. Reading the result as "success" would turn the check around.
TEST_F(DataModule, InstanceLimitCountsTodaysRowsOfThisWorkstation) {
    exec("DELETE FROM daftar_dblock");
    dm_bpr1().WriteParameter("MAX_LIMIT_PC", "2");
    SessionDate = DayZero(); // still day zero at a first login attempt: must not matter
    SessionUserId = "";      // nor is the user known yet
    EXPECT_FALSE(dm_bpr1().RegisterInstance("LOGIN_KIVU_ADMIN"));
    EXPECT_FALSE(dm_bpr1().RegisterInstance("LOGIN_KIVU_ADMIN"));
    EXPECT_TRUE(dm_bpr1().RegisterInstance("LOGIN_KIVU_ADMIN")) << "third instance is over the limit";
    // Two rows after three calls: the refused call adds none. An empty SessionUserId is stored as
    // NULL.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM daftar_dblock WHERE user_id IS NULL"), "2");
    SessionUserId = "1";
    EXPECT_FALSE(dm_bpr1().RegisterInstance("LOGIN_KIVU_OPERATOR")) << "the limit is per key";

    // Yesterday's forgotten rows do not count against today.
    exec("UPDATE daftar_dblock SET waktu = waktu - INTERVAL 1 DAY WHERE key_name = 'LOGIN_KIVU_ADMIN'");
    // Both earlier rows now belong to yesterday, so today's count for this key is 0 and the call
    // is accepted. The table then holds four rows: two old, one new and one for the operator key.
    EXPECT_FALSE(dm_bpr1().RegisterInstance("LOGIN_KIVU_ADMIN"));

    EXPECT_TRUE(dm_bpr1().UnregisterInstance("LOGIN_KIVU_OPERATOR"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM daftar_dblock WHERE key_name = 'LOGIN_KIVU_OPERATOR'"), "0");
    // Unregistering a key without rows still succeeds and removes nothing, so the count stays at 3
    // after the operator row has gone.
    EXPECT_TRUE(dm_bpr1().UnregisterInstance("LOGIN_KIVU_NOBODY"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM daftar_dblock"), "3") << "one row per call";
    EXPECT_TRUE(dm_bpr1().UnregisterInstance("LOGIN_KIVU_ADMIN"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM daftar_dblock"), "2");

    exec("DELETE FROM daftar_dblock");
    dm_bpr1().WriteParameter("MAX_LIMIT_PC", "");
    EXPECT_FALSE(dm_bpr1().RegisterInstance("LOGIN_KIVU_ADMIN"));
    EXPECT_TRUE(dm_bpr1().RegisterInstance("LOGIN_KIVU_ADMIN")) << "a blank limit means one";
    // The limit lives in the parameter table and the fixture does not reset it, so the blank value
    // must not be left for later tests.
    dm_bpr1().WriteParameter("MAX_LIMIT_PC", "2");
}

// With true, WriteUserLog adds a row, and a note of blanks only is stored as NULL. With false, it
// removes the user's rows for that form whatever their note: of three rows, both for fr_Test go
// and the one for fr_Other stays.
TEST_F(DataModule, UserLogAndAdministrator) {
    SessionUser = "operator";
    exec("DELETE FROM user_log WHERE `user` = 'operator'");
    EXPECT_TRUE(dm_bpr1().WriteUserLog("fr_Test", true, "  "));
    EXPECT_TRUE(dm_bpr1().WriteUserLog("fr_Test", true, "catatan"));
    EXPECT_TRUE(dm_bpr1().WriteUserLog("fr_Other", true, "lain"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM user_log WHERE `user` = 'operator' AND ket IS NULL"), "1");
    EXPECT_EQ(scalar("SELECT AppVer FROM user_log WHERE ket = 'catatan'").toStdString(), AppVersion().toStdString());
    EXPECT_TRUE(dm_bpr1().WriteUserLog("fr_Test", false, ""));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM user_log WHERE `user` = 'operator'"), "1");
    SessionUser = "admin";
    EXPECT_TRUE(dm_bpr1().IsAdminUser("admin"));
    EXPECT_FALSE(dm_bpr1().IsAdminUser("operator"));
    // The quotes must remain part of the name. Pasted into the SQL text, they would end the
    // literal and add a condition that is true.
    EXPECT_FALSE(dm_bpr1().IsAdminUser("nobody' OR '1'='1"));
}

// Lookups accept a bare table name or one with its schema. A missing row gives "" for text and
// DayZero() for a date, so neither case raises an error.
TEST_F(DataModule, LookupsAndIdentifiers) {
    EXPECT_EQ(dm_bpr1().LookupValue(databaseName() + ".parameter", "id", "KIVU_KODE_SEKTOR_LJK", "value"), "01020101");
    EXPECT_EQ(dm_bpr1().LookupValue("parameter", "id", "no such", "value"), "");
    EXPECT_EQ(dm_bpr1().LookupDate("sistem", "jenis", "TGL_KIVU", "tanggal"), QDate(2026, 12, 4));
    EXPECT_EQ(dm_bpr1().LookupDate("sistem", "jenis", "NO_SUCH_ROW", "tanggal"), DayZero());
    // Identifiers cannot be bound as parameters, so a name with other characters is rejected by a
    // KivuError. A backtick in a name would end its quoting.
    EXPECT_THROW(dm_bpr1().LookupValue("parameter; DROP TABLE x", "id", "a", "value"), KivuError);
    EXPECT_THROW(Tdm_bpr1::Table("kivu_cr006`"), KivuError);
    EXPECT_EQ(Tdm_bpr1::Ident("kivu_cr006"), "`kivu_cr006`");
}

// The statement that meets the lost connection fails even though the module reopens it, since
// running it again could repeat work or rely on lost session state. The caller decides whether to
// retry.
TEST_F(DataModule, LostConnectionIsLoggedReopenedAndReported) {
    // A user variable lives only as long as its session, so reading it back empty later proves
    // that the session is a new one.
    exec("SET @marker = 1");
    const QString id = DataModuleConnectionId();
    KillDataModuleConnection();
    EXPECT_THROW(dm_bpr1().QueryScalar("SELECT 1"), DbError);
    EXPECT_EQ(lineCount(Tdm_bpr1::ConnectionLogPath()), 1);
    QFile f(Tdm_bpr1::ConnectionLogPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("Connection Lost"));
    // Reopened once: the next operation works, and it is a new session (nothing re-ran silently).
    EXPECT_EQ(dm_bpr1().QueryScalar("SELECT 1"), "1");
    EXPECT_NE(dm_bpr1().QueryScalar("SELECT CONNECTION_ID()"), id);
    EXPECT_EQ(dm_bpr1().QueryScalar("SELECT @marker"), "");
    EXPECT_EQ(dm_bpr1().ReadParameter("KIVU_KODE_SEKTOR_LJK", "x"), "01020101") << "schema chosen again";
}

// Port errors and unreadable credentials are raised before any connection is tried, while a wrong
// password is refused by the server and adds a driver log line.
TEST_F(DataModule, ConnectUsesTheProfileAndReportsFailures) {
    SessionProfileIndex = 1; // slot 02
    WriteTestProfile(IniFilePath, 2, "Wrong port", databaseName());
    IniWriteString(IniFilePath, "KONEKSI_02", "Port", "33x");
    EXPECT_THROW(dm_bpr1().Connect(), ConversionError);
    // These values lie just outside the valid range of 1 to 65535, plus a negative one.
    for (const char* port : {"0", "65536", "-1"}) {
        IniWriteString(IniFilePath, "KONEKSI_02", "Port", port);
        EXPECT_THROW(dm_bpr1().Connect(), ConversionError) << port;
    }
    WriteTestProfile(IniFilePath, 2, "Wrong password", databaseName());
    IniWriteString(IniFilePath, "KONEKSI_02", "Password", EncryptText("definitely wrong"));
    EXPECT_THROW(dm_bpr1().Connect(), DbError);
    // Exactly one line after five failed calls: the four port errors wrote nothing, only the
    // refused login did.
    EXPECT_EQ(lineCount(Tdm_bpr1::DriverLogPath()), 1);
    // Credentials that cannot be deciphered are never replaced by an empty account: the profile must be
    // entered again.
    const QString foreign = [] {
        const QString mine = CipherPassPhrase();
        // The pass phrase is shared by the whole program, so it is changed only for this one
        // encryption and put back before the text is used.
        SetCipherPassPhrase("another key");
        const QString text = EncryptText(TestServer::user());
        SetCipherPassPhrase(mine);
        return text;
    }();
    for (const QString& user : {foreign, QString("0123456789ABCDEF0123456789ABCDEF0123456789"), QString("zz")}) {
        WriteTestProfile(IniFilePath, 2, "Foreign key", databaseName());
        IniWriteString(IniFilePath, "KONEKSI_02", "UserName", user);
        try {
            dm_bpr1().Connect();
            ADD_FAILURE() << "connected with " << user.toStdString();
        } catch (const CredentialsError& e) {
            // Only CredentialsError is caught. Another exception type would leave the test body
            // and be reported as a failure.
            EXPECT_EQ(e.message(), "Maaf, user dan password database profil KONEKSI_02 tidak dapat dibaca (disimpan "
                                   "dengan kunci lain?).\r\nMasukkan kembali user dan password database profil ini.");
        }
    }
    EXPECT_EQ(lineCount(Tdm_bpr1::DriverLogPath()), 1) << "no connection was tried";
    EXPECT_FALSE(dm_bpr1().IsConnected());
    // Later tests use the same module, so it has to end up connected through the first profile
    // with the test schema chosen.
    SessionProfileIndex = 0;
    dm_bpr1().Connect();
    dm_bpr1().SetDatabase(databaseName());
    EXPECT_TRUE(dm_bpr1().IsConnected());
}

TEST_F(DataModule, EveryImportViewHasRowsForTheDemoPeriod) {
    // The views take their period from these user variables. They belong to one session, so the
    // counts below must run on the session that set them.
    exec("SET @pv_tgl_awal = '2026-12-05', @pv_tgl_akhir = '2026-12-11', @pv_tgl = '2026-12-11'");
    for (const char* view : {"view_imp_cr006", "view_imp_cr007", "view_imp_cr008", "view_imp_cr009", "view_imp_lq003",
                             "view_imp_lq004", "view_imp_lq005", "view_imp_op001", "view_imp_op002"})
        EXPECT_GT(scalar(QString("SELECT COUNT(*) FROM %1").arg(view)).toInt(), 0) << view;
    // The rows follow the period: a period without activity yields none.
    exec("SET @pv_tgl_awal = '2001-01-01', @pv_tgl_akhir = '2001-01-07', @pv_tgl = '2001-01-07'");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM view_imp_cr006"), "0");
}

// The code is compared as text, and an empty one does not count as a loss. Answering true for an
// ordinary SQL error would make a live session look gone.
TEST(ConnectionLost, CodesThatMeanTheConnectionIsGone) {
    const QList<QPair<QString, bool>> cases{{"2006", true},  {"2013", true},  {"2055", true}, {"4031", true},
                                            {"1064", false}, {"1146", false}, {"", false},    {"1045", false}};
    for (const auto& [code, lost] : cases)
        EXPECT_EQ(Tdm_bpr1::IsConnectionLost(code), lost) << code.toStdString();
}

namespace {

// The split leaves an empty part after the final CRLF; skipping empty parts makes the size equal
// to the number of lines with text. A file that cannot be opened gives an empty list.
QStringList lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
}

} // namespace

// A reopen that fails is tried again by the next statement; every failure carries its reason, on screen and in
// the log files, and the connection comes back once the server lets it.
TEST_F(DataModule, ReopenIsTriedAgainUntilItSucceeds) {
    // The profile's own database is the one the connection opens with: while it is missing, no reopen works.
    const QString scratch = databaseName() + "_reopen";
    ASSERT_TRUE(TestServer::runScript({}, "CREATE DATABASE IF NOT EXISTS `" + scratch.toLatin1() + "`;"));
    WriteTestProfile(IniFilePath, 2, "Reopen", scratch);
    SessionProfileIndex = 1;
    dm_bpr1().Connect();
    // From here the two names differ: a reopen needs the scratch database from the profile, while
    // the statements need the schema chosen here. Dropping the first blocks reopening without
    // touching the data.
    dm_bpr1().SetDatabase(databaseName());
    // The reopen must use the profile the connection was opened with, not the one selected now.
    // With slot 01 it would succeed, and the expected errors would not appear.
    SessionProfileIndex = 0;
    ASSERT_EQ(dm_bpr1().QueryScalar("SELECT 1"), "1");

    KillDataModuleConnection();
    ASSERT_TRUE(TestServer::runScript({}, "DROP DATABASE `" + scratch.toLatin1() + "`;"));
    QStringList errors;
    for (int i = 0; i < 3; ++i) {
        try {
            dm_bpr1().QueryScalar("SELECT 1");
            ADD_FAILURE() << "statement " << i << " ran without a connection";
        } catch (const DbError& e) {
            errors << e.message();
        }
    }
    ASSERT_EQ(errors.size(), 3);
    for (const QString& e : errors)
        EXPECT_FALSE(e.trimmed().isEmpty());
    // The first error reports the loss itself, so the fixed text is expected from the second on,
    // when the connection is already known to be down.
    EXPECT_TRUE(errors[1].startsWith("Koneksi ke database terputus dan belum dapat dibuka kembali.\r\n"))
        << errors[1].toStdString();
    EXPECT_TRUE(errors[1].contains(scratch)) << "the server's reason: " << errors[1].toStdString();

    ASSERT_TRUE(TestServer::runScript({}, "CREATE DATABASE `" + scratch.toLatin1() + "`;"));
    // This statement succeeds at once, unlike the first one after a fresh loss: the loss has
    // already been reported, so a reopen before the statement hides nothing.
    EXPECT_EQ(dm_bpr1().QueryScalar("SELECT 1"), "1");
    EXPECT_EQ(dm_bpr1().ReadParameter("KIVU_KODE_SEKTOR_LJK", "x"), "01020101") << "the session's schema again";

    // One "Connection Lost" line for the one loss; every driver line says what went wrong before its time stamp.
    EXPECT_EQ(lines(Tdm_bpr1::ConnectionLogPath()).size(), 1);
    const QStringList driver = lines(Tdm_bpr1::DriverLogPath());
    EXPECT_GE(driver.size(), 3);
    // The pattern matches a line made up of nothing but a time stamp, which is what an error with
    // empty text would leave.
    for (const QString& line : driver)
        EXPECT_FALSE(QRegularExpression(R"(^\s*\d\d [A-Za-z]+ \d{4} \d\d:\d\d:\d\d$)").match(line).hasMatch())
            << "a line without its reason: " << line.toStdString();

    TestServer::dropDatabase(scratch);
    // SessionProfileIndex is already 0, so this moves the module off the profile whose database
    // has just been dropped.
    dm_bpr1().Connect();
    dm_bpr1().SetDatabase(databaseName());
}

// A statement before any connection says so instead of failing without a word.
TEST(DataModuleClosed, StatementWithoutConnectionNamesTheReason) {
    // Earlier tests may have left an open connection; after Destroy() the next dm_bpr1() call
    // gives a module that has none.
    Tdm_bpr1::Destroy();
    try {
        dm_bpr1().QueryScalar("SELECT 1");
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), "Belum terhubung ke database.");
    }
    // Drops the unconnected module as well, so that no later test picks it up.
    Tdm_bpr1::Destroy();
}

// Protocol compression costs time on both ends for a server on this machine: off there, on for a server
// elsewhere; a profile's Compression key ("Y"/"N") decides first.
TEST(Compression, OffForThisMachineOnElsewhereUnlessTheProfileSays) {
    struct Case {
        const char* host;
        const char* setting;
        bool on;
    };
    // An empty host, a socket path, a loopback address and localhost in any letter case count as
    // this machine. The setting is trimmed and its case ignored, so " n " turns compression off
    // for 10.0.0.5. "ya" and "TIDAK" are expected to give the same result as the host's default.
    const QList<Case> cases{{"127.0.0.1", "", false},
                            {"127.0.1.1", "", false},
                            {"localhost", "", false},
                            {"LocalHost", "", false},
                            {"", "", false},
                            {"::1", "", false},
                            {"/run/mysqld/mysqld.sock", "", false},
                            {"10.0.0.5", "", true},
                            {"db.bpr.local", "", true},
                            {"10.0.0.5", "N", false},
                            {"10.0.0.5", " n ", false},
                            {"127.0.0.1", "Y", true},
                            {"localhost", "y", true},
                            {"10.0.0.5", "ya", true},
                            {"127.0.0.1", "TIDAK", false}};
    for (const Case& c : cases)
        EXPECT_EQ(Tdm_bpr1::UseCompression(c.host, c.setting), c.on) << c.host << " [" << c.setting << "]";
}

// The profile's key reaches the connection the program opens (the test server is on this machine).
TEST_F(DataModule, ProfileCompressionKeyReachesTheConnection) {
    SessionProfileIndex = 1; // slot 02
    for (const auto& [setting, status] : QList<QPair<QString, QString>>{{"", "OFF"}, {"Y", "ON"}, {"N", "OFF"}}) {
        WriteTestProfile(IniFilePath, 2, "Kompresi", databaseName());
        if (!setting.isEmpty())
            IniWriteString(IniFilePath, "KONEKSI_02", "Compression", setting);
        // Compression is agreed while connecting, so each setting needs a new connection before
        // the server's status can show it.
        dm_bpr1().Connect();
        QSqlQuery q = dm_bpr1().Query("SHOW SESSION STATUS LIKE 'Compression'");
        ASSERT_TRUE(q.next());
        // SHOW STATUS returns the variable's name in column 0 and its value in column 1.
        EXPECT_EQ(q.value(1).toString(), status) << setting.toStdString();
    }
    // Puts the shared module back on the first profile, so later tests do not run with the last
    // setting tried here.
    SessionProfileIndex = 0;
    dm_bpr1().Connect();
    dm_bpr1().SetDatabase(databaseName());
}
