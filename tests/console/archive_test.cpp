/*
 * Runs Save Point, Update Status and both restores directly on ArchivePoints, without the console
 * window, and checks that each one either finishes or leaves the database as it was. The usual
 * path is to build an archived week, break one thing, run the action with scripted answers, repair
 * the break and compare table checksums from before and after. Breaks are renamed or missing
 * tables, triggers that refuse rows, an account with fewer rights and a killed connection. Loops
 * call SetUp again after each case, since the cases share the same tables.
 */
#include "ArchiveFixtures.h"
#include "ServerTools.h"
#include "console/logic/ArchivePoints.h"
#include "console/logic/ConsolePeriod.h"
#include "core/Session.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace kivu;

namespace {

// The last day of the week as day, month and year: 11 December 2026 gives 11122026. It is both the
// kode_arsip value and the suffix of the restore point tables.
const QString kCode = "11122026";
const ArchivePeriod kPeriod{"602317", QDate(2026, 12, 5), QDate(2026, 12, 11)};
// The last day stands before the first here, while kPeriod has the first day first. Both are
// QDate, so swapping them would still compile and only show up as a wrong period after a restore.
const ArchiveChoice kArchive{kCode, QDate(2026, 12, 11), QDate(2026, 12, 5)};

// One name per report table, such as kivu_op002_11122026; the suffixes "_tmp" and "_old" give the
// working names that Save Point must not leave behind.
QStringList pointTables(const QString& suffix = {}) {
    QStringList t;
    for (const QString& table : ReportTables())
        t << table + "_" + kCode + suffix;
    return t;
}

// Archived rows of the code without their last column.
QStringList archivedRows(const QString& table) {
    // The code is the last column, so a row "a|b|11122026" loses 9 characters and becomes "a|b",
    // which can be compared with a report table's row. Rows of other codes are left out.
    QStringList rows;
    for (const QString& r : TableRows(table + "_arsip"))
        if (r.endsWith("|" + kCode))
            rows << r.chopped(kCode.size() + 1);
    return rows;
}

// A primary key counts too, as the server lists it with non_unique = 0.
bool hasUniqueKey(const QString& table) {
    return DbSuite::scalar("SELECT COUNT(*) FROM information_schema.statistics WHERE table_schema = DATABASE() AND "
                           "table_name = '" +
                           table + "' AND non_unique = 0") != "0";
}

// MAX without GROUP BY returns one row even when nothing matches, so a missing period reads as
// 'none' and not as an empty result.
QString periodRow() {
    return DbSuite::scalar("SELECT COALESCE(MAX(tanggal), 'none') FROM sistem WHERE jenis = 'TGL_KIVU'");
}

} // namespace

class ArchiveTest : public DbSuite {
protected:
    // Also called at the end of each loop pass, so it has to clean up from whatever state a case
    // leaves: restore point tables, working tables, a view and triggers that may or may not exist.
    void SetUp() override {
        ClearReportTables();
        for (const QString& t : ReportTables())
            exec("DELETE FROM " + t + "_arsip");
        exec("DELETE FROM kivu_header_arsip");
        exec("DELETE FROM vant_logbin");
        for (const QString& t : pointTables() + pointTables("_tmp") + pointTables("_old"))
            exec("DROP TABLE IF EXISTS `" + t + "`");
        // DROP TABLE does not remove a view, so the one RetryRule puts in the way of Save Point
        // needs a drop of its own.
        exec("DROP VIEW IF EXISTS kivu_op002_" + kCode + "_tmp");
        for (const char* trigger :
             {"kivu_fail_op002_arsip", "kivu_fail_op002", "kivu_fail_log", "kivu_fail_header", "kivu_fail_sistem"})
            exec(QString("DROP TRIGGER IF EXISTS ") + trigger);
        exec("SET @kivu_gagal = NULL");
        exec("DELETE FROM sistem WHERE jenis = 'TGL_KIVU'");
        // TGL_KIVU holds the day before the week starts: 4 December stands for the week of 5 to 11
        // December.
        exec("INSERT INTO sistem (jenis, tanggal) VALUES ('TGL_KIVU', '2026-12-04')");
    }

