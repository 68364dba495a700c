#include "KivuCli.h"
#include "ReportTables.h"
#include "TestDatabase.h"
#include "core/Session.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace kivu;

// kivu-cli fill: each named form's Import as its list window runs it, for a scheduler.
namespace {

class FillCommand : public DbSuite {
protected:
    void SetUp() override {
        for (const QString& t : ReportTables())
            exec("DELETE FROM " + t);
    }
    static CliRun fill(const QStringList& args, const QByteArray& input = {}) {
        return RunKivuCli(QStringList{"fill"} + args + AdminLogin(), "admin123", input);
    }
    static QString viewCount(const QString& view) {
        exec("SET @pv_tgl_awal = '2026-12-05', @pv_tgl_akhir = '2026-12-11'");
        return scalar("SELECT COUNT(*) FROM " + view);
    }
};

// The named forms are imported for the console's period, with the list window's messages on standard error
// and each form's rows on standard output.
TEST_F(FillCommand, ImportsTheNamedForms) {
    exec("INSERT INTO kivu_cr007 (no_rekening) VALUES ('HAND-1')");
    const CliRun r = fill({"--form", "CR007-A", "--form", "0012", "--yes"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "CR007-A kivu_cr007: " + viewCount("view_imp_cr007") + " baris diimpor, 0 baris ditolak\n" +
                         "OP002-A kivu_op002: " + viewCount("view_imp_op002") + " baris diimpor, 0 baris ditolak\n");
    EXPECT_EQ(r.err.count("Konfirmasi: Proses Import Data dari Database Core ? [y/T] y\n"), 2) << r.err.toStdString();
    EXPECT_EQ(r.err.count("Informasi: Proses Import Selesai...\n"), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_cr007 WHERE no_rekening = 'HAND-1'"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_cr007"), viewCount("view_imp_cr007"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_op002 WHERE saldo_akhir <> saldo_awal + debet - kredit"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_cr006"), "0");
}

// --all imports the registry's forms in kode_form order, each with its own import; afterwards Export All writes
// eleven files with rows.
TEST_F(FillCommand, AllImportsEveryFormAndTheExportHasRowsInEachFile) {
    const CliRun r = fill({"--all", "--yes"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList forms;
    for (const QString& line : r.out.split('\n', Qt::SkipEmptyParts))
        forms << line.section(':', 0, 0) + (line.contains(" baris diimpor, 0 baris ditolak") ? " +" : " -");
    EXPECT_EQ(forms, QStringList({"CR006-A kivu_cr006 +", "CR007-A kivu_cr007 +", "CR008-A kivu_cr008 +",
                                  "CR009-A kivu_cr009 +", "OP001-A kivu_op001 +", "OP002-A kivu_op002 +",
                                  "OP003-A kivu_op003 +", "LQ003-A kivu_lq003 +", "LQ004-A kivu_lq004 +",
                                  "LQ005-A kivu_lq005 +", "LQ006-A kivu_lq006 +"}))
        << r.out.toStdString();
    // One row per office and day, one row for the report date, a stock row per office and kind.
    EXPECT_TRUE(r.out.contains("OP001-A kivu_op001: 28 baris diimpor")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("LQ005-A kivu_lq005: 1 baris diimpor")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("LQ006-A kivu_lq006: 1 baris diimpor")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("OP003-A kivu_op003: 8 baris diimpor")) << r.out.toStdString();

    QTemporaryDir dir;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KIVU_PASSWORD", "admin123");
    p.setProcessEnvironment(env);
    p.start(KIVU_BINARY_DIR "/bin/kivu-cli",
            {"export", "--folder", dir.path(), "--yes", "--ini", IniFilePath, "--user", "admin"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList files = QDir(dir.path()).entryList({"*.txt"}, QDir::Files);
    EXPECT_EQ(files.size(), 11);
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        const int count = lines.first().trimmed().split('|').last().toInt();
        EXPECT_GT(count, 0) << name.toStdString();
        EXPECT_EQ(lines.size(), count + 2)
            << name.toStdString(); // header, rows, and the empty rest after the last CR LF
    }
}

// Refused rows, a refused emptying, an own import whose source is gone and a No are each a failure (exit 1), told
// as the window tells them; a refused emptying or a missing source leaves the table as it was.
TEST_F(FillCommand, RefusalsExitWithOne) {
    struct Case {
        const char* name;
        QStringList breakIt, mendIt;
        QString form, out, told, kept, keptRows;
    };
    const QList<Case> cases{
        {"rows refused",
         {"CREATE TRIGGER t_refuse_cr008 BEFORE INSERT ON kivu_cr008 FOR EACH ROW "
          "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'ditolak'"},
         {"DROP TRIGGER IF EXISTS t_refuse_cr008"},
         "CR008-A",
         "CR008-A kivu_cr008: 0 baris diimpor, " + viewCount("view_imp_cr008") + " baris ditolak\n",
         "Error : No Rek :001-34-000069 (ditolak",
         {},
         {}},
        {"emptying refused",
         {"INSERT INTO kivu_cr009 (no_rekening) VALUES ('HAND-9')",
          "CREATE TRIGGER t_keep_cr009 BEFORE DELETE ON kivu_cr009 FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
          "MESSAGE_TEXT = 'baris dijaga'"},
         {"DROP TRIGGER IF EXISTS t_keep_cr009"},
         "CR009-A",
         "CR009-A kivu_cr009: ditolak, tabel tidak diubah\n",
         "Perhatian: Tabel kivu_cr009 tidak dapat dikosongkan, import dibatalkan...!",
         "SELECT GROUP_CONCAT(no_rekening) FROM kivu_cr009",
         "HAND-9"},
        {"own import's source gone",
         {"INSERT INTO kivu_op001 (sandi_kantor, tanggal, saldo_akhir) VALUES ('009', '2026-11-27', 1)",
          "RENAME TABLE view_imp_op001 TO gone_view_imp_op001"},
         {"RENAME TABLE gone_view_imp_op001 TO view_imp_op001"},
         "OP001-A",
         "OP001-A kivu_op001: ditolak, tabel tidak diubah\n",
         "Perhatian: Data view_imp_op001 tidak dapat dibaca, tabel kivu_op001 tidak diubah",
         "SELECT GROUP_CONCAT(sandi_kantor) FROM kivu_op001",
         "009"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& sql : c.breakIt)
            exec(sql);
        std::optional<ScopedRepair> repair(std::in_place, c.mendIt);
        const CliRun r = fill({"--form", c.form, "--yes"});
        repair.reset();
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, c.out);
        EXPECT_TRUE(r.err.contains(c.told)) << r.err.toStdString();
        if (!c.kept.isEmpty()) {
            EXPECT_EQ(scalar(c.kept), c.keptRows);
        }
    }

    const CliRun declined = fill({"--form", "cr009"}, "n\n");
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_EQ(declined.out, "CR009-A kivu_cr009: dibatalkan\n");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(no_rekening) FROM kivu_cr009"), "HAND-9");
}

// A week without rows for a form is routine (0) unless its table still holds another week's rows, which the export
// would send as this week's: then 3, naming the form and the rows left.
TEST_F(FillCommand, AFormWithoutRowsThisWeekIsToLookAtOnlyWhenItsTableHoldsOtherRows) {
    exec("UPDATE sistem SET tanggal = '2027-06-04' WHERE jenis = 'TGL_KIVU'");
    std::optional<ScopedRepair> period(
        std::in_place, QStringList{"UPDATE sistem SET tanggal = '2026-12-04' WHERE jenis = 'TGL_KIVU'"});
    const CliRun empty = fill({"--form", "CR009-A", "--yes"});
    exec("INSERT INTO kivu_cr009 (no_rekening) VALUES ('HAND-9')");
    const CliRun left = fill({"--form", "CR009-A", "--yes"});
    // A failure of another form outweighs the rows to look at.
    exec("RENAME TABLE view_imp_op001 TO gone_view_imp_op001");
    std::optional<ScopedRepair> repair4(std::in_place,
                                        QStringList{"RENAME TABLE gone_view_imp_op001 TO view_imp_op001"});
    const CliRun withAFailure = fill({"--form", "CR009-A", "--form", "OP001-A", "--yes"});
    repair4.reset();
    period.reset();
    EXPECT_EQ(empty.exitCode, 0) << empty.err.toStdString();
    EXPECT_EQ(empty.out, "CR009-A kivu_cr009: tidak ada data minggu ini\n");
    EXPECT_EQ(left.exitCode, 3) << left.err.toStdString();
    EXPECT_EQ(left.out, "CR009-A kivu_cr009: tidak ada data minggu ini, tabel masih berisi 1 baris minggu lain\n");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(no_rekening) FROM kivu_cr009"), "HAND-9");
    EXPECT_EQ(withAFailure.exitCode, 1) << withAFailure.out.toStdString();
    EXPECT_TRUE(withAFailure.out.contains("tabel masih berisi 1 baris minggu lain")) << withAFailure.out.toStdString();
}

TEST_F(FillCommand, BadUsageExitsWithTwo) {
    const QList<QStringList> cases{{},
                                   {"--form"},
                                   {"--form", "--yes"},
                                   {"--form", "CR010-A"},
                                   {"--all", "--form", "CR007-A"},
                                   {"--all", "--bogus"},
                                   {"--all", "stray"}};
    for (const QStringList& args : cases) {
        const CliRun r = fill(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("pemakaian: kivu-cli fill")) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_cr007"), "0");
}

} // namespace
