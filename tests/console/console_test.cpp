/*
 * Drives the console window Tfr_KIVU against a live test database and checks what it shows, which
 * buttons it enables and what it writes back. The fixture resets the closed date, from which the
 * console works out its period while it is being constructed, so a test prepares its rows,
 * triggers and INI keys before it builds the window. A scripted prompter, created ahead of the
 * window, records messages and supplies answers, which have to be queued before the click that
 * asks for them. Tests then compare the window's fields, the recorded texts and the stored rows.
 * Changes to shared tables, functions or triggers are undone inside the test that made them.
 */
#include "ConsoleFixtures.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "TestWindows.h"
#include "console/Tfr_KIVU.h"
#include "console/logic/SubmissionExport.h"
#include "core/Ini.h"
#include "core/Session.h"
#include "db/Tdm_bpr1.h"
#include "forms/framework/Tfr_ReportList.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace kivu;

namespace {

// Notes whether the forms bar was on screen when each message came.
class GaugeWatchingPrompter : public ScriptedPrompter {
public:
    Tfr_KIVU* window = nullptr;
    QList<bool> gaugeShown;
    bool ShowMsg(int kind, const QString& text) override {
        // Sampled before the base class handles the message, so it is the bar's state at the
        // moment the message arrives. Until a test sets the window pointer, false is recorded,
        // which also covers messages sent during construction.
        gaugeShown << (window && window->sGaugeJenisLaporan->isVisible());
        return ScriptedPrompter::ShowMsg(kind, text);
    }
};

} // namespace

// The baseline is a last closed date of 4 December 2026. The period starts the day after and ends
// a week after it, so a new console shows 5 to 11 December, the dates most expectations below rely
// on. The old row is deleted first because tests remove, change or advance it.
class ConsoleTest : public DbSuite {
protected:
    void SetUp() override {
        ClearReportTables();
        exec("DELETE FROM sistem WHERE jenis = 'TGL_KIVU'");
        exec("INSERT INTO sistem (jenis, tanggal) VALUES ('TGL_KIVU', '2026-12-04')");
    }
};

TEST_F(ConsoleTest, ShowsCodesAndPeriodAndStartingGates) {
    ScriptedPrompter prompter;
    Tfr_KIVU w;
    EXPECT_EQ(w.objectName(), "fr_KIVU");
    EXPECT_EQ(w.windowTitle(), "KIVU - Aplikasi OJK KIVU");
    EXPECT_EQ(w.kode_sektor_ljk->text(), "01020101");
    EXPECT_EQ(w.kode_ljk->text(), "602317");
    EXPECT_EQ(w.tgl_awal->date(), QDate(2026, 12, 5));
    EXPECT_EQ(w.per_tgl->date(), QDate(2026, 12, 11));
    EXPECT_EQ(w.tgl_awal->text(), "05/12/2026");
    // The display text of this field carries a leading space that tgl_awal does not have, so the
    // comparison has to include it.
    EXPECT_EQ(w.per_tgl->text(), " 11/12/2026");
    EXPECT_FALSE(w.tgl_awal->isEnabled());
    EXPECT_TRUE(w.kode_ljk->isReadOnly());
    EXPECT_FALSE(w.bt_save->isEnabled());
    EXPECT_FALSE(w.bt_update_status->isEnabled());
    for (QPushButton* b : {w.bt_setting, w.bt_ganti_bulan, w.bt_restore_data, w.bt_restore_point, w.bt_import_text_all,
                           w.bt_proses, w.bt_close})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // Ties the registry to the window: a form code added to ReportRegistry without a button named
    // bt_form plus that code fails here.
    for (const auto& [code, table] : ReportRegistry())
        EXPECT_NE(w.findChild<QPushButton*>("bt_form" + code), nullptr) << code.toStdString();
    EXPECT_TRUE(w.sGaugeJenisLaporan->isHidden());
    EXPECT_TRUE(w.sGaugeStatus->isHidden());
    EXPECT_TRUE(prompter.messages().isEmpty());
}

