#include "ArchiveFixtures.h"
#include "KivuCli.h"
#include "TestWindows.h"
#include "console/Tfr_HasilPemeriksaan.h"
#include "console/Tfr_KIVU.h"
#include "console/logic/ArchivePoints.h"
#include "console/logic/SubmissionImport.h"
#include "db/Tdm_bpr1.h"
#include "forms/framework/Tfr_ReportList.h"

#include <QChartView>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace kivu;

// The week's review in the console: Periksa, the findings window, its trends and Export All's question.
namespace {

// The finding rows of the window, "form | key | column | severity".
QStringList listed(Tfr_HasilPemeriksaan* w) {
    QStringList rows;
    for (int i = 0; i < w->tv_temuan->topLevelItemCount(); ++i) {
        QTreeWidgetItem* form = w->tv_temuan->topLevelItem(i);
        for (int j = 0; j < form->childCount(); ++j) {
            QTreeWidgetItem* row = form->child(j);
            rows << form->text(0) + " | " + row->text(0) + " | " + row->text(1) + " | " + row->text(2);
        }
    }
    return rows;
}

class ReviewConsoleTest : public DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        fillDemoWeek();
    }
    void SetUp() override {
        exec("DELETE FROM kivu_backup_log");
        exec("DELETE FROM kivu_proses_log");
        exec("DELETE FROM kivu_header");
        exec("UPDATE sistem SET tanggal = '2026-12-04' WHERE jenis = 'TGL_KIVU'");
        for (const QString& t : ReportTables())
            exec("DELETE FROM " + t + "_arsip");
    }
    void TearDown() override {
        for (const QString& t : ReportTables()) {
            exec("DROP TABLE IF EXISTS " + t + "_11122026");
            exec("DROP TABLE IF EXISTS " + t + "_18122026");
        }
        exec("DELETE FROM kivu_op001 WHERE sandi_kantor = 'ZZZ' OR saldo_akhir = 0");
        exec("UPDATE kivu_op002 SET saldo_akhir = saldo_awal + debet - kredit");
    }
    // A day of an unknown office (refused by the regulator) and a typed closing balance that does not follow.
    static void addFaults() {
        exec("INSERT INTO kivu_op001 VALUES ('D', 'ZZZ', '2026-12-07', 100, 20, 30, 90)");
        exec("UPDATE kivu_op002 SET saldo_akhir = saldo_akhir + 5 ORDER BY no_rekening_bank LIMIT 1");
    }
};

// Periksa lists the findings by form with a count per form; a double-click and Enter open the form on the row.
TEST_F(ReviewConsoleTest, PeriksaListsTheFindingsAndLeadsToTheRow) {
    addFaults();
    ScriptedPrompter prompter;
    Tfr_KIVU console;
    console.show();
    QStringList rows, counts;
    QString title;
    QList<QVariantList> opened;
    OnNextWindow<Tfr_HasilPemeriksaan>([&](Tfr_HasilPemeriksaan* w) {
        title = w->windowTitle();
        rows = listed(w);
        counts << w->lbl_ringkasan->text() << w->lbl_jumlah_form->text();
        QTreeWidgetItem* day = w->tv_temuan->topLevelItem(0)->child(0);
        auto closeList = [&](Tfr_ReportList* list) {
            opened << list->CurrentKey();
            list->reject();
        };
        OnNextWindow<Tfr_ReportList>(closeList);
        const QRect r = w->tv_temuan->visualItemRect(day);
        QTest::mouseClick(w->tv_temuan->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(w->tv_temuan->viewport(), Qt::LeftButton, {}, r.center());
        // Enter on the next finding (the OP002-A row) opens that form too.
        OnNextWindow<Tfr_ReportList>(closeList);
        w->tv_temuan->setFocus();
        w->tv_temuan->setCurrentItem(w->tv_temuan->topLevelItem(1)->child(0));
        QTest::keyClick(w->tv_temuan, Qt::Key_Return);
        Click(w->bt_close);
    });
    Click(console.bt_periksa);
    EXPECT_EQ(title, "Hasil Pemeriksaan");
    const QString op002 = scalar("SELECT no_rekening_bank FROM kivu_op002 ORDER BY no_rekening_bank LIMIT 1");
    EXPECT_EQ(rows, QStringList({"OP001-A (1 temuan) | sandi_kantor ZZZ, tanggal 07/12/2026 | sandi_kantor | salah",
                                 "OP002-A (1 temuan) | no_rekening_bank " + op002 + " | saldo_akhir | perlu dicek"}));
    EXPECT_EQ(counts, QStringList({"2 temuan: 1 salah (akan ditolak OJK), 1 perlu dicek", "OP001-A: 1   OP002-A: 1"}));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].value(0).toString(), "ZZZ");
    EXPECT_EQ(opened[0].value(1).toDate(), QDate(2026, 12, 7));
    EXPECT_EQ(opened[1], QVariantList({op002}));
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join('\n').toStdString();
}

