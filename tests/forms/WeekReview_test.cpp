#include "KivuCli.h"
#include "ReportTables.h"
#include "TestDatabase.h"
#include "TestWindows.h"

#include "forms/logic/FormCatalog.h"
#include "forms/logic/WeekReview.h"
#include <QRegularExpression>

#include <gtest/gtest.h>

// The week's review: one fault at a time in a filled demo week, each found as what it is and nothing else.
namespace {

using S = ReviewFinding::Severity;
using R = ReviewFinding::Rule;

const QDate kStart(2026, 12, 5);
const QDate kEnd(2026, 12, 11);

QString ruleName(R rule) {
    switch (rule) {
    case R::Code:
        return "code";
    case R::Required:
        return "required";
    case R::Figure:
        return "figure";
    case R::Hidden:
        return "hidden";
    case R::Date:
        return "date";
    case R::Week:
        return "week";
    }
    return {};
}

// "OP001-A saldo_akhir figure perlu dicek" per finding.
QStringList brief(const QList<ReviewFinding>& findings) {
    QStringList out;
    for (const ReviewFinding& f : findings)
        out << f.form + " " + f.column + " " + ruleName(f.rule) + " " + f.SeverityText();
    return out;
}

class WeekReviewTest : public DbSuite {
protected:
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        fillDemoWeek();
    }
    // Each fault lives in a transaction that is rolled back: the review reads on the same connection.
    void SetUp() override { exec("START TRANSACTION"); }
    void TearDown() override { exec("ROLLBACK"); }

    static QList<ReviewFinding> review() { return WeekReview(kStart, kEnd).Run(); }
};

TEST_F(WeekReviewTest, TheFilledDemoWeekHasNoFinding) {
    EXPECT_EQ(brief(review()), QStringList());
}

struct FaultCase {
    const char* name;
    const char* sql;
    QStringList expected;
};