// A report date before 2018 becomes 31/12/2018 and is stored; the start stays the day after the old date.
TEST_F(ConsoleTest, ReportDateBefore2018) {
    ScriptedPrompter prompter;
    exec("UPDATE sistem SET tanggal = '2017-01-06' WHERE jenis = 'TGL_KIVU'");
    Tfr_KIVU w;
    EXPECT_EQ(w.tgl_awal->date(), QDate(2017, 1, 7));
    EXPECT_EQ(w.per_tgl->date(), QDate(2018, 12, 31));
    // Constructing the window is enough to write the corrected date back; nothing is clicked
    // between the update above and this query.
    EXPECT_EQ(scalar("SELECT tanggal FROM sistem WHERE jenis = 'TGL_KIVU'"), "2018-12-31");
}

// A period that cannot be read is shown as none, the error is told, and every action over all forms stays off
// until the period can be read again (no export of a guessed period).
TEST_F(ConsoleTest, PeriodThatCannotBeReadKeepsRunWideActionsOff) {
    // The function's definition has to be read before a case below drops it, since replaying that
    // text is how it is brought back. Column 2 of SHOW CREATE FUNCTION holds the CREATE statement.
    const QString createFunction = [] {
        QSqlQuery q(dm_bpr1().Connection());
        return q.exec("SHOW CREATE FUNCTION get_tgl_akhir_kivu") && q.next() ? q.value(2).toString() : QString();
    }();
    // Stops before anything is broken: with an empty definition the dropped function could not be
    // restored for later tests.
    ASSERT_FALSE(createFunction.isEmpty());
    // One way to make the period unreadable: the SQL that causes it, the SQL that undoes it, and a
    // text the error message has to contain.
    struct Case {
        const char* name;
        QString breakIt, mendIt, reason;
    };
    // A missing row and a row with a NULL date lead to the same advice. The other two cases look
    // only for the name of the missing table or function, because the rest of the message may vary
    // with the server.
    const QString noRow = "Tabel sistem tidak berisi baris TGL_KIVU (tanggal laporan terakhir yang sudah "
                          "ditutup).\r\nIsi baris itu dengan tanggal laporan terakhir, lalu buka kembali konsol.";
    const QList<Case> cases{
        {"no closed date", "DELETE FROM sistem WHERE jenis = 'TGL_KIVU'",
         "INSERT INTO sistem (jenis, tanggal) VALUES ('TGL_KIVU', '2026-12-04')", noRow},
        {"closed date without a date", "UPDATE sistem SET tanggal = NULL WHERE jenis = 'TGL_KIVU'",
         "UPDATE sistem SET tanggal = '2026-12-04' WHERE jenis = 'TGL_KIVU'", noRow},
        {"database error", "RENAME TABLE sistem TO sistem_x", "RENAME TABLE sistem_x TO sistem", "sistem"},
        {"no period function", "DROP FUNCTION get_tgl_akhir_kivu", createFunction, "get_tgl_akhir_kivu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(c.breakIt);
        // Armed straight after the break, so the database is mended even when an ASSERT leaves the
        // test early. The optional lets the mend run sooner, through reset, while the window is
        // still open.
        std::optional<ScopedRepair> mend(std::in_place, QStringList{c.mendIt});
        ScriptedPrompter prompter;
        Tfr_KIVU w;
        // Has to be an ASSERT, because the lines below index into the message list.
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages()[0].kind, 2);
        EXPECT_TRUE(prompter.last().startsWith("Periode laporan tidak dapat dibaca, Export All dan proses lain atas "
                                               "semua form tidak dapat dijalankan.\r\n"));
        EXPECT_TRUE(prompter.last().contains(c.reason)) << prompter.last().toStdString();
        EXPECT_EQ(w.PeriodError(), prompter.last());
        for (QPushButton* b : {w.bt_proses, w.bt_import_text_all, w.bt_save, w.bt_update_status, w.bt_restore_data,
                               w.bt_restore_point, w.bt_ganti_bulan})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(w.bt_close->isEnabled());
        // Only actions over all forms are closed; a single form's button stays usable without a
        // period.
        EXPECT_TRUE(w.findChild<QPushButton*>("bt_form0000")->isEnabled());
        EXPECT_EQ(w.tgl_awal->text(), "--/--/----");
        EXPECT_EQ(w.per_tgl->text(), " --/--/----");
        EXPECT_TRUE(w.kode_ljk->text().isEmpty());

        // Once the database is mended, reading the period again opens the gates the period had closed.
        mend.reset();
        // The same window recovers without being rebuilt. Save Point and Update Status stay off,
        // as in a newly opened console, because a readable period alone does not open them.
        EXPECT_TRUE(w.LoadPeriod());
        for (QPushButton* b :
             {w.bt_proses, w.bt_import_text_all, w.bt_restore_data, w.bt_restore_point, w.bt_ganti_bulan})
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_FALSE(w.bt_save->isEnabled());
        EXPECT_FALSE(w.bt_update_status->isEnabled());
        EXPECT_EQ(w.per_tgl->text(), " 11/12/2026");
        EXPECT_EQ(w.kode_ljk->text(), "602317");
    }
}

