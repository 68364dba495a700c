/*
 * Runs kivu-cli check and kivu-cli export against a filled demo week and compares the exit status,
 * both output streams and the files written. The week is filled once for the whole suite, so the
 * tests share its rows: a test spoils some of them or adds a bad one, runs the command and relies
 * on the rows being put right before the next test. The tear-down undoes changes to saldo_akhir
 * and the two made-up offices in kivu_op001; a test that spoils anything else has to restore it
 * itself.
 */
#include "KivuCli.h"
#include "ReportTables.h"
#include "TestDatabase.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using namespace kivu;

// kivu-cli check: the week's review for a scheduler; export --strict refuses what the regulator would refuse.
namespace {

// The login options go after the caller's arguments, so args has to begin with the command's name.
CliRun kivuCli(const QStringList& args) {
    return RunKivuCli(args + AdminLogin());
}

class CheckCommand : public DbSuite {
protected:
    // The order matters: the tables are emptied so that they hold nothing but the fill's rows, and
    // the date is set before the fill, which imports for the period that follows from it. The date
    // 2026-12-04 gives the period 05/12/2026 to 11/12/2026 that the expected messages name.
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        for (const QString& t : ReportTables())
            exec("DELETE FROM " + t);
        exec("UPDATE sistem SET tanggal = '2026-12-04' WHERE jenis = 'TGL_KIVU'");
        const CliRun fill = kivuCli({"fill", "--all", "--yes"});
        ASSERT_EQ(fill.exitCode, 0) << fill.err.toStdString();
    }
    // Recomputing every closing balance undoes a "+ 1" because the filled rows all satisfy opening
    // + debit - credit. GoogleTest calls this after a failed assertion too, so one failing test
    // does not spoil the next.
    void TearDown() override {
        exec("DELETE FROM kivu_op001 WHERE sandi_kantor IN ('ZZZ', 'Z\t\n')");
        exec("UPDATE kivu_op001 SET saldo_akhir = saldo_awal + debet - kredit");
    }
    // An OP001-A day of an office the reference table does not know, after the period, closing at 0.
    static void addFaultyDay() { exec("INSERT INTO kivu_op001 VALUES ('D', 'ZZZ', '2026-12-14', 100, 20, 30, 0)"); }
};

TEST_F(CheckCommand, TheCleanDemoWeekHasNoFinding) {
    const CliRun r = kivuCli({"check"});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(r.out, "");
}

// Exit statuses a scheduler can tell apart: 0 nothing, 3 only figures to look at, 4 what OJK would refuse.
TEST_F(CheckCommand, ExitStatusFollowsTheWorstSeverityFound) {
    // One closing balance is now 1 off its own opening, debit and credit, which is a figure to
    // look at but no refusal.
    exec("UPDATE kivu_op001 SET saldo_akhir = saldo_akhir + 1 WHERE tanggal = '2026-12-07' LIMIT 1");
    const CliRun look = kivuCli({"check"});
    EXPECT_EQ(look.exitCode, 3) << look.out.toStdString() << look.err.toStdString();
    EXPECT_TRUE(look.out.contains("\tperlu dicek\t")) << look.out.toStdString();
    EXPECT_FALSE(look.out.contains("\tsalah\t")) << look.out.toStdString();
    // The balance that is 1 off stays in place, so both severities are present and the status has
    // to be 4, not 3.
    addFaultyDay();
    // The empty string stands for the plain text run: its first character is the terminator, so
    // json[0] is false and no empty argument is passed on.
    for (const char* json : {"", "--json"}) {
        const CliRun refusable = kivuCli(json[0] ? QStringList{"check", json} : QStringList{"check"});
        EXPECT_EQ(refusable.exitCode, 4) << json << refusable.err.toStdString();
    }
}

