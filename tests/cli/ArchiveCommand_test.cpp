/*
 * Runs the command line tool against the test database and checks exit code, both output streams
 * and the rows left behind. SetUp puts the database back to one fixed week, 5 to 11 December 2026,
 * with two rows in kivu_lq003, and the figures expected below follow from that. Within a test the
 * runs build on each other through the database: export, then archive save, then archive status,
 * then period next. Results are expected on standard output, prompts and refusals on standard
 * error, with exit code 1 for a refused run and 2 for wrong usage.
 */
#include "KivuCli.h"
#include "ReportTables.h"
#include "TestDatabase.h"
#include "db/Tdm_bpr1.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivu;

namespace {

// Runs kivu-cli as the demo administrator.
CliRun kivuCli(const QStringList& args, const QByteArray& input = {}) {
    // The login options are appended, so the command words of a case stay in front. The input
    // answers a prompt, and runs with --yes need none.
    return RunKivuCli(args + AdminLogin(), "admin123", input);
}

} // namespace

// import and archive over the same classes as the console: what changed per form on standard output,
// exit 0 only after a complete run.
class ArchiveCommandTest : public DbSuite {
protected:
    void SetUp() override {
        for (const QString& t : ReportTables()) {
            exec("DELETE FROM " + t);
            exec("DELETE FROM " + t + "_arsip");
            // A save creates tables named after the report date, which deleting rows cannot undo.
            // One left over from an earlier test would break the checks that no such table exists.
            // Only this week's suffix is dropped, so a test that saves another week must remove
            // its own tables.
            exec("DROP TABLE IF EXISTS " + t + "_11122026");
        }
        // The steps refuse a week that is already saved or sent, so what earlier tests recorded
        // has to go too.
        exec("DELETE FROM kivu_backup_log");
        exec("DELETE FROM kivu_proses_log");
        exec("DELETE FROM kivu_header");
        exec("DELETE FROM kivu_header_arsip");
        // The stored date is the last day of the previous week: 2026-12-04 gives a week from 05/12
        // to the report date 11/12, seen as 20261211 in file names and as 11122026 in archive
        // codes and table suffixes.
        exec("UPDATE sistem SET tanggal = '2026-12-04' WHERE jenis = 'TGL_KIVU'");
        // These two rows are the "2 baris" expected for form 0800 in the tests below.
        exec("INSERT INTO kivu_lq003 VALUES ('D','C1','ANI',NULL,'T',5),('D','C2','BUDI',NULL,'G',6)");
    }
};