// Without the bank's code nothing is stored for every workstation, and Export All refuses, saying how to set it;
// the installation's code from the INI file is the one stored.
TEST_F(ConsoleTest, WithoutTheBankCodeExportRefusesAndNothingIsStored) {
    exec("DELETE FROM parameter WHERE id = 'KIVU_KODE_LJK'");
    ScriptedPrompter prompter;
    {
        // The inner scope destroys this window before the INI key is written, so the code can only
        // be picked up by the second console.
        Tfr_KIVU w;
        w.show();
        EXPECT_TRUE(prompter.messages().isEmpty());
        EXPECT_TRUE(w.kode_ljk->text().isEmpty());
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM parameter WHERE id = 'KIVU_KODE_LJK'"), "0");
        Click(w.bt_proses); // refused before any question
        EXPECT_EQ(prompter.texts(),
                  QStringList{"Kode LJK bank belum diisi, Export All tidak dapat dijalankan.\r\nIsi sandi LJK bank "
                              "(6 digit) pada parameter KIVU_KODE_LJK di tabel parameter, atau KodeLJK pada bagian "
                              "[Configuration] berkas INI, lalu buka kembali konsol."});
        EXPECT_FALSE(w.bt_save->isEnabled());
        EXPECT_TRUE(w.bt_proses->isEnabled());
    }
    // The key has to be present while the constructor runs and is removed right after it, so that
    // consoles built by later tests do not find it.
    IniWriteString(IniFilePath, "Configuration", "KodeLJK", "600999");
    Tfr_KIVU w;
    IniDeleteKey(IniFilePath, "Configuration", "KodeLJK");
    EXPECT_EQ(w.kode_ljk->text(), "600999");
    EXPECT_EQ(scalar("SELECT `value` FROM parameter WHERE id = 'KIVU_KODE_LJK'"), "600999");
    // Puts back the code the other tests expect, since SetUp does not reset this row. A plain
    // UPDATE is enough because the second console has just created the row deleted at the start.
    exec("UPDATE parameter SET `value` = '602317' WHERE id = 'KIVU_KODE_LJK'");
}

TEST_F(ConsoleTest, GantiPeriodeNeedsTheArchivedDate) {
    ScriptedPrompter prompter;
    Tfr_KIVU w;
    w.show();
    // No answer is queued and no kivu_backup_log row was added for 11 December, so the refusal has
    // to come in place of the confirmation question.
    Click(w.bt_ganti_bulan);
    EXPECT_EQ(
        prompter.texts(),
        QStringList{"Maaf, Anda belum melakukan Update Status Kirim Data Pelaporan Periode=11 Desember 2026...!"});
    EXPECT_EQ(w.per_tgl->date(), QDate(2026, 12, 11));
    EXPECT_EQ(scalar("SELECT tanggal FROM sistem WHERE jenis = 'TGL_KIVU'"), "2026-12-04");
}