// A TAB or a line break inside a value stays inside its field: one line of five fields per finding.
TEST_F(CheckCommand, ValuesWithTabsAndLineBreaksStayOnTheirLine) {
    // C++ turns the escapes into a real TAB and line break before the SQL is sent. The date lies
    // in the period and 100 + 20 - 30 = 90 is the right closing balance, so the unknown office is
    // what brings the 4.
    exec("INSERT INTO kivu_op001 VALUES ('D', 'Z\t\n', '2026-12-07', 100, 20, 30, 90)");
    const CliRun r = kivuCli({"check"});
    EXPECT_EQ(r.exitCode, 4) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& line : lines)
        EXPECT_EQ(line.count('\t'), 4) << line.toStdString();
    // The doubled backslashes expect a visible backslash and letter in the output, in place of the
    // control characters stored in the key.
    EXPECT_TRUE(lines[0].startsWith("OP001-A\tsandi_kantor Z\\t\\n, tanggal 07/12/2026\tsandi_kantor\tsalah\t"))
        << lines[0].toStdString();
}

TEST_F(CheckCommand, FindingsGoToStandardOutput) {
    addFaultyDay();
    const CliRun r = kivuCli({"check"});
    EXPECT_EQ(r.exitCode, 4) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // Stops the test here on any other count, since lines[3] is read below. The one faulty row
    // gives all four findings.
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith("OP001-A\tsandi_kantor ZZZ, tanggal 14/12/2026\t")) << line.toStdString();
    EXPECT_TRUE(lines[0].contains("\tsandi_kantor\tsalah\tKode \"ZZZ\" tidak ada di kivu_ref_kantor"));
    EXPECT_TRUE(lines[1].contains("\ttanggal\tsalah\tTanggal 14/12/2026 di luar periode 05/12/2026 s/d 11/12/2026"));
    // The row closes at 0 while 100 + 20 - 30 = 90. Together with the hidden row below it is worth
    // a look; the office and the date above are the two "salah" in the summary, which goes to
    // standard error and so leaves standard output to the findings.
    EXPECT_TRUE(lines[2].contains("\tsaldo_akhir\tperlu dicek\tSaldo Akhir Hari 0.00, seharusnya 90.00"));
    EXPECT_TRUE(lines[3].contains("\tsaldo_akhir\tperlu dicek\tBaris tidak tampil di daftar"));
    EXPECT_TRUE(r.err.contains("4 temuan, 2 salah")) << r.err.toStdString();
}

TEST_F(CheckCommand, JsonGivesOneObjectPerFinding) {
    addFaultyDay();
    const CliRun r = kivuCli({"check", "--json"});
    EXPECT_EQ(r.exitCode, 4);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    const QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    EXPECT_EQ(first.value("form").toString(), "OP001-A");
    // toString() gives an empty string for a JSON number, so this also demands that the code is
    // written as a string, which keeps its leading zeros.
    EXPECT_EQ(first.value("kode_form").toString(), "0011");
    EXPECT_EQ(first.value("key").toString(), "sandi_kantor ZZZ, tanggal 14/12/2026");
    EXPECT_EQ(first.value("column").toString(), "sandi_kantor");
    EXPECT_EQ(first.value("severity").toString(), "salah");
    for (const QString& line : lines)
        EXPECT_TRUE(QJsonDocument::fromJson(line.toUtf8()).isObject()) << line.toStdString();
}