    // The week archived and its restore point tables made, as the cycle leaves them, then the report
    // tables changed: every restore has something to undo.
    static void archivedWeek() {
        // The copies are made before ChangeAllReportTables, so the archive and the restore point
        // both hold the original rows while the report tables differ. Copying afterwards would
        // make a restore that does nothing look right.
        FillAllReportTables();
        for (const QString& t : ReportTables()) {
            exec("INSERT INTO " + t + "_arsip SELECT *, '" + kCode + "' FROM " + t);
            // LIKE brings the keys along, which CREATE TABLE ... AS SELECT would not.
            exec("CREATE TABLE " + t + "_" + kCode + " LIKE " + t);
            exec("INSERT INTO " + t + "_" + kCode + " SELECT * FROM " + t);
        }
        exec("INSERT INTO kivu_backup_log (kode_arsip, tgl_awal, tgl_laporan, created_by, last_created) VALUES ('" +
             kCode + "', '2026-12-05', '2026-12-11', 1, NOW())");
        ChangeAllReportTables();
        // Moves the period one week on, so a restore has to bring it back to 4 December as well.
        exec("UPDATE sistem SET tanggal = '2026-12-11' WHERE jenis = 'TGL_KIVU'");
    }
    // Covers the restore point tables too, so take it while they have their own names and columns:
    // a case that renames one must be repaired before the second reading.
    static QStringList state() { return Checksums(ArchiveStateTables() + pointTables()); }
    // Refuses every row while the connection's @kivu_gagal is 1; clearing it cures the failure without the
    // implicit commit that dropping the trigger would make.
    static void failingTrigger(const QString& name, const QString& table, const QString& event = "INSERT") {
        // CREATE TRIGGER commits implicitly, so it has to come before the action under test. The
        // flag is a session variable, so only statements on the connection that set it are
        // refused.
        exec("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + table +
             " FOR EACH ROW BEGIN IF @kivu_gagal = 1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
             "'ditolak pemicu uji'; END IF; END");
        exec("SET @kivu_gagal = 1");
    }
    // The triggers themselves stay until SetUp drops them; with the flag NULL their condition is
    // not true and rows pass.
    static void cureTriggers() { exec("SET @kivu_gagal = NULL"); }
};

// Nothing that fails changes a table: checked with the server's checksums before and after.
TEST_F(ArchiveTest, RestoreFaultsLeaveEverythingAsItWas) {
    // restoreData picks the action, arrange breaks something and restore puts it back. Refused
    // cases expect no question; the Abandoned one needs answers to the retry question.
    struct Case {
        const char* name;
        bool restoreData;
        std::function<void()> arrange;
        std::function<void()> restore;
        ArchivePoints::Outcome outcome;
        QString messageStart;
    };
    // Declared outside the list because the last case's lambdas hold it by reference: arrange
    // creates it, and restore releases it before the tables are compared.
    std::unique_ptr<RestrictedAccount> account;
    const QList<Case> cases{
        {"restore point table of a non-first form missing", false,
         [] { exec("RENAME TABLE kivu_op002_" + kCode + " TO kivu_op002_hilang"); },
         [] { exec("RENAME TABLE kivu_op002_hilang TO kivu_op002_" + kCode); }, ArchivePoints::Outcome::Refused,
         "Table Restore Point tidak ditemukan...!\r\nkivu_op002_11122026\r\nTidak ada data yang berubah."},
        {"archive table renamed away", true, [] { exec("RENAME TABLE kivu_lq004_arsip TO kivu_lq004_arsip_x"); },
         [] { exec("RENAME TABLE kivu_lq004_arsip_x TO kivu_lq004_arsip"); }, ArchivePoints::Outcome::Refused,
         "Tabel arsip tidak dapat diproses...!\r\nkivu_lq004_arsip: "},
        {"restore point table with other columns", false,
         [] {
             // The table exists under the right name but has a single column, so looking only for
             // its name would not be enough to refuse it.
             exec("RENAME TABLE kivu_cr007_" + kCode + " TO kivu_cr007_simpan");
             exec("CREATE TABLE kivu_cr007_" + kCode + " (no_rekening VARCHAR(25))");
         },
         [] {
             exec("DROP TABLE kivu_cr007_" + kCode);
             exec("RENAME TABLE kivu_cr007_simpan TO kivu_cr007_" + kCode);
         },
         ArchivePoints::Outcome::Refused, "Table Restore Point tidak dapat diproses...!\r\nkivu_cr007_11122026: "},
        {"account that may not DELETE the last table", false,
         [&] {
             // Only kivu_lq006 loses its DELETE right. As the last table it fails after the others
             // have been refilled, so the unchanged checksums show that their work was rolled
             // back.
             QStringList deletable = ReportTables();
             deletable.removeAll("kivu_lq006");
             account = std::make_unique<RestrictedAccount>(deletable << "vant_logbin");
         },
         [&] { account.reset(); }, ArchivePoints::Outcome::Abandoned,
         "Proses Restore Point dibatalkan...!\r\nForm 1000 (kivu_lq006): "},
    };
    for (const Case& c : cases) {
        archivedWeek();
        const QStringList before = state();
        c.arrange();
        // Puts the tables back even if the action throws; in the normal course reset() does it
        // earlier.
        std::optional<ScopedRepair> repair(std::in_place, c.restore);
        ScriptedPrompter prompter;
        if (c.outcome == ArchivePoints::Outcome::Abandoned) {
            prompter.answerYes(); // try again: refused again
            prompter.answerNo();
        }
        ArchivePoints restore;
        const ArchivePoints::Outcome outcome =
            c.restoreData ? restore.RestoreData(kArchive) : restore.RestorePoint(kArchive);
        // Must come before state(), which reads the tables under their usual names.
        repair.reset();
        EXPECT_EQ(outcome, c.outcome) << c.name;
        EXPECT_EQ(state(), before) << c.name;
        EXPECT_FALSE(prompter.contains(ArchivePoints::RestoredMessage())) << c.name;
        EXPECT_TRUE(prompter.last().startsWith(c.messageStart)) << c.name << ": " << prompter.last().toStdString();
        // Zero left over shows that both retry questions were really asked in the Abandoned case.
        EXPECT_EQ(prompter.pendingAnswers(), 0) << c.name;
        SetUp();
    }
}