TEST_F(ArchiveCommandTest, ImportPrintsEachFormItChanged) {
    QTemporaryDir dir;
    ASSERT_EQ(kivuCli({"export", "--folder", dir.path(), "--yes"}).exitCode, 0);
    // Emptied after the export, so the two rows counted later can only have come from the files.
    exec("DELETE FROM kivu_lq003");
    QFile::remove(dir.filePath("01020101.602317.0900.20261211.txt"));
    const CliRun r = kivuCli({"import", "--folder", dir.path(), "--yes"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("0800 kivu_lq003: 2 baris\n")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("kivu_lq004")) << "a form without its file is not touched";
    // This counts lines, so an added heading or total would fail here just as a missing form
    // would.
    EXPECT_EQ(r.out.count('\n'), 10);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_lq003"), "2");

    // A missing ".ready": status 1, the file named, nothing changed and nothing printed as changed.
    QFile::remove(dir.filePath("01020101.602317.0800.20261211.ready"));
    // Leaves one row. An import that went ahead in spite of the missing file would bring the count
    // back to 2.
    exec("DELETE FROM kivu_lq003 WHERE no_cif = 'C2'");
    const CliRun missing = kivuCli({"import", "--folder", dir.path(), "--yes"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains("Proses Import Form 0800 GAGAL...!\nFile tidak ditemukan: "))
        << missing.err.toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_lq003"), "1");
}

TEST_F(ArchiveCommandTest, ArchiveCycle) {
    QTemporaryDir sent;
    // Save refuses a week that was not exported, so the cycle has to start here.
    ASSERT_EQ(kivuCli({"export", "--folder", sent.path(), "--yes"}).exitCode, 0);
    const CliRun save = kivuCli({"archive", "save", "--yes"});
    EXPECT_EQ(save.exitCode, 0) << save.err.toStdString();
    // SetUp left kivu_cr006 empty, and a table without rows is still saved and listed.
    EXPECT_TRUE(save.out.startsWith("0000 kivu_cr006 -> kivu_cr006_11122026: 0 baris\n")) << save.out.toStdString();
    EXPECT_TRUE(save.out.contains("0800 kivu_lq003 -> kivu_lq003_11122026: 2 baris\n"));

    // Status copies from the dated tables that save made into the _arsip tables, and its last line
    // reports the log row for the week.
    const CliRun status = kivuCli({"archive", "status", "--yes"});
    EXPECT_EQ(status.exitCode, 0) << status.err.toStdString();
    EXPECT_TRUE(status.out.contains("0800 kivu_lq003_11122026 -> kivu_lq003_arsip: 2 baris\n"));
    EXPECT_TRUE(status.out.endsWith("11122026 -> kivu_backup_log: 1 baris\n")) << status.out.toStdString();

    // A sent week is not archived again.
    const CliRun again = kivuCli({"archive", "status", "--yes"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.out.isEmpty());
    EXPECT_TRUE(again.err.contains("Maaf, Status Kirim Data Pelaporan Tgl Laporan=11 Desember 2026 sudah ada...!"))
        << again.err.toStdString();

    const CliRun list = kivuCli({"archive", "list", "--search", "2026"});
    EXPECT_EQ(list.exitCode, 0);
    const QStringList lines = list.out.split('\n', Qt::SkipEmptyParts);
    // The archived week is the second line: its code, then its first and last day.
    ASSERT_EQ(lines.size(), 2) << list.out.toStdString();
    EXPECT_TRUE(lines[1].startsWith("11122026\t05/12/2026\t11/12/2026\t1\t")) << lines[1].toStdString();

    // Restore Point finds no restore point tables once the week is archived; Restore Data brings them back.
    exec("DELETE FROM kivu_lq003");
    // Moves the period on by a week, so that the date check after restore-data proves the old date
    // was put back and not merely left alone.
    exec("UPDATE sistem SET tanggal = '2026-12-11' WHERE jenis = 'TGL_KIVU'");
    const CliRun point = kivuCli({"archive", "restore-point", "--code", "11122026", "--yes"});
    EXPECT_EQ(point.exitCode, 1);
    EXPECT_TRUE(point.err.contains("Table Restore Point tidak ditemukan...!")) << point.err.toStdString();
    // The failed restore point has left the emptied table as it was.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_lq003"), "0");

    const CliRun data = kivuCli({"archive", "restore-data", "--code", "11122026", "--yes"});
    EXPECT_EQ(data.exitCode, 0) << data.err.toStdString();
    EXPECT_TRUE(data.out.contains("0800 kivu_lq003_arsip -> kivu_lq003: 2 baris\n")) << data.out.toStdString();
    EXPECT_TRUE(data.out.contains("TGL_KIVU 2026-12-04 -> sistem: 1 baris\n"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_lq003"), "2");
    EXPECT_EQ(scalar("SELECT tanggal FROM sistem WHERE jenis = 'TGL_KIVU'"), "2026-12-04");
    EXPECT_EQ(kivuCli({"archive", "restore-point", "--code", "11122026", "--yes"}).exitCode, 0);
}

TEST_F(ArchiveCommandTest, RefusalsAndBadUsage) {
    // Code 2 is for calls that are wrong in themselves: 32132026 has eight digits but no such day
    // or month, 1112202 has only seven digits, and list does not take --yes. 04122026 is a real
    // date, so that call gets as far as looking for the week, finds none archived and ends with 1.
    const QList<QPair<QStringList, int>> cases{
        {{"archive"}, 2},
        {{"archive", "bogus"}, 2},
        {{"archive", "restore-data", "--yes"}, 2},
        {{"archive", "restore-data", "--code", "32132026", "--yes"}, 2},
        {{"archive", "restore-point", "--code", "1112202", "--yes"}, 2},
        {{"archive", "list", "--yes"}, 2},
        {{"archive", "save", "stray"}, 2},
        {{"import", "--yes"}, 2},
        {{"archive", "restore-data", "--code", "04122026", "--yes"}, 1},
    };
    for (const auto& [args, code] : cases) {
        const CliRun r = kivuCli(args);
        EXPECT_EQ(r.exitCode, code) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << args.join(' ').toStdString();
    }
    // Declined on the terminal.
    QTemporaryDir sent;
    // With the export done, only the answer "n" can be the reason for the refusal.
    ASSERT_EQ(kivuCli({"export", "--folder", sent.path(), "--yes"}).exitCode, 0);
    const CliRun declined = kivuCli({"archive", "save"}, "n\n");
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_TRUE(declined.err.contains("Data Hasil Export akan diarsipkan, lanjutkan ?"));
    EXPECT_FALSE(dm_bpr1().TableExists("kivu_cr006_11122026"));
}

// The week's order holds for the tool as for the console: a week never exported is neither saved nor recorded as
// sent, and "period next" moves on only once the week is sent.
TEST_F(ArchiveCommandTest, TheWeeklyOrder) {
    const QString notExported = "Maaf, Anda belum melakukan Export All Periode=11 Desember 2026...!";
    const QString notSent =
        "Maaf, Anda belum melakukan Update Status Kirim Data Pelaporan Periode=11 Desember 2026...!";
    // Nothing is exported yet, so each step must name the one missing before it. The texts are
    // matched as parts of the error output, so the second can stop before the year.
    const QList<QPair<QStringList, QString>> refused{
        {{"archive", "save", "--yes"}, notExported},
        {{"archive", "status", "--yes"}, "Maaf, Anda belum melakukan Export All dan Save Point Periode=11 Desember"},
        {{"period", "next", "--yes"}, notSent},
    };
    for (const auto& [args, message] : refused) {
        const CliRun r = kivuCli(args);
        EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(message)) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << args.join(' ').toStdString();
    }
    EXPECT_FALSE(dm_bpr1().TableExists("kivu_lq003_11122026"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_backup_log"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_lq003_arsip"), "0");
    // The week is still unsent, which alone would give 1; the 2 shows that the arguments are
    // checked first.
    EXPECT_EQ(kivuCli({"period", "next", "stray"}).exitCode, 2);

    QTemporaryDir dir;
    ASSERT_EQ(kivuCli({"export", "--folder", dir.path(), "--yes"}).exitCode, 0);
    // Exported but not saved: status now asks for the save point alone, where before it asked for
    // both steps.
    const CliRun early = kivuCli({"archive", "status", "--yes"});
    EXPECT_EQ(early.exitCode, 1);
    EXPECT_TRUE(early.err.contains("Maaf, Anda belum melakukan Save Point setelah Export All terakhir"))
        << early.err.toStdString();
    ASSERT_EQ(kivuCli({"archive", "save", "--yes"}).exitCode, 0);
    const CliRun twice = kivuCli({"archive", "save", "--yes"});
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_TRUE(twice.err.contains("Maaf, Save Point Periode=11 Desember 2026 sudah dijalankan...!"));
    ASSERT_EQ(kivuCli({"archive", "status", "--yes"}).exitCode, 0);

    // Ganti Periode asks first; No keeps the period.
    const CliRun declined = kivuCli({"period", "next"}, "n\n");
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_TRUE(declined.err.contains("Jalankan Proses Ganti Periode Data manjadi 18 Desember 2026 ?"));
    EXPECT_EQ(scalar("SELECT tanggal FROM sistem WHERE jenis = 'TGL_KIVU'"), "2026-12-04");
    const CliRun moved = kivuCli({"period", "next", "--yes"});
    EXPECT_EQ(moved.exitCode, 0) << moved.err.toStdString();
    EXPECT_TRUE(moved.err.contains("Proses Ganti Periode sudah dijalankan..."));
    EXPECT_TRUE(moved.out.contains("Tanggal Awal: 12/12/2026\nTanggal Laporan: 18/12/2026\n"))
        << moved.out.toStdString();
    // The stored date becomes the report date of the week just closed, 11 December, which makes
    // the new week 12 to 18 December.
    EXPECT_EQ(scalar("SELECT tanggal FROM sistem WHERE jenis = 'TGL_KIVU'"), "2026-12-11");
    // The new week is not sent yet.
    EXPECT_EQ(kivuCli({"period", "next", "--yes"}).exitCode, 1);
    EXPECT_EQ(scalar("SELECT tanggal FROM sistem WHERE jenis = 'TGL_KIVU'"), "2026-12-11");
    // Its table still holds last week's rows (nothing was filled): --strict does not write them under the new date.
    QTemporaryDir next;
    const CliRun stale = kivuCli({"export", "--folder", next.path(), "--yes", "--strict"});
    EXPECT_EQ(stale.exitCode, 1);
    EXPECT_TRUE(stale.err.contains("baris minggu lalu, belum diisi untuk periode ini")) << stale.err.toStdString();
    // The forms whose tables are empty leave no file either, so a strict refusal covers the whole
    // export.
    EXPECT_TRUE(QDir(next.path()).entryList({"*.txt"}, QDir::Files).isEmpty());
}