TEST_F(CheckCommand, AnUnknownOptionIsAUsageError) {
    // A mistyped option has to end in 2 and not be ignored, or a scheduler would take the run for
    // an ordinary check.
    const CliRun r = kivuCli({"check", "--jsn"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("pemakaian: kivu-cli check")) << r.err.toStdString();
}

// The export tells the findings and goes on; --strict refuses a week the regulator would refuse, nothing written.
TEST_F(CheckCommand, StrictExportRefusesFindingsTheRegulatorWouldRefuse) {
    addFaultyDay();
    QTemporaryDir strict;
    // A refused export ends in 1, not in the 4 that check gives for the same row. Each export gets
    // a folder of its own, so the second one's files cannot blur the test for emptiness.
    const CliRun refused = kivuCli({"export", "--folder", strict.path(), "--yes", "--strict"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("Kode \"ZZZ\" tidak ada di kivu_ref_kantor")) << refused.err.toStdString();
    EXPECT_TRUE(QDir(strict.path()).isEmpty());

    QTemporaryDir plain;
    const CliRun written = kivuCli({"export", "--folder", plain.path(), "--yes"});
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_TRUE(written.err.contains("Kode \"ZZZ\" tidak ada di kivu_ref_kantor")) << written.err.toStdString();
    EXPECT_EQ(QDir(plain.path()).entryList({"*.ready"}, QDir::Files).size(), 11);
}

// Each fault that passed the review before, one at a time: --strict refuses those the regulator would refuse, and
// writes a week whose only findings are worth a look.
TEST_F(CheckCommand, StrictExportRefusesWhatTheFileWouldCarryWrongly) {
    // The fault is the SET clause applied to one row of the table, and told is a piece of the
    // message expected on standard error, whether the export is refused or not.
    struct Case {
        const char* table;
        const char* fault;
        int exitCode;
        const char* told;
    };
    // The two date cases differ: 2026-11-30 lies before the period's first day, 05/12/2026, while
    // 2026-12-09 lies inside the period but is not the report date, 11/12/2026. The last case is
    // the one that is told and still exported.
    const QList<Case> cases{
        {"kivu_cr006", "flag_detail = 'X'", 1, "flag_detail \"X\", seharusnya \"D\""},
        {"kivu_cr007", "no_rekening = 'A-F.I'", 1, "\"A-F.I\" kosong di file setelah StripCode"},
        {"kivu_cr009", "tanggal_perubahan_kualitas = NULL", 1, "Tanggal kosong (di file 18991230)"},
        {"kivu_cr007", "tanggal_topup = '2026-11-30'", 1, "Tanggal 30/11/2026 di luar periode"},
        {"kivu_lq005", "periode_data = '2026-12-09'", 1, "bukan tanggal laporan 11/12/2026"},
        {"kivu_cr008", "nama_debitur = 'A|B'", 1, "berisi tanda \"|\""},
        {"kivu_cr006", "nama_debitur = ''", 0, "Nama debitur kosong"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const QString table = c.table;
        // The tear-down cannot undo these faults, so the whole table is copied first. The copy has
        // the same name in each pass and must be dropped before the next one starts.
        exec("CREATE TABLE kept LIKE " + table);
        exec("INSERT INTO kept SELECT * FROM " + table);
        // Set up before the fault is made, and kept in an optional so that reset() can end it at a
        // chosen point; leaving the pass early ends it as well. The statements must run in this
        // order, as dropping the copy sooner would lose the rows.
        std::optional<ScopedRepair> repair(
            std::in_place,
            QStringList{"DELETE FROM " + table, "INSERT INTO " + table + " SELECT * FROM kept", "DROP TABLE kept"});
        exec("UPDATE " + table + " SET " + c.fault + " LIMIT 1");
        QTemporaryDir dir;
        const CliRun r = kivuCli({"export", "--folder", dir.path(), "--yes", "--strict"});
        // The table is mended before anything is compared, so a failed expectation leaves no fault
        // behind.
        repair.reset();
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.told)) << r.err.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList({"*.ready"}, QDir::Files).size(), c.exitCode == 0 ? 11 : 0);
    }
}

TEST_F(CheckCommand, StrictExportWritesAWeekWithOnlyFiguresToLookAt) {
    // The same fault makes check end in 3, but the strict export takes it as a warning: status 0
    // and all eleven files.
    exec("UPDATE kivu_op001 SET saldo_akhir = saldo_akhir + 1 WHERE tanggal = '2026-12-07' LIMIT 1");
    QTemporaryDir dir;
    const CliRun r = kivuCli({"export", "--folder", dir.path(), "--yes", "--strict"});
    exec("UPDATE kivu_op001 SET saldo_akhir = saldo_awal + debet - kredit");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("perlu dicek")) << r.err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList({"*.ready"}, QDir::Files).size(), 11);
}

} // namespace