// The connection killed while the sixth form is refilled: the five before it are rolled back with it.
TEST_F(ArchiveTest, ConnectionKilledDuringARefill) {
    for (const bool restoreData : {true, false}) {
        archivedWeek();
        const QStringList before = state();
        ScriptedPrompter prompter;
        FormHook hook;
        // The index counts from 0, so 5 is the sixth form and the connection drops as that form
        // begins.
        hook.onFormBegin = [](int index) {
            if (index == 5)
                KillDataModuleConnection();
        };
        ArchivePoints restore(&hook);
        const ArchivePoints::Outcome outcome =
            restoreData ? restore.RestoreData(kArchive) : restore.RestorePoint(kArchive);
        EXPECT_EQ(outcome, ArchivePoints::Outcome::Failed);
        EXPECT_EQ(state(), before);
        EXPECT_FALSE(prompter.contains(ArchivePoints::RestoredMessage()));
        ASSERT_EQ(prompter.messages().size(), 1) << "no retry question for a lost connection";
        EXPECT_TRUE(prompter.last().startsWith(restoreData ? "Proses Restore Data GAGAL...!\r\n"
                                                           : "Proses Restore Point GAGAL...!\r\n"));
        SetUp();
    }
}

// After a restore the period is the archive's own: "TGL_KIVU" is the day before its first day, made when missing.
TEST_F(ArchiveTest, RestoresMoveThePeriodToTheArchive) {
    for (const bool restoreData : {true, false}) {
        for (const bool rowMissing : {false, true}) {
            archivedWeek();
            if (rowMissing)
                exec("DELETE FROM sistem WHERE jenis = 'TGL_KIVU'");
            ScriptedPrompter prompter;
            ArchivePoints restore;
            int reloads = 0;
            // The callback must come exactly once per restore, whether the period row was updated
            // or had to be made.
            restore.SetOnPeriodChanged([&] { ++reloads; });
            const auto outcome = restoreData ? restore.RestoreData(kArchive) : restore.RestorePoint(kArchive);
            EXPECT_EQ(outcome, ArchivePoints::Outcome::Complete) << restoreData << rowMissing;
            EXPECT_EQ(prompter.texts(), QStringList{ArchivePoints::RestoredMessage()});
            EXPECT_EQ(periodRow(), "2026-12-04");
            EXPECT_EQ(reloads, 1);
            const ConsolePeriod p = ConsolePeriod::Read();
            EXPECT_EQ(p.periodStart, QDate(2026, 12, 5));
            EXPECT_EQ(p.periodEnd, QDate(2026, 12, 11));
            // The archive and the restore point were filled from the same rows, so archivedRows is
            // the right expectation for both kinds of restore.
            for (const QString& t : ReportTables())
                EXPECT_EQ(TableRows(t), archivedRows(t)) << t.toStdString();
            SetUp();
        }
    }
    // A period that cannot be written undoes the refill as well.
    archivedWeek();
    const QStringList before = state();
    // The TGL_KIVU row exists here, so writing the period is an UPDATE; a trigger on INSERT would
    // not fire.
    failingTrigger("kivu_fail_sistem", "sistem", "UPDATE");
    std::optional<ScopedRepair> cure(std::in_place, cureTriggers);
    ScriptedPrompter prompter;
    EXPECT_EQ(ArchivePoints().RestorePoint(kArchive), ArchivePoints::Outcome::Failed);
    cure.reset();
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(prompter.last().startsWith("Periode laporan (TGL_KIVU) tidak dapat disimpan...!\r\n"));
    EXPECT_TRUE(prompter.last().contains("ditolak pemicu uji"));
}

