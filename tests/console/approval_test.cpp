#include "ArchiveFixtures.h"
#include "ConsoleFixtures.h"
#include "KivuCli.h"
#include "ScriptedPrompter.h"
#include "TestWindows.h"
#include "console/Tfr_KIVU.h"
#include "console/Tfr_Persetujuan.h"
#include "console/logic/ArchivePoints.h"
#include "console/logic/WeekApproval.h"
#include "core/Session.h"
#include "forms/liquidity_operations/Tfr_FormKivuLQ003.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kivu;

namespace {

struct Attempt {
    QString login;
    QString password;
    QString message; // the beginning of the message it gets
};

// Setujui on the console: each attempt typed into its window in turn, until one is accepted; the window's summary.
QString approveInConsole(Tfr_KIVU& w, const QList<Attempt>& attempts, ScriptedPrompter& prompter) {
    QString summary;
    OnNextWindow<Tfr_Persetujuan>([&](Tfr_Persetujuan* d) {
        summary = d->lbl_ringkasan->text();
        for (const Attempt& a : attempts) {
            SCOPED_TRACE(a.login.toStdString());
            EXPECT_TRUE(d->isVisible());
            d->ed_user->clear();
            QTest::keyClicks(d->ed_user, a.login);
            QTest::keyClicks(d->ed_password, a.password);
            prompter.clear();
            Click(d->bt_setujui);
            ASSERT_EQ(prompter.texts().size(), 1);
            EXPECT_TRUE(prompter.last().startsWith(a.message)) << prompter.last().toStdString();
        }
        if (d->isVisible())
            Click(d->bt_batal);
    });
    Click(w.bt_setujui);
    return summary;
}

// An Edit of the first LQ003-A row's nominal through the console's form button and the list window.
void editThroughConsole(Tfr_KIVU& w) {
    OnNextWindow<Tfr_FormKivuLQ003>([](Tfr_FormKivuLQ003* list) {
        OnNextWindow<Tfr_EntryFormKivuLQ003>([](Tfr_EntryFormKivuLQ003* e) {
            e->setAmount("nominal", 777);
            Click(e->findChild<QPushButton*>("bt_save"));
        });
        Click(list->bt_edit);
        Click(list->bt_close);
    });
    Click(w.findChild<QPushButton*>("bt_form0800"));
}

const Attempt kAccepted{"operator", "operator123", "Data laporan tanggal 11 Desember 2026 disetujui oleh operator."};

} // namespace

class ApprovalTest : public DbSuite {
protected:
    void SetUp() override {
        ClearReportTables();
        for (const QString& t : ReportTables()) {
            exec("DELETE FROM " + t + "_arsip");
            exec("DROP TABLE IF EXISTS " + t + "_11122026");
        }
        for (const char* t : {"kivu_header_arsip", "kivu_riwayat", "kivu_persetujuan", "kivu_persetujuan_arsip",
                              "user_log", "daftar_dblock"})
            exec(QString("DELETE FROM ") + t);
        exec("UPDATE user SET flg_block = 'N'");
        exec("DELETE FROM parameter WHERE id IN ('KIVU_WAJIB_PERSETUJUAN', 'KIVU_PENYETUJU')");
        exec("INSERT INTO parameter (id, `value`) VALUES ('KIVU_PENYETUJU', 'admin, Operator')");
        exec("DELETE FROM sistem WHERE jenis = 'TGL_KIVU'");
        exec("INSERT INTO sistem (jenis, tanggal) VALUES ('TGL_KIVU', '2026-12-04')");
        fillDemoWeek(); // by admin: the maker of the week
    }
};

// The maker, a login not named as approver and a wrong password are refused with their reasons; a second login with
// its own password approves, and the console (and the session) stay the clerk's.
TEST_F(ApprovalTest, SecondLoginApprovesInTheConsole) {
    ScriptedPrompter prompter;
    Tfr_KIVU w;
    w.show();
    EXPECT_EQ(w.lbl_persetujuan->text(), "Belum disetujui");
    const QString summary = approveInConsole(
        w,
        {{"tamu", "x", "Maaf, login tamu tidak berhak menyetujui laporan (parameter KIVU_PENYETUJU)...!"},
         {"admin", "admin123", "Maaf, login admin telah mengubah data laporan minggu ini"},
         {"operator", "salah", "Maaf, user dan password yang anda masukkan salah...!"},
         kAccepted},
        prompter);
    EXPECT_EQ(summary, "Pemeriksaan periode 05/12/2026 s/d 11/12/2026: 0 temuan, 0 salah (akan ditolak OJK).");
    EXPECT_EQ(scalar("SELECT CONCAT(disetujui_oleh, ' ', tgl_laporan, ' ', LENGTH(digest)) FROM kivu_persetujuan"),
              "operator 2026-12-11 64");
    EXPECT_TRUE(w.lbl_persetujuan->text().startsWith("Disetujui oleh operator pada "))
        << w.lbl_persetujuan->text().toStdString();
    // The wrong password counts toward the approver's block, as at the login window.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM user_log WHERE ket LIKE 'Login Failed, ke : 1 : operator%'"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM daftar_dblock"), "0");
    EXPECT_EQ(SessionUser, "admin");
    EXPECT_EQ(SessionUserId, "1");

    // kivu-cli check tells the approval; an edit through the list window voids it.
    const CliRun check = RunKivuCli(QStringList{"check"} + AdminLogin());
    EXPECT_TRUE(check.err.contains("Disetujui oleh operator pada ")) << check.err.toStdString();
    editThroughConsole(w);
    EXPECT_EQ(w.lbl_persetujuan->text(), WeekApproval::VoidedText());
    EXPECT_EQ(WeekApproval::Status(QDate(2026, 12, 11), true).state, ApprovalStatus::State::Voided);
}

