#include "ArchiveFixtures.h"
#include "console/Tfr_DaftarBackupZOTRA.h"
#include "console/Tfr_KIVU.h"
#include "console/logic/ArchivePoints.h"
#include "console/logic/SubmissionImport.h"

#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

using namespace kivu;

namespace {

const QString kCode = "11122026";

// The enabled buttons of the console, by name.
QStringList enabledButtons(Tfr_KIVU& w) {
    QStringList names;
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->isEnabled() && b->window() == &w) // not the findings shown beside it
            names << b->objectName();
    names.sort();
    return names;
}

// Notes the console's state whenever a message comes, and tries to close it then.
class WatchingPrompter : public HookedPrompter {
public:
    Tfr_KIVU* window = nullptr;
    QList<QStringList> enabledAtMessage;
    QList<bool> gaugeAtMessage;
    bool ShowMsg(int kind, const QString& text) override {
        if (window && kind != 3) {
            enabledAtMessage << enabledButtons(*window);
            gaugeAtMessage << window->sGaugeJenisLaporan->isVisible();
            QTest::keyClick(window, Qt::Key_Escape); // Esc while an action runs
        }
        return HookedPrompter::ShowMsg(kind, text);
    }
};

} // namespace

class ArchiveConsoleTest : public DbSuite {
protected:
    void SetUp() override {
        ClearReportTables();
        for (const QString& t : ReportTables()) {
            exec("DELETE FROM " + t + "_arsip");
            exec("DROP TABLE IF EXISTS " + t + "_" + kCode);
        }
        exec("DELETE FROM kivu_header_arsip");
        exec("DELETE FROM sistem WHERE jenis = 'TGL_KIVU'");
        exec("INSERT INTO sistem (jenis, tanggal) VALUES ('TGL_KIVU', '2026-12-04')");
    }
};