// What Export All would refuse (here a "|" inside a name) Periksa finds first, on its row, before any export.
TEST_F(ReviewConsoleTest, PeriksaFindsWhatExportAllWouldRefuse) {
    const QString cif = scalar("SELECT MIN(no_cif) FROM kivu_lq003");
    const QString name = scalar("SELECT nama_nasabah FROM kivu_lq003 WHERE no_cif = '" + cif + "'");
    exec("UPDATE kivu_lq003 SET nama_nasabah = 'A|B' WHERE no_cif = '" + cif + "'");
    ScriptedPrompter prompter;
    Tfr_KIVU console;
    console.show();
    QStringList rows;
    QString problem;
    OnNextWindow<Tfr_HasilPemeriksaan>([&](Tfr_HasilPemeriksaan* w) {
        rows = listed(w);
        problem = w->Findings().value(0).problem;
        Click(w->bt_close);
    });
    Click(console.bt_periksa);
    exec("UPDATE kivu_lq003 SET nama_nasabah = '" + name + "' WHERE no_cif = '" + cif + "'");
    EXPECT_EQ(rows, QStringList{"LQ003-A (1 temuan) | no_cif " + cif + " | nama_nasabah | salah"});
    EXPECT_EQ(problem, "Nilai \"A|B\" berisi tanda \"|\"");
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join('\n').toStdString();
}

// With findings the regulator would refuse, Export All asks (No keeps everything back); with only figures to look
// at it shows them and goes on.
TEST_F(ReviewConsoleTest, ExportAllAsksOnlyForWhatTheRegulatorWouldRefuse) {
    addFaults();
    ScriptedPrompter prompter;
    Tfr_KIVU console;
    console.show();
    QTemporaryDir dir;
    // The rows are reviewed while they are written: the question comes once every form is written, and No leaves
    // the folder as it was.
    prompter.answerYes();
    prompter.folderAnswer(dir.path());
    prompter.answerNo();
    Click(console.bt_proses);
    EXPECT_EQ(prompter.texts(), QStringList({"Pastikan Anda sudah memilih Kode Jenis Laporan dengan benar, Lanjutkan ?",
                                             "Ada 1 temuan yang akan ditolak OJK. Tetap export ?",
                                             "Export dibatalkan, tidak ada file yang ditulis."}));
    EXPECT_TRUE(FilesIn(dir).isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    auto* shown = console.findChild<Tfr_HasilPemeriksaan*>();
    ASSERT_TRUE(shown && shown->isVisible());
    // The findings have the focus: Esc closes them, it does not offer to leave the console.
    EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
    const QPointer<Tfr_HasilPemeriksaan> findings(shown);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(!findings || !findings->isVisible());
    EXPECT_EQ(prompter.texts().size(), 3) << prompter.last().toStdString();
    EXPECT_EQ(shown->Findings().size(), 2);
    EXPECT_FALSE(console.bt_save->isEnabled());

    // Yes: the export runs as always.
    prompter.clear();
    prompter.answerYes();
    prompter.answerYes();
    prompter.folderAnswer(dir.path());
    Click(console.bt_proses);
    EXPECT_EQ(prompter.texts().value(1), "Ada 1 temuan yang akan ditolak OJK. Tetap export ?");
    EXPECT_EQ(prompter.last(), SubmissionExport::DoneMessage());
    EXPECT_EQ(FilesIn(dir).size(), 22);
    EXPECT_EQ(console.findChildren<Tfr_HasilPemeriksaan*>().size(), 1);

    // Only a figure to look at: no question about it.
    exec("DELETE FROM kivu_op001 WHERE sandi_kantor = 'ZZZ'");
    prompter.clear();
    prompter.answerYes();
    prompter.folderAnswer(dir.path());
    Click(console.bt_proses);
    EXPECT_EQ(prompter.last(), SubmissionExport::DoneMessage());
    EXPECT_FALSE(prompter.texts().join('\n').contains("temuan"));
    ASSERT_TRUE(console.findChild<Tfr_HasilPemeriksaan*>());
    EXPECT_EQ(console.findChild<Tfr_HasilPemeriksaan*>()->Findings().size(), 1);
    EXPECT_EQ(prompter.pendingAnswers(), 0);
}

// Export All reviews the rows as it writes them: a table of many rows is read once, not once for the review and
// once for the file, and the findings are those of the rows written.
TEST_F(ReviewConsoleTest, ExportAllReadsTheWeekOnce) {
    exec("INSERT INTO kivu_lq003 SELECT 'D', CONCAT('Z', seq), CONCAT('NASABAH ', seq), seq, 'Z', seq "
         "FROM seq_1_to_20000");
    auto rowsRead = [] {
        QSqlQuery q = dm_bpr1().Query("SHOW SESSION STATUS LIKE 'Handler_read_rnd_next'");
        return q.next() ? q.value(1).toLongLong() : -1;
    };
    ScriptedPrompter prompter;
    Tfr_KIVU console;
    console.show();
    QTemporaryDir dir;
    prompter.answerYes();
    prompter.folderAnswer(dir.path());
    prompter.answerYes();
    const qlonglong before = rowsRead();
    Click(console.bt_proses);
    const qlonglong read = rowsRead() - before;
    exec("DELETE FROM kivu_lq003 WHERE no_cif LIKE 'Z%'");
    EXPECT_EQ(prompter.last(), SubmissionExport::DoneMessage());
    EXPECT_GE(read, 20000);
    EXPECT_LT(read, 30000) << "rows read by the whole Export All";
    auto* shown = console.findChild<Tfr_HasilPemeriksaan*>();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->SalahCount(), 20000); // jenis_dpk "Z" is no code of the reference table
    EXPECT_EQ(prompter.texts().value(1), "Ada 20000 temuan yang akan ditolak OJK. Tetap export ?");
}