// With KIVU_WAJIB_PERSETUJUAN = 1 Export All (window and kivu-cli) refuses a week not approved or whose approval a
// change voided, inside or outside the program; an approved week is written and Update Status keeps its approver.
TEST_F(ApprovalTest, SwitchOnGatesExportAndArchiveKeepsTheApprover) {
    exec("INSERT INTO parameter (id, `value`) VALUES ('KIVU_WAJIB_PERSETUJUAN', '1')");
    ScriptedPrompter prompter;
    Tfr_KIVU w;
    w.show();
    QTemporaryDir dir;
    const QStringList exportArgs = QStringList{"export", "--folder", dir.path(), "--yes"} + AdminLogin();

    Click(w.bt_proses);
    EXPECT_TRUE(prompter.last().startsWith("Data laporan tanggal 11 Desember 2026 belum disetujui."))
        << prompter.last().toStdString();
    CliRun cli = RunKivuCli(exportArgs);
    EXPECT_EQ(cli.exitCode, 1);
    EXPECT_TRUE(cli.err.contains("belum disetujui")) << cli.err.toStdString();
    EXPECT_TRUE(FilesIn(dir).isEmpty());

    // kivu-cli approve: the maker is refused, the second login accepted.
    cli = RunKivuCli(QStringList{"approve", "--approver", "admin", "--yes"} + AdminLogin(), "admin123", "admin123\n");
    EXPECT_EQ(cli.exitCode, 1);
    EXPECT_TRUE(cli.err.contains("telah mengubah data laporan minggu ini")) << cli.err.toStdString();
    cli = RunKivuCli(QStringList{"approve", "--approver", "operator", "--yes"} + AdminLogin(), "admin123",
                     "operator123\n");
    EXPECT_EQ(cli.exitCode, 0) << cli.err.toStdString();
    EXPECT_TRUE(cli.err.contains("0 temuan, 0 salah")) << cli.err.toStdString();
    EXPECT_TRUE(cli.out.startsWith("Disetujui oleh operator pada ")) << cli.out.toStdString();

    // Voided by an edit in the program, then by one outside it (only the digest sees that one).
    editThroughConsole(w);
    prompter.clear();
    Click(w.bt_proses);
    EXPECT_TRUE(prompter.last().startsWith(WeekApproval::VoidedText())) << prompter.last().toStdString();
    cli = RunKivuCli(exportArgs);
    EXPECT_EQ(cli.exitCode, 1);
    EXPECT_TRUE(cli.err.contains(WeekApproval::VoidedText())) << cli.err.toStdString();
    approveInConsole(w, {kAccepted}, prompter);
    exec("UPDATE kivu_lq003 SET nominal = nominal + 1 ORDER BY no_cif LIMIT 1");
    prompter.clear();
    Click(w.bt_proses);
    EXPECT_TRUE(prompter.last().startsWith(WeekApproval::VoidedText())) << prompter.last().toStdString();
    EXPECT_TRUE(FilesIn(dir).isEmpty());

    // Approved again: written, saved, archived with its approver.
    approveInConsole(w, {kAccepted}, prompter);
    prompter.answerYes();
    prompter.folderAnswer(dir.path());
    Click(w.bt_proses);
    ASSERT_EQ(prompter.last(), SubmissionExport::DoneMessage());
    prompter.answerYes();
    Click(w.bt_save);
    ASSERT_EQ(prompter.last(), ArchivePoints::ArchivedMessage());
    prompter.answerYes();
    Click(w.bt_update_status);
    ASSERT_EQ(prompter.last(), ArchivePoints::ArchivedMessage());
    EXPECT_EQ(scalar("SELECT CONCAT(a.disetujui_oleh, ' ', a.digest = p.digest) FROM kivu_persetujuan_arsip a JOIN "
                     "kivu_persetujuan p ON p.tgl_laporan = '2026-12-11' WHERE a.kode_arsip = '11122026'"),
              "operator 1");
}