// Traces one step: closed 4 December with period 5 to 11, and an archive row for report date 11.
// Yes stores 11 December as the new closed date, and the period becomes 12 to 18. No is tried
// first on the same window to show that declining alters neither the screen nor the table.
TEST_F(ConsoleTest, GantiPeriodeMovesThePeriodOn) {
    exec("INSERT INTO kivu_backup_log (kode_arsip, tgl_awal, tgl_laporan) VALUES "
         "('11122026','2026-12-05','2026-12-11')");
    ScriptedPrompter prompter;
    Tfr_KIVU w;
    w.show();
    prompter.answerNo();
    Click(w.bt_ganti_bulan);
    // The question names the report date the period moves to.
    EXPECT_EQ(prompter.last(), "Jalankan Proses Ganti Periode Data manjadi 18 Desember 2026 ?");
    EXPECT_EQ(w.per_tgl->date(), QDate(2026, 12, 11));
    EXPECT_EQ(scalar("SELECT tanggal FROM sistem WHERE jenis = 'TGL_KIVU'"), "2026-12-04");

    prompter.answerYes();
    Click(w.bt_ganti_bulan);
    EXPECT_EQ(prompter.last(), "Proses Ganti Periode sudah dijalankan...");
    EXPECT_EQ(scalar("SELECT tanggal FROM sistem WHERE jenis = 'TGL_KIVU'"), "2026-12-11");
    EXPECT_EQ(w.tgl_awal->date(), QDate(2026, 12, 12));
    EXPECT_EQ(w.per_tgl->date(), QDate(2026, 12, 18));
}