// Trends: the archived weeks and this week of the ratio, cash and credit forms, a week that moved too much marked.
TEST_F(ReviewConsoleTest, TrendsDrawTheArchivedWeeksAndMarkTheJumps) {
    exec("INSERT INTO kivu_backup_log (kode_arsip, tgl_awal, tgl_laporan) VALUES "
         "('04122026', '2026-11-28', '2026-12-04'), ('27112026', '2026-11-21', '2026-11-27')");
    for (const QString& t : ReportTables())
        exec("INSERT INTO " + t + "_arsip SELECT *, '04122026' FROM " + t);
    exec("INSERT INTO kivu_op001_arsip SELECT flag_detail, sandi_kantor, tanggal - INTERVAL 7 DAY, saldo_awal, debet, "
         "kredit, saldo_akhir * 3, '27112026' FROM kivu_op001");
    ScriptedPrompter prompter;
    Tfr_KIVU console;
    console.show();
    QStringList charts;
    QList<int> points, marked;
    OnNextWindow<Tfr_HasilPemeriksaan>([&](Tfr_HasilPemeriksaan* w) {
        w->pc_periksa->setCurrentWidget(w->ts_trends);
        for (QChartView* v : w->ts_trends->findChildren<QChartView*>()) {
            charts << v->objectName() + " " + v->chart()->title();
            const QList<QAbstractSeries*> series = v->chart()->series();
            points << static_cast<QLineSeries*>(series[0])->count();
            marked << static_cast<QScatterSeries*>(series[1])->count();
        }
        Click(w->bt_close);
    });
    Click(console.bt_periksa);
    EXPECT_EQ(charts,
              QStringList({"ch_0901 LQ005-A Cash Ratio %", "ch_1000 LQ006-A LDR %", "ch_0011 OP001-A Total Saldo Akhir",
                           "ch_0000 CR006-A Total Baki Debet", "ch_0001 CR007-A Total Baki Debet Sesudah",
                           "ch_0002 CR008-A Total Baki Debet Sesudah", "ch_0003 CR009-A Total Baki Debet"}));
    EXPECT_EQ(points, QList<int>({3, 3, 3, 3, 3, 3, 3}));
    // Only the cash fell to a third from the week before the last.
    EXPECT_EQ(marked, QList<int>({0, 0, 1, 0, 0, 0, 0}));
}