// One row of the form changed (the first by key), and what the review says of it.
const QList<FaultCase>& faultCases() {
    static const QList<FaultCase> cases{
        // Codes: unknown, not selectable, blank where required.
        {"CR006 unknown code",
         "UPDATE kivu_cr006 SET jenis_kredit = 'XX' ORDER BY no_rekening LIMIT 1",
         {"CR006-A jenis_kredit code salah"}},
        {"CR006 unselectable code",
         "UPDATE kivu_cr006 SET jenis_kredit = '30' ORDER BY no_rekening LIMIT 1",
         {"CR006-A jenis_kredit code salah"}},
        {"CR007 unknown debtor kind",
         "UPDATE kivu_cr007 SET jenis_debitur = 'Q9' ORDER BY no_rekening LIMIT 1",
         {"CR007-A jenis_debitur code salah"}},
        {"CR008 blank cause",
         "UPDATE kivu_cr008 SET penyebab_penurunan = '' ORDER BY no_rekening LIMIT 1",
         {"CR008-A penyebab_penurunan code salah"}},
        {"CR009 unknown quality",
         "UPDATE kivu_cr009 SET kualitas_baru = '9' ORDER BY no_rekening LIMIT 1",
         {"CR009-A kualitas_baru code salah"}},
        {"OP001 unknown office",
         "UPDATE kivu_op001 SET sandi_kantor = 'ZZZ' ORDER BY sandi_kantor, tanggal LIMIT 1",
         {"OP001-A sandi_kantor code salah"}},
        {"OP002 unselectable bank",
         "UPDATE kivu_op002 SET sandi_bank = 'BPR' ORDER BY no_rekening_bank LIMIT 1",
         {"OP002-A sandi_bank code salah"}},
        {"OP003 unknown book",
         "UPDATE kivu_op003 SET jenis_buku = 'Q' ORDER BY sandi_kantor, jenis_buku LIMIT 1",
         {"OP003-A jenis_buku code salah"}},
        {"LQ003 unselectable kind",
         "UPDATE kivu_lq003 SET jenis_dpk = 'A' ORDER BY no_cif LIMIT 1",
         {"LQ003-A jenis_dpk code salah"}},
        {"LQ004 blank kind",
         "UPDATE kivu_lq004 SET jenis_dpk = '' ORDER BY no_cif LIMIT 1",
         {"LQ004-A jenis_dpk code salah"}},
        // Required texts.
        {"CR006 blank identity",
         "UPDATE kivu_cr006 SET no_identitas = '' ORDER BY no_rekening LIMIT 1",
         {"CR006-A no_identitas required salah"}},
        {"CR009 blank customer",
         "UPDATE kivu_cr009 SET no_cif = ' ' ORDER BY no_rekening LIMIT 1",
         {"CR009-A no_cif required salah"}},
        {"LQ003 blank identity",
         "UPDATE kivu_lq003 SET no_identitas = '' ORDER BY no_cif LIMIT 1",
         {"LQ003-A no_identitas required salah"}},
        {"OP002 blank customer",
         "UPDATE kivu_op002 SET no_cif = '' ORDER BY no_rekening_bank LIMIT 1",
         {"OP002-A no_cif required salah"}},
        // Figures against their parts.
        {"LQ005 typed cash and liquid",
         "UPDATE kivu_lq005 SET kas = 0, jumlah_alat_likuid = 120, cash_ratio = 4000",
         {"LQ005-A jumlah_alat_likuid figure perlu dicek", "LQ005-A cash_ratio figure perlu dicek"}},
        {"LQ005 ratio a cent off",
         "UPDATE kivu_lq005 SET cash_ratio = cash_ratio + 0.01",
         {"LQ005-A cash_ratio figure perlu dicek"}},
        {"LQ005 current liabilities",
         "UPDATE kivu_lq005 SET tabungan = tabungan + 1000",
         {"LQ005-A jumlah_kewajiban_lancar figure perlu dicek"}},
        {"LQ006 loans",
         "UPDATE kivu_lq006 SET kredit_pada_pihak_ke3_non_bank = kredit_pada_pihak_ke3_non_bank + 5",
         {"LQ006-A jumlah_kredit_yang_diberikan figure perlu dicek"}},
        {"LQ006 ratio", "UPDATE kivu_lq006 SET ldr = ldr + 1", {"LQ006-A ldr figure perlu dicek"}},
        {"OP001 closing",
         "UPDATE kivu_op001 SET debet = debet + 10 ORDER BY sandi_kantor, tanggal LIMIT 1",
         {"OP001-A saldo_akhir figure perlu dicek"}},
        {"OP002 closing",
         "UPDATE kivu_op002 SET kredit = kredit + 10 ORDER BY no_rekening_bank LIMIT 1",
         {"OP002-A saldo_akhir figure perlu dicek"}},
        {"OP003 stock",
         "UPDATE kivu_op003 SET jumlah_rusak = jumlah_rusak + 1 ORDER BY sandi_kantor, jenis_buku LIMIT 1",
         {"OP003-A jumlah_stok_akhir figure perlu dicek"}},
        {"CR008 decrease",
         "UPDATE kivu_cr008 SET peningkatan_baki_debet = peningkatan_baki_debet + 1 ORDER BY no_rekening LIMIT 1",
         {"CR008-A peningkatan_baki_debet figure perlu dicek"}},
        // Rows the list hides but the export writes.
        {"OP001 typed day closing at 0",
         "UPDATE kivu_op001 SET saldo_awal = 0, debet = 0, kredit = 0, saldo_akhir = 0 ORDER BY sandi_kantor, tanggal "
         "LIMIT 1",
         {"OP001-A saldo_akhir hidden perlu dicek"}},
        {"CR006 balance 0",
         "UPDATE kivu_cr006 SET baki_debet = 0 ORDER BY no_rekening LIMIT 1",
         {"CR006-A baki_debet hidden perlu dicek"}},
        {"OP003 stock 0",
         "UPDATE kivu_op003 SET jumlah_stok_awal = jumlah_stok_awal - jumlah_stok_akhir, jumlah_stok_akhir = 0 "
         "ORDER BY sandi_kantor, jenis_buku LIMIT 1",
         {"OP003-A jumlah_stok_akhir hidden perlu dicek"}},
        // Dates outside the period.
        {"OP001 day after the period",
         "UPDATE kivu_op001 SET tanggal = '2026-12-12' ORDER BY tanggal DESC LIMIT 1",
         {"OP001-A tanggal date salah"}},
        {"LQ005 last week", "UPDATE kivu_lq005 SET periode_data = '2026-12-04'", {"LQ005-A periode_data date salah"}},
        {"LQ006 zero date", "UPDATE kivu_lq006 SET periode_data = '1899-12-30'", {"LQ006-A periode_data date salah"}},
    };
    return cases;
}