// "No" at the retry question stops the action's later steps and changes nothing; "Yes" after the cause is
// gone finishes the action.
TEST_F(ArchiveTest, RetryRule) {
    // Each case fails at kivu_op002, so all four actions can be held to the same form and table in
    // their message.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> cure;
        std::function<ArchivePoints::Outcome(ArchivePoints&)> run;
        QString abandoned;
        QString done;
    };
    const QList<Case> cases{
        {"Save Point", [] { exec("CREATE VIEW kivu_op002_" + kCode + "_tmp AS SELECT 1 AS x"); },
         [] { exec("DROP VIEW kivu_op002_" + kCode + "_tmp"); },
         [](ArchivePoints& a) { return a.SavePoint(kPeriod.periodEnd); }, "Proses Save Point dibatalkan...!\r\n",
         ArchivePoints::ArchivedMessage()},
        {"Update Status",
         [] {
             // Without a log row Update Status takes the date as not yet archived and skips its
             // question about replacing, which would use up an answer meant for the retry.
             exec("DELETE FROM kivu_backup_log");
             failingTrigger("kivu_fail_op002_arsip", "kivu_op002_arsip");
         },
         [] { cureTriggers(); }, [](ArchivePoints& a) { return a.UpdateStatus(kPeriod); },
         "Proses Update Status dibatalkan...!\r\n", ArchivePoints::ArchivedMessage()},
        {"Restore Data", [] { failingTrigger("kivu_fail_op002", "kivu_op002"); }, [] { cureTriggers(); },
         [](ArchivePoints& a) { return a.RestoreData(kArchive); }, "Proses Restore Data dibatalkan...!\r\n",
         ArchivePoints::RestoredMessage()},
        {"Restore Point", [] { failingTrigger("kivu_fail_op002", "kivu_op002"); }, [] { cureTriggers(); },
         [](ArchivePoints& a) { return a.RestorePoint(kArchive); }, "Proses Restore Point dibatalkan...!\r\n",
         ArchivePoints::RestoredMessage()},
    };
    for (const Case& c : cases) {
        for (const bool again : {false, true}) {
            archivedWeek();
            c.arrange();
            std::optional<ScopedRepair> cure(std::in_place, c.cure);
            // Taken after arrange, because the Update Status case empties the log table, which is
            // part of the compared state.
            const QStringList before = state();
            HookedPrompter prompter;
            // Save Point and Update Status ask for confirmation before they start, so their answer
            // goes first in the queue. The restores ask nothing at this level.
            const bool asksFirst = QString(c.name).startsWith("Save") || QString(c.name).startsWith("Update");
            if (asksFirst)
                prompter.answerYes();
            prompter.answerYes(); // the first retry fails again
            if (again) {
                // The first attempt and the first retry both fail. The cause is removed while the
                // second question is being asked, so the Yes that follows starts a third attempt,
                // which succeeds. Curing it any earlier would leave an answer unused.
                int questions = 0;
                prompter.onQuestion = [&](const QString& q) {
                    if (q == "Proses Error, Coba Lagi ?" && ++questions == 2)
                        cure.reset();
                };
                prompter.answerYes();
            } else {
                prompter.answerNo();
            }
            ArchivePoints a;
            const ArchivePoints::Outcome outcome = c.run(a);
            EXPECT_EQ(prompter.pendingAnswers(), 0) << c.name << again;
            if (!again) {
                // Also drops the view of the Save Point case, which holds the name
                // kivu_op002_11122026_tmp and could be taken for a leftover working table below.
                cure.reset();
                EXPECT_EQ(outcome, ArchivePoints::Outcome::Abandoned) << c.name;
                EXPECT_EQ(state(), before) << c.name;
                EXPECT_TRUE(prompter.last().startsWith(c.abandoned + "Form 0012 (kivu_op002): ") &&
                            prompter.last().endsWith("Tidak ada data yang berubah."))
                    << c.name << ": " << prompter.last().toStdString();
                EXPECT_FALSE(prompter.contains(c.done)) << c.name;
                for (const QString& t : pointTables("_tmp"))
                    EXPECT_FALSE(dm_bpr1().TableExists(t)) << c.name << " " << t.toStdString();
            } else {
                EXPECT_EQ(outcome, ArchivePoints::Outcome::Complete) << c.name;
                EXPECT_EQ(prompter.last(), c.done) << c.name;
            }
            SetUp();
        }
    }
}