// The whole week on the demo database through the console's buttons.
TEST_F(ArchiveConsoleTest, ArchiveCycle) {
    FillAllReportTables();
    QMap<QString, QStringList> week;
    for (const QString& t : ReportTables())
        week[t] = TableRows(t);
    ScriptedPrompter prompter;
    Tfr_KIVU w;
    w.show();
    QTemporaryDir dir;

    prompter.answerYes(); // the fixture's rows have findings OJK would refuse: export anyway
    prompter.answerYes();
    prompter.folderAnswer(dir.path());
    Click(w.bt_proses);
    ASSERT_EQ(prompter.last(), SubmissionExport::DoneMessage());
    ASSERT_TRUE(w.bt_save->isEnabled());

    // Save Point: eleven restore point tables with their keys.
    prompter.answerYes();
    Click(w.bt_save);
    EXPECT_EQ(prompter.last(), ArchivePoints::ArchivedMessage());
    EXPECT_TRUE(w.bt_update_status->isEnabled());
    for (const QString& t : ReportTables()) {
        const QString point = t + "_" + kCode;
        EXPECT_EQ(TableRows(point), week[t]) << point.toStdString();
        EXPECT_NE(scalar("SELECT COUNT(*) FROM information_schema.statistics WHERE table_schema = DATABASE() AND "
                         "table_name = '" +
                         point + "' AND non_unique = 0"),
                  "0")
            << point.toStdString();
    }

    // Update Status: the archived rows are the restore point's, the restore points are gone, the date is sent.
    prompter.answerYes();
    Click(w.bt_update_status);
    EXPECT_EQ(prompter.last(), ArchivePoints::ArchivedMessage());
    EXPECT_FALSE(w.bt_update_status->isEnabled());
    for (const QString& t : ReportTables()) {
        QStringList archived;
        for (const QString& r : TableRows(t + "_arsip"))
            archived << r.chopped(kCode.size() + 1);
        EXPECT_EQ(archived, week[t]) << t.toStdString();
        EXPECT_FALSE(dm_bpr1().TableExists(t + "_" + kCode)) << t.toStdString();
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_header_arsip WHERE kode_arsip = '11122026' AND sandi_bpr = '602317' "
                     "AND periode_data = '20261211'"),
              "11");
    EXPECT_EQ(scalar("SELECT CONCAT_WS(',', tgl_awal, tgl_laporan, created_by) FROM kivu_backup_log WHERE "
                     "kode_arsip = '11122026' AND last_created IS NOT NULL"),
              "2026-12-05,2026-12-11,1");

    // The date is sent: Export All refuses it, Ganti Periode moves on.
    prompter.clear();
    Click(w.bt_proses);
    EXPECT_EQ(prompter.texts(), QStringList{"Maaf, Status Kirim Data Pelaporan Tgl Laporan=11 Desember 2026 sudah "
                                            "ada...! (Kode Arsip : 11122026)"});
    prompter.answerYes();
    Click(w.bt_ganti_bulan);
    EXPECT_EQ(w.per_tgl->date(), QDate(2026, 12, 18));

    // The next week's work, then Restore Data of the archived week brings it back.
    for (const QString& t : ReportTables())
        exec("DELETE FROM " + t);
    prompter.answerYes();
    QString listed;
    OnNextWindow<Tfr_DaftarBackupZOTRA>([&](Tfr_DaftarBackupZOTRA* list) {
        listed = list->Current().kodeArsip;
        Click(list->bt_pilih);
        if (list->isVisible())
            list->reject(); // a failing pick must not hang the test
    });
    Click(w.bt_restore_data);
    EXPECT_EQ(listed, kCode);
    EXPECT_EQ(prompter.last(), ArchivePoints::RestoredMessage());
    for (const QString& t : ReportTables()) {
        EXPECT_EQ(TableRows(t), week[t]) << t.toStdString();
        EXPECT_EQ(TableRows(t + "_" + kCode), week[t]) << t.toStdString();
    }
    EXPECT_EQ(w.tgl_awal->text(), "05/12/2026");
    EXPECT_EQ(w.per_tgl->text(), " 11/12/2026");
    EXPECT_TRUE(w.bt_restore_data->isEnabled());
    EXPECT_TRUE(w.bt_restore_point->isEnabled());

    // Its restore point tables are back, so Restore Point of the same archive works too.
    exec("DELETE FROM kivu_cr006");
    prompter.answerYes();
    OnNextWindow<Tfr_DaftarBackupZOTRA>([&](Tfr_DaftarBackupZOTRA* list) {
        Click(list->bt_pilih);
        if (list->isVisible())
            list->reject();
    });
    Click(w.bt_restore_point);
    EXPECT_EQ(prompter.last(), ArchivePoints::RestoredMessage());
    EXPECT_EQ(TableRows("kivu_cr006"), week["kivu_cr006"]);
    EXPECT_EQ(prompter.pendingAnswers(), 0);
}

// While an action runs nothing else can start and the console cannot close; afterwards the gates apply and
// the gauges are hidden, whatever the outcome.
TEST_F(ArchiveConsoleTest, BusyWhileAnActionRuns) {
    FillAllReportTables();
    WatchingPrompter prompter;
    Tfr_KIVU w;
    w.show();
    prompter.window = &w;
    QTemporaryDir dir;
    const QStringList atRest = enabledButtons(w);
    ASSERT_TRUE(atRest.contains("bt_form0000") && atRest.contains("bt_close"));

    prompter.answerYes(); // the fixture's rows have findings OJK would refuse: export anyway
    prompter.answerYes();
    prompter.folderAnswer(dir.path());
    Click(w.bt_proses);
    prompter.answerYes();
    Click(w.bt_save);
    ASSERT_EQ(prompter.last(), ArchivePoints::ArchivedMessage());
    for (const QStringList& enabled : prompter.enabledAtMessage)
        EXPECT_TRUE(enabled.isEmpty()) << enabled.join(' ').toStdString();
    EXPECT_TRUE(prompter.gaugeAtMessage.last());
    EXPECT_TRUE(w.isVisible()) << "closing is refused while busy";
    EXPECT_TRUE(w.sGaugeJenisLaporan->isHidden());
    // Save Point turned itself off once it ran; Update Status is open.
    QStringList gated = atRest + QStringList{"bt_update_status"};
    gated.sort();
    EXPECT_EQ(enabledButtons(w), gated);

    // A Save Point given up: Update Status stays as it was, Save Point can be pressed again.
    prompter.window = nullptr;
    Tfr_KIVU fresh;
    fresh.show();
    exec("CREATE VIEW kivu_op002_" + kCode + "_tmp AS SELECT 1 AS x");
    std::optional<ScopedRepair> repair(std::in_place, QStringList{"DROP VIEW kivu_op002_" + kCode + "_tmp"});
    prompter.answerYes(); // the fixture's rows have findings OJK would refuse: export anyway
    prompter.answerYes();
    prompter.folderAnswer(dir.path());
    Click(fresh.bt_proses);
    prompter.answerYes();
    prompter.answerNo();
    Click(fresh.bt_save);
    repair.reset();
    EXPECT_TRUE(prompter.last().startsWith("Proses Save Point dibatalkan...!"));
    EXPECT_TRUE(fresh.bt_save->isEnabled());
    EXPECT_FALSE(fresh.bt_update_status->isEnabled());
    EXPECT_TRUE(fresh.sGaugeJenisLaporan->isHidden());
}