class WeekReviewFault : public WeekReviewTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(WeekReviewFault, IsFoundAsWhatItIs) {
    exec(GetParam().sql);
    const QList<ReviewFinding> found = review();
    EXPECT_EQ(brief(found), GetParam().expected);
    for (const ReviewFinding& f : found)
        EXPECT_FALSE(f.key.isEmpty()) << f.problem.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, WeekReviewFault, ::testing::ValuesIn(faultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& testInfo) {
                             QString n = testInfo.param.name;
                             n.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
                             return n.toStdString();
                         });

// A finding names the row by its key and says what is wrong in the clerk's words.
TEST_F(WeekReviewTest, AFindingNamesItsRowAndWhatIsWrong) {
    exec("INSERT INTO kivu_op001 VALUES ('D', 'ZZZ', '2026-12-14', 100, 20, 30, 0)");
    const QList<ReviewFinding> found = review();
    ASSERT_EQ(found.size(), 4) << brief(found).join(", ").toStdString();
    EXPECT_EQ(found[0].kodeForm, "0011");
    EXPECT_EQ(found[0].key, "sandi_kantor ZZZ, tanggal 14/12/2026");
    EXPECT_EQ(found[0].keyValues, QVariantList({"ZZZ", QDate(2026, 12, 14)}));
    EXPECT_EQ(found[0].problem, "Kode \"ZZZ\" tidak ada di kivu_ref_kantor");
    EXPECT_EQ(found[1].problem, "Tanggal 14/12/2026 di luar periode 05/12/2026 s/d 11/12/2026");
    EXPECT_EQ(found[2].problem, "Saldo Akhir Hari 0.00, seharusnya 90.00");
    EXPECT_EQ(found[3].problem, "Baris tidak tampil di daftar (saldo_akhir 0.00) tetapi ikut di-export");
    EXPECT_EQ(WeekReview::SalahCount(found), 2);
    EXPECT_EQ(WeekReview::ExportQuestion(2), "Ada 2 temuan yang akan ditolak OJK. Tetap export ?");
}

// A week of bad rows is counted whole but only the first findings are kept (the window and the export's
// standard error list those); a sink takes every finding as it is found, keeping none.
TEST_F(WeekReviewTest, KeepsTheFirstFindingsAndCountsThemAll) {
    exec("INSERT INTO kivu_op001 VALUES ('D', 'ZZZ', '2026-12-14', 100, 20, 30, 0)");
    WeekReview limited(kStart, kEnd);
    limited.SetKeepLimit(1);
    EXPECT_EQ(brief(limited.Run()), QStringList{"OP001-A sandi_kantor code salah"});
    EXPECT_EQ(limited.FoundCount(), 4);
    EXPECT_EQ(limited.SalahCount(), 2);
    EXPECT_EQ(limited.LeftOutLine(), "... dan 3 temuan lainnya (semuanya: kivu-cli check)");

    WeekReview streamed(kStart, kEnd);
    QList<ReviewFinding> seen;
    streamed.SetSink([&](const ReviewFinding& f) { seen << f; });
    EXPECT_TRUE(streamed.Run().isEmpty());
    EXPECT_EQ(brief(seen), brief(review()));
    EXPECT_EQ(streamed.LeftOutLine(), "");
}