// Update Status checks every restore point table before it deletes archived rows; a failed log row is told
// with the server's reason and undoes the whole archive.
TEST_F(ArchiveTest, UpdateStatusChecksAndFailures) {
    // messageStart is what the user reads first, messagePart the server's reason further on; an
    // empty part matches any message.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        ArchivePoints::Outcome outcome;
        QString messageStart;
        QString messagePart;
    };
    const QList<Case> cases{
        {"restore point table missing", [] { exec("DROP TABLE kivu_op003_" + kCode); }, ArchivePoints::Outcome::Refused,
         "Table Restore Point tidak ditemukan...! Jalankan Save Point lebih dulu.\r\nkivu_op003_11122026\r\n", ""},
        {"log row refused", [] { failingTrigger("kivu_fail_log", "kivu_backup_log"); }, ArchivePoints::Outcome::Failed,
         "Status Kirim Data Pelaporan tidak dapat dicatat...!\r\n", "ditolak pemicu uji"},
        {"header archive refused", [] { failingTrigger("kivu_fail_header", "kivu_header_arsip"); },
         ArchivePoints::Outcome::Failed, "Proses Error, Silahkan diulangi, Mulai dari Save Point...!\r\n",
         "ditolak pemicu uji"},
    };
    for (const Case& c : cases) {
        archivedWeek();
        // Clears the log so that the confirmation is the only question, and the single Yes below
        // is enough.
        exec("DELETE FROM kivu_backup_log");
        // Rows of an earlier archive of the code and the export's headers of the date.
        exec("UPDATE kivu_lq003_arsip SET nama_nasabah = 'LAMA'");
        // A row trigger fires only when there is a row to insert, so the header case needs an
        // export header of this date to archive.
        exec("INSERT INTO kivu_header (kode_jenis_ljk, sandi_bpr, periode_data, kode_form_laporan, jumlah_data) "
             "VALUES ('01020101', '602317', '20261211', '0800', 2)");
        c.arrange();
        std::optional<ScopedRepair> cure(std::in_place, cureTriggers);
        // Read after arrange, since the first case drops a restore point table that is part of the
        // state.
        const QStringList before = state();
        ScriptedPrompter prompter;
        prompter.answerYes();
        EXPECT_EQ(ArchivePoints().UpdateStatus(kPeriod), c.outcome) << c.name;
        cure.reset();
        // The archived names were set to 'LAMA' and differ from the restore point's, so replaced
        // rows that were not rolled back would change a checksum.
        EXPECT_EQ(state(), before) << c.name;
        EXPECT_TRUE(prompter.last().startsWith(c.messageStart) && prompter.last().contains(c.messagePart))
            << c.name << ": " << prompter.last().toStdString();
        EXPECT_FALSE(prompter.contains(ArchivePoints::ArchivedMessage())) << c.name;
        SetUp();
    }
}