// The archive list closed without a choice: nothing changes and the pressed button works again.
TEST_F(ArchiveConsoleTest, RestoreWithoutAChoice) {
    FillAllReportTables();
    const QStringList before = TableRows("kivu_cr006");
    ScriptedPrompter prompter;
    Tfr_KIVU w;
    w.show();
    for (QPushButton* button : {w.bt_restore_data, w.bt_restore_point}) {
        prompter.answerYes();
        OnNextWindow<Tfr_DaftarBackupZOTRA>([](Tfr_DaftarBackupZOTRA* list) { Click(list->bt_close); });
        Click(button);
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        prompter.answerNo();
        Click(button);
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    }
    EXPECT_EQ(
        prompter.texts(),
        (QStringList{"Restore Data Hasil Pengiriman, lanjutkan ?", "Restore Data Hasil Pengiriman, lanjutkan ?",
                     "Restore Data dari Restore Point, lanjutkan ?", "Restore Data dari Restore Point, lanjutkan ?"}));
    EXPECT_EQ(TableRows("kivu_cr006"), before);
    EXPECT_EQ(w.per_tgl->date(), QDate(2026, 12, 11));
}

// Import All from the console: a missing ".ready" stops it with the file error, Export All usable again,
// gauges hidden, Save Point still off; a complete run opens Save Point.
TEST_F(ArchiveConsoleTest, ImportAllGates) {
    FillAllReportTables();
    ScriptedPrompter prompter;
    Tfr_KIVU w;
    w.show();
    QTemporaryDir dir;
    ASSERT_EQ(SubmissionExport({"01020101", "602317", QDate(2026, 12, 11)}).WriteAll(dir.path()),
              SubmissionExport::Outcome::Complete);
    exec("DELETE FROM kivu_proses_log"); // files made elsewhere: this week is not exported
    prompter.clear();
    const QString ready = dir.filePath("01020101.602317.0012.20261211.ready");
    QFile::rename(ready, ready + ".x");
    prompter.answerYes();
    prompter.folderAnswer(dir.path());
    Click(w.bt_import_text_all);
    EXPECT_TRUE(prompter.last().startsWith("Proses Import Form 0012 GAGAL...!\r\nFile tidak ditemukan: "));
    EXPECT_TRUE(w.bt_proses->isEnabled());
    EXPECT_FALSE(w.bt_save->isEnabled());
    EXPECT_TRUE(w.sGaugeJenisLaporan->isHidden());
    EXPECT_TRUE(w.sGaugeStatus->isHidden());

    QFile::rename(ready + ".x", ready);
    prompter.answerYes();
    prompter.folderAnswer(dir.path());
    Click(w.bt_import_text_all);
    EXPECT_EQ(prompter.last(), SubmissionExport::DoneMessage());
    EXPECT_EQ(prompter.folderInitials().last(), dir.path());
    EXPECT_TRUE(w.bt_save->isEnabled());
}