// The week beside the last archived week: an emptied form and a total beyond the allowed share.
class WeekChange : public WeekReviewTest {
protected:
    void SetUp() override {
        WeekReviewTest::SetUp();
        exec("DELETE FROM kivu_backup_log");
        // Last week archived as this week's rows; three weeks before with a tenth of the cash.
        exec("INSERT INTO kivu_backup_log (kode_arsip, tgl_awal, tgl_laporan) VALUES "
             "('04122026', '2026-11-28', '2026-12-04'), ('27112026', '2026-11-21', '2026-11-27')");
        for (const QString& t : ReportTables()) {
            exec("DELETE FROM " + t + "_arsip");
            exec("INSERT INTO " + t + "_arsip SELECT *, '04122026' FROM " + t);
        }
        exec("INSERT INTO kivu_op001_arsip SELECT flag_detail, sandi_kantor, tanggal - INTERVAL 7 DAY, saldo_awal / "
             "10, debet / 10, kredit / 10, saldo_akhir / 10, '27112026' FROM kivu_op001");
    }
};

TEST_F(WeekChange, TheSameWeekAsTheLastArchiveHasNoFinding) {
    EXPECT_EQ(brief(review()), QStringList());
}

TEST_F(WeekChange, AnEmptiedFormAndAHalvedTotalAreToLookAt) {
    exec("DELETE FROM kivu_cr007");
    // A third, to the cent (a figure with more decimals is a finding of its own), the closing balance following.
    exec("UPDATE kivu_op001 SET saldo_awal = ROUND(saldo_awal / 3, 2), debet = ROUND(debet / 3, 2), "
         "kredit = ROUND(kredit / 3, 2), saldo_akhir = ROUND(saldo_awal + debet - kredit, 2)");
    const QList<ReviewFinding> found = review();
    EXPECT_EQ(brief(found),
              QStringList({"CR007-A baki_debet_sesudah week perlu dicek", "OP001-A saldo_akhir week perlu dicek"}));
    ASSERT_EQ(found.size(), 2);
    EXPECT_TRUE(found[0].key.isEmpty());
    EXPECT_TRUE(found[0].problem.startsWith("Form kosong minggu ini, minggu 04/12/2026 (arsip 04122026) "))
        << found[0].problem.toStdString();
    EXPECT_TRUE(found[1].problem.startsWith("Total Saldo Akhir berubah -66.7% dari minggu 04/12/2026"))
        << found[1].problem.toStdString();
    EXPECT_TRUE(found[1].problem.endsWith("(batas 50.0%)")) << found[1].problem.toStdString();

    // A wider share kept in the parameter store lets the change pass.
    exec("REPLACE INTO parameter (id, `value`) VALUES ('KIVU_BATAS_PERUBAHAN', '70')");
    EXPECT_EQ(brief(review()), QStringList({"CR007-A baki_debet_sesudah week perlu dicek"}));
}

// The trend: archived weeks oldest first, then this week; a week whose total moved beyond the share is marked.
TEST_F(WeekChange, TheTrendMarksTheWeeksThatMovedTooMuch) {
    WeekReview r(kStart, kEnd);
    const QList<WeekFigures> trend = r.Trend("0011");
    ASSERT_EQ(trend.size(), 3);
    EXPECT_EQ(trend[0].kodeArsip, "27112026");
    EXPECT_EQ(trend[1].kodeArsip, "04122026");
    EXPECT_EQ(trend[2].kodeArsip, "");
    EXPECT_NEAR(trend[0].total * 10, trend[2].total, 0.01);
    EXPECT_EQ(trend[1].total, trend[2].total);
    EXPECT_EQ(trend[2].rows, qlonglong(scalar("SELECT COUNT(*) FROM kivu_op001").toInt()));
    EXPECT_EQ(QList<bool>({trend[0].marked, trend[1].marked, trend[2].marked}), QList<bool>({false, true, false}));
}

} // namespace