// Update Status of a date archived before asks, naming the archive; Yes replaces its rows from the new Save Point
// in one go, and the log row keeps its first creation and records the replacement.
TEST_F(ArchiveTest, UpdateStatusAgainReplacesTheArchive) {
    archivedWeek();
    // Fixed values to compare with at the end: the creation time must survive and the empty update
    // time must be filled.
    exec("UPDATE kivu_backup_log SET last_created = '2026-12-11 10:00:00', last_updated = NULL");
    ScriptedPrompter prompter;
    prompter.answerYes();
    // The report tables were changed after the week was archived, so this Save Point holds other
    // rows than the archive and a replacement can be told from no change.
    ASSERT_EQ(ArchivePoints().SavePoint(kPeriod.periodEnd), ArchivePoints::Outcome::Complete);
    const QStringList before = state();
    prompter.clear();
    // Yes to the backup question, then No to replacing the existing archive: the action ends as
    // Declined before it touches a table.
    prompter.answerYes();
    prompter.answerNo();
    EXPECT_EQ(ArchivePoints().UpdateStatus(kPeriod), ArchivePoints::Outcome::Declined);
    EXPECT_EQ(prompter.texts(), (QStringList{"Data Hasil Pengiriman akan dibackup, lanjutkan ?",
                                             "Arsip 11122026 sudah ada, ganti dengan data Save Point sekarang ?"}));
    EXPECT_EQ(state(), before);

    prompter.clear();
    prompter.answerYes();
    prompter.answerYes();
    EXPECT_EQ(ArchivePoints().UpdateStatus(kPeriod), ArchivePoints::Outcome::Complete);
    EXPECT_EQ(prompter.last(), ArchivePoints::ArchivedMessage());
    for (const QString& t : ReportTables()) {
        // The restore point was copied from the report tables just before, so the new archive must
        // equal them and no longer the original rows.
        EXPECT_EQ(archivedRows(t), TableRows(t)) << t.toStdString();
        EXPECT_FALSE(dm_bpr1().TableExists(t + "_" + kCode)) << t.toStdString();
    }
    // Reads as one log row, the first creation time kept, and an update time present.
    EXPECT_EQ(scalar("SELECT CONCAT_WS(',', COUNT(*), MAX(last_created), MAX(last_updated) IS NOT NULL) FROM "
                     "kivu_backup_log"),
              "1,2026-12-11 10:00:00,1");
}

// Save Point copies each report table with its unique key, replacing the earlier restore point tables whole.
TEST_F(ArchiveTest, SavePointCopiesWithKeys) {
    FillAllReportTables();
    // An earlier copy without keys, as CREATE ... AS SELECT makes it.
    exec("CREATE TABLE kivu_cr006_" + kCode + " AS SELECT * FROM kivu_cr006 LIMIT 1");
    // Changed after the old copy was made, so rows kept from that copy would not match the report
    // table.
    ChangeAllReportTables();
    ScriptedPrompter prompter;
    prompter.answerYes();
    ArchivePoints save;
    ASSERT_EQ(save.SavePoint(kPeriod.periodEnd), ArchivePoints::Outcome::Complete);
    EXPECT_EQ(prompter.texts(),
              (QStringList{"Data Hasil Export akan diarsipkan, lanjutkan ?", ArchivePoints::ArchivedMessage()}));
    for (const QString& t : ReportTables()) {
        const QString point = t + "_" + kCode;
        // The old kivu_cr006 copy had no key at all, so finding one shows that the table was
        // replaced and not just refilled.
        EXPECT_TRUE(hasUniqueKey(point)) << point.toStdString();
        EXPECT_EQ(TableRows(point), TableRows(t)) << point.toStdString();
        EXPECT_FALSE(dm_bpr1().TableExists(point + "_tmp"));
        EXPECT_FALSE(dm_bpr1().TableExists(point + "_old"));
    }
    // One entry per report table, eleven in all, starting with kivu_cr006 and its two rows.
    EXPECT_EQ(save.Changes().size(), 11);
    EXPECT_EQ(save.Changes()[0].target, "kivu_cr006_11122026");
    EXPECT_EQ(save.Changes()[0].rows, 2);
    // Declined: nothing happens.
    prompter.answerNo();
    EXPECT_EQ(ArchivePoints().SavePoint(kPeriod.periodEnd), ArchivePoints::Outcome::Declined);
}