// A write of the closed date that the server refuses, or swallows without an error, is told and the period stays:
// from the period of the fixture, and from the period after a Ganti Periode that created the missing row.
static void expectGantiPeriodeKeepsThePeriod(Tfr_KIVU& w, ScriptedPrompter& prompter, const QDate& periodEnd,
                                             const QString& closed) {
    // The first trigger makes the UPDATE fail with an error. The second lets it succeed while
    // putting the old date back, so a console that only looked for an error would report success.
    // Both act on UPDATE alone, so the TGL_KIVU row has to exist already, and periodEnd needs an
    // archive row or the click is refused before the question.
    const QList<std::pair<const char*, QString>> locks{
        {"refused", "CREATE TRIGGER sistem_locked BEFORE UPDATE ON sistem FOR EACH ROW "
                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'locked'"},
        {"swallowed",
         "CREATE TRIGGER sistem_locked BEFORE UPDATE ON sistem FOR EACH ROW SET NEW.tanggal = OLD.tanggal"}};
    for (const auto& [name, lock] : locks) {
        SCOPED_TRACE(name);
        DbSuite::exec(lock);
        std::optional<ScopedRepair> repair(std::in_place, QStringList{"DROP TRIGGER IF EXISTS sistem_locked"});
        // Drops messages from earlier steps, so the count of two below means exactly the question
        // and the failure notice.
        prompter.clear();
        prompter.answerYes();
        Click(w.bt_ganti_bulan);
        // Removes the trigger before the checks. The next round creates one with the same name,
        // and the closed date has to be writable again for whatever follows.
        repair.reset();
        ASSERT_EQ(prompter.messages().size(), 2);
        EXPECT_EQ(prompter.messages()[1].kind, 2);
        EXPECT_EQ(prompter.last(), "Proses Ganti Periode GAGAL...!\r\nPeriode tidak berubah.");
        EXPECT_EQ(w.per_tgl->date(), periodEnd);
        EXPECT_EQ(DbSuite::scalar("SELECT tanggal FROM sistem WHERE jenis = 'TGL_KIVU'"), closed);
    }
}

TEST_F(ConsoleTest, GantiPeriodeFailureKeepsThePeriod) {
    exec("INSERT INTO kivu_backup_log (kode_arsip, tgl_awal, tgl_laporan) VALUES "
         "('11122026','2026-12-05','2026-12-11')");
    ScriptedPrompter prompter;
    Tfr_KIVU w;
    w.show();
    expectGantiPeriodeKeepsThePeriod(w, prompter, QDate(2026, 12, 11), "2026-12-04");
}

// Ganti Periode never reports a change that did not happen: a missing row is created, and a write the server
// refuses or swallows is told.
TEST_F(ConsoleTest, GantiPeriodeThatWouldChangeNothingSaysSo) {
    // Two archive rows are needed because the test asks to leave both periods: first the one
    // ending 11 December, then the one ending 18 December.
    exec("INSERT INTO kivu_backup_log (kode_arsip, tgl_awal, tgl_laporan) VALUES "
         "('11122026','2026-12-05','2026-12-11'), ('18122026','2026-12-12','2026-12-18')");
    ScriptedPrompter prompter;
    Tfr_KIVU w;
    w.show();
    // The open window still holds the period 5 to 11 December, so the change can go ahead, but an
    // UPDATE alone would match no row.
    exec("DELETE FROM sistem WHERE jenis = 'TGL_KIVU'"); // gone after the console was opened
    prompter.answerYes();
    Click(w.bt_ganti_bulan);
    EXPECT_EQ(prompter.last(), "Proses Ganti Periode sudah dijalankan...");
    EXPECT_EQ(scalar("SELECT tanggal FROM sistem WHERE jenis = 'TGL_KIVU'"), "2026-12-11");
    EXPECT_EQ(w.per_tgl->date(), QDate(2026, 12, 18));

    // Runs against the row the console has just created, so the starting point is now closed date
    // 11 December and report date 18 December.
    expectGantiPeriodeKeepsThePeriod(w, prompter, QDate(2026, 12, 18), "2026-12-11");
}

// Keys in the open Setting menu belong to the menu: Esc closes the menu only, Enter picks the item.
TEST_F(ConsoleTest, KeysInTheSettingMenuBelongToTheMenu) {
    ScriptedPrompter prompter; // the close question would fail the test
    Tfr_KIVU w;
    w.show();
    QApplication::setActiveWindow(&w);
    Click(w.bt_setting);
    QTRY_VERIFY(w.settingMenu->isVisible());
    QTest::keyClick(w.settingMenu, Qt::Key_Escape);
    QTRY_VERIFY(!w.settingMenu->isVisible());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(prompter.messages().isEmpty());

    Click(w.bt_setting);
    QTRY_VERIFY(w.settingMenu->isVisible());
    // Down highlights an entry so that Return has something to trigger. The cancel is queued
    // before Return because the input prompt opens while that key is being handled.
    QTest::keyClick(w.settingMenu, Qt::Key_Down);
    prompter.inputCancel();
    QTest::keyClick(w.settingMenu, Qt::Key_Return);
    EXPECT_EQ(prompter.inputCaptions(), QStringList{"Max Record Per File"});
    EXPECT_FALSE(w.settingMenu->isVisible());
    EXPECT_TRUE(w.isVisible());
}

// The answer is stored as typed when it is not blank and differs; cancel keeps the value.
TEST_F(ConsoleTest, MaxRecordsPerFileSetting) {
    ScriptedPrompter prompter;
    Tfr_KIVU w;
    w.show();
    QAction* s1 = w.findChild<QAction*>("S1");
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ(s1->text(), "Setting Max. Record Per File");
    // The order matters, as each expected value builds on the one before: 5 is stored, blank
    // leaves 5, abc replaces it with no check for a number, and cancel leaves abc. The text
    // <cancel> is only a marker for this loop and is never typed in.
    const QList<QPair<QString, QString>> answers{{"5", "5"}, {"", "5"}, {"abc", "abc"}, {"<cancel>", "abc"}};
    for (const auto& [answer, stored] : answers) {
        if (answer == "<cancel>")
            prompter.inputCancel();
        else
            prompter.inputAnswer(answer);
        Click(w.bt_setting);
        QTRY_VERIFY(w.settingMenu->isVisible());
        // Menu entries are not widgets of their own, so the click goes to the centre of the
        // rectangle the menu reports for the action.
        QTest::mouseClick(w.settingMenu, Qt::LeftButton, {}, w.settingMenu->actionGeometry(s1).center());
        EXPECT_EQ(scalar("SELECT `value` FROM parameter WHERE id = 'KIVU_JUMLAH_REC_PERFILE'"), stored)
            << answer.toStdString();
    }
    EXPECT_EQ(prompter.inputCaptions().first(), "Max Record Per File");
    // Nothing left in the queue shows that the rounds used up their scripted answers, so an
    // unchanged value was not simply a prompt that never opened.
    EXPECT_EQ(prompter.pendingAnswers(), 0);
}

// Export All: bars shown during the run and hidden after; Save Point only after a complete run.
TEST_F(ConsoleTest, ExportAllGates) {
    GaugeWatchingPrompter prompter;
    Tfr_KIVU w;
    // Can only be set now, because the prompter has to exist before the window it watches.
    prompter.window = &w;
    w.show();
    QTemporaryDir dir;

    prompter.answerNo();
    Click(w.bt_proses);
    EXPECT_TRUE(w.bt_proses->isEnabled());
    EXPECT_FALSE(w.bt_save->isEnabled());

    prompter.answerYes();
    prompter.folderAnswer(dir.path());
    Click(w.bt_proses);
    EXPECT_EQ(prompter.last(), SubmissionExport::DoneMessage());
    // The closing message arrives while the bar is still up; the bars are hidden only once it has
    // been answered, as the next two checks show.
    EXPECT_TRUE(prompter.gaugeShown.last());
    EXPECT_TRUE(w.sGaugeJenisLaporan->isHidden());
    EXPECT_TRUE(w.sGaugeStatus->isHidden());
    EXPECT_TRUE(w.bt_proses->isEnabled());
    EXPECT_TRUE(w.bt_save->isEnabled());
    // The name joins the sector code, the LJK code, form code 1000 and the report date written as
    // yyyymmdd, matching the values the window shows.
    EXPECT_TRUE(QFile::exists(dir.filePath("01020101.602317.1000.20261211.ready")));
    // A single entry also proves that the declined run above never got as far as asking for a
    // folder. With no earlier choice, the home directory is offered.
    EXPECT_EQ(prompter.folderInitials(), QStringList{QDir::homePath()});

    // The next run offers the folder chosen last.
    prompter.answerYes();
    prompter.folderAnswer({});
    Click(w.bt_proses);
    EXPECT_EQ(prompter.folderInitials().last(), dir.path());

    // An archived date is refused.
    exec("INSERT INTO kivu_backup_log (kode_arsip, tgl_awal, tgl_laporan) VALUES "
         "('11122026','2026-12-05','2026-12-11')");
    // A new console starts with Save Point off, although the first window, still open, has it on.
    // No answer is queued, since the refusal has to come before any question.
    Tfr_KIVU fresh;
    fresh.show();
    Click(fresh.bt_proses);
    EXPECT_TRUE(prompter.last().startsWith("Maaf, Status Kirim Data Pelaporan Tgl Laporan=11 Desember 2026"));
    EXPECT_TRUE(fresh.bt_proses->isEnabled());
    EXPECT_FALSE(fresh.bt_save->isEnabled());
}

// A failing form: warning, no success message, Export All usable again, Save Point still off.
TEST_F(ConsoleTest, ExportAllFailure) {
    // Registers a form whose table does not exist, so the export fails when it reaches that form.
    // The row is deleted right after the run, before the checks, so it cannot break exports in
    // later tests.
    exec("INSERT INTO kivu_ref_kode_form (kode_form, nama_form, nama_table) VALUES ('0050','X','kivu_hilang')");
    ScriptedPrompter prompter;
    Tfr_KIVU w;
    w.show();
    QTemporaryDir dir;
    prompter.answerYes();
    prompter.folderAnswer(dir.path());
    Click(w.bt_proses);
    exec("DELETE FROM kivu_ref_kode_form WHERE kode_form = '0050'");
    // Only the start of the message is compared, because the database's own error text follows the
    // table name.
    EXPECT_TRUE(prompter.last().startsWith("Proses Export Form 0050 GAGAL...!\r\nTabel kivu_hilang: "));
    EXPECT_FALSE(prompter.contains(SubmissionExport::DoneMessage()));
    EXPECT_TRUE(w.bt_proses->isEnabled());
    EXPECT_FALSE(w.bt_save->isEnabled());
    EXPECT_TRUE(w.sGaugeJenisLaporan->isHidden());
}

// Closing asks first; once closed the workstation's instance row is removed.
TEST_F(ConsoleTest, CloseQuestionAndUnregister) {
    ScriptedPrompter prompter;
    const QString key = "LOGIN_KIVU_" + SessionUser.toUpper().trimmed();
    // The test registers the instance itself, under the key built from the trimmed upper-case user
    // name, so there is a row for the closing window to remove. A false result is required before
    // going on, and the count of 1 after the declined close confirms the row is there.
    ASSERT_FALSE(dm_bpr1().RegisterInstance(key));
    auto w = std::make_unique<Tfr_KIVU>();
    w->show();
    prompter.answerNo();
    Click(w->bt_close);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(prompter.last(), "Keluar dan kembali ke menu utama ?");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM daftar_dblock WHERE key_name = '" + key + "'"), "1");
    prompter.answerYes();
    // The window object has to outlive its own closing, because its visibility is read afterwards;
    // the unique_ptr frees it at the end of the test.
    Click(w->bt_close);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM daftar_dblock WHERE key_name = '" + key + "'"), "0");
}

// A form button opens that form's list window modally with the console's period.
TEST_F(ConsoleTest, FormButtonOpensTheListWithThePeriod) {
    ScriptedPrompter prompter;
    Tfr_KIVU w;
    w.show();
    const QList<QPair<QString, QString>> cases{
        {"0000", "fr_FormKivuCR006"}, {"0001", "fr_FormKivuCR007"}, {"0002", "fr_FormKivuCR008"},
        {"0003", "fr_FormKivuCR009"}, {"0011", "fr_FormKivuOP001"}, {"0012", "fr_FormKivuOP002"},
        {"0100", "fr_FormKivuOP003"}, {"0800", "fr_FormKivuLQ003"}, {"0900", "fr_FormKivuLQ004"},
        {"0901", "fr_FormKivuLQ005"}, {"1000", "fr_FormKivuLQ006"}};
    for (const auto& [code, window] : cases) {
        QString opened;
        // Both dates start out invalid and are filled only by the timer. For forms 0100 and 1000
        // the start is expected to stay invalid, which is how a list without a start date is
        // recognised.
        QDate start, end;
        // Armed before the click because the click does not return while the modal list is open;
        // the timer fires inside that list's own event loop. Capturing by reference works because
        // the locals are still alive while the click is blocked.
        QTimer::singleShot(200, [&] {
            if (auto* list = qobject_cast<Tfr_ReportList*>(QApplication::activeModalWidget())) {
                opened = list->objectName();
                start = list->PeriodStart;
                end = list->PeriodEnd;
                // Ends the modal loop, which lets the click below return; without it the test
                // would hang on the open list.
                list->done(QDialog::Rejected);
            }
        });
        Click(w.findChild<QPushButton*>("bt_form" + code));
        EXPECT_EQ(opened, window);
        // LQ006-A and OP003-A are handed the report date only.
        EXPECT_EQ(start, code == "0100" || code == "1000" ? QDate() : QDate(2026, 12, 5));
        EXPECT_EQ(end, QDate(2026, 12, 11));
    }
    // Checked once after the loop, as the prompter keeps the messages of all the forms opened
    // above.
    EXPECT_FALSE(prompter.contains("Form ini belum tersedia."));
}