// The weekly order, as stored for each week: Save Point turns itself off once it ran, Update Status opens after a
// Save Point of a week not yet sent; after Ganti Periode the new week's Import All of every form, or its Export All,
// opens Save Point, and its Save Point opens Update Status again in the same console.
TEST_F(ReviewConsoleTest, TheButtonsKeepTheWeeklyOrder) {
    ScriptedPrompter prompter;
    Tfr_KIVU console;
    console.show();
    QTemporaryDir dir;
    prompter.answerYes();
    prompter.folderAnswer(dir.path());
    Click(console.bt_proses);
    ASSERT_EQ(prompter.last(), SubmissionExport::DoneMessage());
    ASSERT_TRUE(console.bt_save->isEnabled());
    prompter.answerYes();
    Click(console.bt_save);
    EXPECT_FALSE(console.bt_save->isEnabled());
    EXPECT_TRUE(console.bt_update_status->isEnabled());
    prompter.answerYes();
    Click(console.bt_update_status);
    ASSERT_EQ(prompter.last(), ArchivePoints::ArchivedMessage());
    EXPECT_FALSE(console.bt_update_status->isEnabled());

    // Import All of the sent files opens Save Point again; that Save Point does not open Update Status again.
    prompter.answerYes();
    prompter.folderAnswer(dir.path());
    Click(console.bt_import_text_all);
    ASSERT_TRUE(console.bt_save->isEnabled()) << prompter.last().toStdString();
    prompter.answerYes();
    Click(console.bt_save);
    ASSERT_EQ(prompter.last(), ArchivePoints::ArchivedMessage());
    EXPECT_FALSE(console.bt_save->isEnabled());
    EXPECT_FALSE(console.bt_update_status->isEnabled());

    // Ganti Periode: both stay off until the new week is exported or imported whole.
    prompter.answerYes();
    Click(console.bt_ganti_bulan);
    ASSERT_EQ(console.per_tgl->date(), QDate(2026, 12, 18));
    EXPECT_FALSE(console.bt_save->isEnabled());
    EXPECT_FALSE(console.bt_update_status->isEnabled());
    QTemporaryDir next;
    ASSERT_EQ(SubmissionExport({console.kode_sektor_ljk->text(), console.kode_ljk->text(), console.per_tgl->date()})
                  .WriteAll(next.path()),
              SubmissionExport::Outcome::Complete);
    exec("DELETE FROM kivu_proses_log WHERE tgl_laporan = '2026-12-18'"); // files made elsewhere
    // A form without its file: the import runs, and says why Save Point stays off.
    const QString lq006 = next.filePath("01020101.602317.1000.20261218");
    QFile::rename(lq006 + ".txt", lq006 + ".txt.x");
    prompter.answerYes();
    prompter.folderAnswer(next.path());
    Click(console.bt_import_text_all);
    EXPECT_EQ(prompter.last(), SubmissionImport::PartialMessage({"Form 1000 (kivu_lq006)"}));
    EXPECT_FALSE(console.bt_save->isEnabled());
    QFile::rename(lq006 + ".txt.x", lq006 + ".txt");
    prompter.answerYes();
    prompter.folderAnswer(next.path());
    Click(console.bt_import_text_all);
    EXPECT_EQ(prompter.last(), SubmissionExport::DoneMessage());
    EXPECT_TRUE(console.bt_save->isEnabled());
    EXPECT_FALSE(console.bt_update_status->isEnabled());

    prompter.answerYes(); // last week's dates are outside the new period: export anyway
    prompter.answerYes();
    prompter.folderAnswer(dir.path());
    Click(console.bt_proses);
    ASSERT_EQ(prompter.last(), SubmissionExport::DoneMessage());
    EXPECT_TRUE(console.bt_save->isEnabled());
    EXPECT_FALSE(console.bt_update_status->isEnabled());
    prompter.answerYes();
    Click(console.bt_save);
    ASSERT_EQ(prompter.last(), ArchivePoints::ArchivedMessage());
    EXPECT_FALSE(console.bt_save->isEnabled());
    EXPECT_TRUE(console.bt_update_status->isEnabled());
    // What the console shows is what is stored: another console opened now agrees.
    Tfr_KIVU other;
    EXPECT_FALSE(other.bt_save->isEnabled());
    EXPECT_TRUE(other.bt_update_status->isEnabled());
    prompter.answerYes();
    Click(console.bt_update_status);
    ASSERT_EQ(prompter.last(), ArchivePoints::ArchivedMessage());
    EXPECT_FALSE(console.bt_update_status->isEnabled());
    EXPECT_EQ(prompter.pendingAnswers(), 0);
}

} // namespace
