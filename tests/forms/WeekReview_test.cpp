/*
 * Runs WeekReview over a demo week in the database and compares its findings, order included, with
 * lists written out by hand. Each test opens a transaction, changes some rows with SQL or leaves
 * them alone, reviews the week and rolls back, so one fill serves all tests of a suite. Findings
 * are cut down to short lines, which lets a table of fault cases pair its SQL with the exact text
 * expected. The later tests add archived rows of earlier weeks, so that the review and the trend
 * have something to hold this week against.
 */
#include "KivuCli.h"
#include "ReportTables.h"
#include "TestDatabase.h"
#include "TestWindows.h"

#include "forms/logic/FormCatalog.h"
#include "forms/logic/WeekReview.h"
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kivu;

// The week's review: one fault at a time in a filled demo week, each found as what it is and nothing else.
namespace {

using S = ReviewFinding::Severity;
using R = ReviewFinding::Rule;

// The fault cases spell out dates around this period as literals: 2026-12-04 is the day before it,
// 2026-12-12 the day after, 2026-12-08 a day inside it that is not its end. Moving the week means
// moving those as well.
const QDate kStart(2026, 12, 5);
const QDate kEnd(2026, 12, 11);

// These words are the tests' own spelling of the rules and part of each expected line, so changing
// one breaks the cases that quote it. The switch has no default, which lets a compiler that warns
// of unhandled enumerators point at a rule added later.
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
    case R::Flag:
        return "flag";
    case R::Key:
        return "key";
    case R::Value:
        return "value";
    case R::Customer:
        return "customer";
    }
    // Reached only for a value outside the cases above. The empty name leaves two blanks in a row
    // in the line, which matches no expected text.
    return {};
}

// "OP001-A saldo_akhir figure perlu dicek" per finding.
QStringList brief(const QList<ReviewFinding>& findings) {
    // The lines keep the order in which the review gave its findings, so comparing them with an
    // expected list checks order and number as well as content.
    QStringList out;
    for (const ReviewFinding& f : findings)
        out << f.form + " " + f.column + " " + ruleName(f.rule) + " " + f.SeverityText();
    return out;
}

// The parameterised cases and the archive tests derive from this fixture and inherit its fill and
// rollback. Googletest calls SetUpTestSuite once for each suite, derived suites included, not once
// for each test.
class WeekReviewTest : public DbSuite {
protected:
    // The fill comes after the base set-up and before any test's START TRANSACTION, so a ROLLBACK
    // takes a test back to the filled week and not to the state before the fill.
    static void SetUpTestSuite() {
        DbSuite::SetUpTestSuite();
        fillDemoWeek();
    }
    // Each fault lives in a transaction that is rolled back: the review reads on the same connection.
    void SetUp() override { exec("START TRANSACTION"); }
    // Runs after a failed assertion too. A test's SQL must keep to data statements: MySQL commits
    // implicitly on DDL such as TRUNCATE or ALTER, and the change would then outlive this
    // ROLLBACK.
    void TearDown() override { exec("ROLLBACK"); }

    // Builds a new WeekReview for each call, so a test can change rows and review again without
    // findings or counts left from the run before.
    static QList<ReviewFinding> review() { return WeekReview(kStart, kEnd).Run(); }
};

// The baseline for the fault cases: they compare the whole list of findings, so a single finding
// in the untouched week would turn up in their results and fail them too.
TEST_F(WeekReviewTest, TheFilledDemoWeekHasNoFinding) {
    EXPECT_EQ(brief(review()), QStringList());
}

// An empty expected list is a case as well: it says that the change is legitimate and must give no
// finding.
struct FaultCase {
    // Becomes the googletest name once its punctuation is replaced, so it must differ from the
    // other names by letters or digits.
    std::string name;
    // The last statement takes no separator: split() keeps empty parts, and a trailing one would
    // send an empty statement to the database.
    QString sql; // statements separated by ";\n"
    QStringList expected;
};

// Each report table with its form and the order of its key.
struct Table {
    const char* form;
    const char* table;
    // Pasted into ORDER BY as it stands, so it may name several columns. Without it LIMIT 1 would
    // change whichever row the server met first.
    const char* order;
};
// The two LQ forms ordered by periode_data are changed without LIMIT in the cases below, and one
// finding is expected for each wrong date, so those cases rely on the demo week giving them one
// row each.
const QList<Table> kTables{{"CR006-A", "kivu_cr006", "no_rekening"},
                           {"CR007-A", "kivu_cr007", "no_rekening"},
                           {"CR008-A", "kivu_cr008", "no_rekening"},
                           {"CR009-A", "kivu_cr009", "no_rekening"},
                           {"LQ003-A", "kivu_lq003", "no_cif"},
                           {"LQ004-A", "kivu_lq004", "no_cif"},
                           {"LQ005-A", "kivu_lq005", "periode_data"},
                           {"LQ006-A", "kivu_lq006", "periode_data"},
                           {"OP001-A", "kivu_op001", "sandi_kantor, tanggal"},
                           {"OP002-A", "kivu_op002", "no_rekening_bank"},
                           {"OP003-A", "kivu_op003", "sandi_kantor, jenis_buku"}};

// The faults the regulator refuses, or that the file would carry wrongly, in every form where they apply: one row
// changed (the first by key) and the one finding it gives.
QList<FaultCase> fileFaults() {
    // Gives 33 cases: a wrong flag for each of the 11 tables, two account faults for each of the 5
    // forms keyed by an account number, and three debtor faults for each of the 4 CR forms. A form
    // added to kTables gets those that fit its code.
    QList<FaultCase> cases;
    // For the first table and "flag_detail = 'X'" this gives "UPDATE kivu_cr006 SET flag_detail =
    // 'X' ORDER BY no_rekening LIMIT 1". MySQL sorts before it applies the limit, so the row with
    // the lowest key is the one changed, even when the key column itself is being set.
    auto one = [](const Table& t, const QString& set) {
        return "UPDATE " + QString(t.table) + " SET " + set + " ORDER BY " + t.order + " LIMIT 1";
    };
    for (const Table& t : kTables) {
        const QString form = t.form;
        cases << FaultCase{
            form.left(5).toStdString() + " flag X", one(t, "flag_detail = 'X'"), {form + " flag_detail flag salah"}};
        // The duplicate case takes two statements because MySQL refuses an UPDATE whose subquery
        // reads the table being updated; the lowest account goes through the variable @lo instead.
        // The added hyphen keeps the two stored accounts different, so the expected key finding
        // shows that the review compares accounts as written, not as stored. The table needs two
        // rows or more, or the highest account would be the lowest one itself.
        if (form.startsWith("CR") || form.startsWith("OP002")) {
            const QString account = form.startsWith("CR") ? "no_rekening" : "no_rekening_bank";
            // 'A-F.I' is not blank in the table, so a test for an empty column would let it pass.
            // The case expects the key rule, not the required rule, to speak.
            cases << FaultCase{form.left(5).toStdString() + " account empty once written",
                               one(t, account + " = 'A-F.I'"),
                               {form + " " + account + " key salah"}};
            // The highest account written as the lowest one: two rows for one account in the file.
            cases << FaultCase{form.left(5).toStdString() + " two rows one written account",
                               "SET @lo = (SELECT MIN(" + account + ") FROM " + t.table + ");\nUPDATE " + t.table +
                                   " SET " + account + " = CONCAT(@lo, '-') ORDER BY " + account + " DESC LIMIT 1",
                               {form + " " + account + " key salah"}};
        }
        // Three faults that must not be mixed up: an empty debtor name and an unknown customer
        // number are both put under the customer rule as something to check, while a name with a
        // pipe in it breaks the value rule and is refused.
        if (form.startsWith("CR")) {
            cases << FaultCase{form.left(5).toStdString() + " debtor without a name",
                               one(t, "nama_debitur = ''"),
                               {form + " nama_debitur customer perlu dicek"}};
            cases << FaultCase{form.left(5).toStdString() + " customer the core does not hold",
                               one(t, "no_cif = 'ZZ999'"),
                               {form + " no_cif customer perlu dicek"}};
            cases << FaultCase{form.left(5).toStdString() + " a pipe in the name",
                               one(t, "nama_debitur = 'A|B'"),
                               {form + " nama_debitur value salah"}};
        }
    }
    return cases;
}

// One row of the form changed (the first by key), and what the review says of it.
const QList<FaultCase>& faultCases() {
    // Built on the first call and kept for the run, generated cases first. MySQL carries out the
    // assignments of a single-table UPDATE from left to right, and several cases need that: in the
    // LQ005 tie, cash_ratio divides the jumlah_alat_likuid set just before it. That tie has 50, 50
    // and 20 as its savings; the largest amount occurs twice, so the excess must be 0. For the
    // ratio, 464640 / 1000000 * 100 is 46.464, written as 46.46: a stored 46.458 also prints as
    // 46.46 and passes, while 46.45 is a finding.
    static const QList<FaultCase> cases =
        fileFaults() +
        QList<FaultCase>{
            // Values Export All refuses, and dates it would write as 18991230.
            {"LQ003 line break in a name",
             "UPDATE kivu_lq003 SET nama_nasabah = CONCAT('A', CHAR(13), CHAR(10), 'B') ORDER BY no_cif LIMIT 1",
             {"LQ003-A nama_nasabah value salah"}},
            {"LQ004 tab in a name",
             "UPDATE kivu_lq004 SET nama_nasabah = CONCAT('A', CHAR(9), 'B') ORDER BY no_cif LIMIT 1",
             {"LQ004-A nama_nasabah value salah"}},
            {"OP002 NUL in a customer",
             "UPDATE kivu_op002 SET no_cif = CONCAT('C', CHAR(0), '1') ORDER BY no_rekening_bank LIMIT 1",
             {"OP002-A no_cif value salah"}},
            {"CR008 name outside the code page",
             "UPDATE kivu_cr008 SET nama_debitur = _utf8mb4 0xE4B8AD ORDER BY no_rekening LIMIT 1",
             {"CR008-A nama_debitur value salah"}},
            {"CR006 no start date",
             "UPDATE kivu_cr006 SET tanggal_mulai = NULL ORDER BY no_rekening LIMIT 1",
             {"CR006-A tanggal_mulai date salah"}},
            {"CR006 zero due date",
             "UPDATE kivu_cr006 SET tanggal_jatuh_tempo = '1899-12-30' ORDER BY no_rekening LIMIT 1",
             {"CR006-A tanggal_jatuh_tempo date salah"}},
            {"CR007 no top-up date",
             "UPDATE kivu_cr007 SET tanggal_topup = NULL ORDER BY no_rekening LIMIT 1",
             {"CR007-A tanggal_topup date salah"}},
            {"CR009 zero quality date",
             "UPDATE kivu_cr009 SET tanggal_perubahan_kualitas = '1899-12-30' ORDER BY no_rekening LIMIT 1",
             {"CR009-A tanggal_perubahan_kualitas date salah"}},
            // Rows of another week.
            {"CR007 top-up of last week",
             "UPDATE kivu_cr007 SET tanggal_topup = '2026-12-04' ORDER BY no_rekening LIMIT 1",
             {"CR007-A tanggal_topup date salah"}},
            {"CR009 quality change after the week",
             "UPDATE kivu_cr009 SET tanggal_perubahan_kualitas = '2026-12-12' ORDER BY no_rekening LIMIT 1",
             {"CR009-A tanggal_perubahan_kualitas date salah"}},
            {"LQ005 a day of the week that is not its end",
             "UPDATE kivu_lq005 SET periode_data = '2026-12-08'",
             {"LQ005-A periode_data date salah"}},
            {"LQ006 a day of the week that is not its end",
             "UPDATE kivu_lq006 SET periode_data = '2026-12-05'",
             {"LQ006-A periode_data date salah"}},
            {"LQ003 customer the core does not hold",
             "UPDATE kivu_lq003 SET no_cif = 'ZZ999' ORDER BY no_cif LIMIT 1",
             {"LQ003-A no_cif customer perlu dicek"}},
            {"LQ004 customer the core does not hold",
             "UPDATE kivu_lq004 SET no_cif = 'ZZ999' ORDER BY no_cif LIMIT 1",
             {"LQ004-A no_cif customer perlu dicek"}},
            // One rule for a tie of LQ005's savings: no excess, as the import view writes it.
            {"LQ005 a tie of the largest savings has no excess",
             "UPDATE kivu_lq005 SET tabungan_pada_bank_lain = 50, tabungan_bank_umum_lain_pada_bank = 50, "
             "tabungan_bpr_lain_pada_bank = 20, selisih_lebih_antar_bank = 0, jumlah_alat_likuid = kas + giro, "
             "cash_ratio = jumlah_alat_likuid / jumlah_kewajiban_lancar * 100",
             {}},
            // The change columns are typed: either sign of the difference stands, in both forms.
            {"CR008 decrease typed as a negative change",
             "UPDATE kivu_cr008 SET peningkatan_baki_debet = -peningkatan_baki_debet ORDER BY no_rekening LIMIT 1",
             {}},
            {"CR007 top-up typed as before less after",
             "UPDATE kivu_cr007 SET peningkatan_plafon = -peningkatan_plafon, "
             "peningkatan_baki_debet = -peningkatan_baki_debet ORDER BY no_rekening LIMIT 1",
             {}},
            {"CR007 limit change that is neither",
             "UPDATE kivu_cr007 SET peningkatan_plafon = peningkatan_plafon + 1 ORDER BY no_rekening LIMIT 1",
             {"CR007-A peningkatan_plafon figure perlu dicek"}},
            // A ratio is told to the cent the file writes.
            {"LQ005 ratio off below what prints",
             "UPDATE kivu_lq005 SET kas = 464640, giro = 0, tabungan_pada_bank_lain = 0, "
             "tabungan_bank_umum_lain_pada_bank = 0, tabungan_bpr_lain_pada_bank = 0, selisih_lebih_antar_bank = 0, "
             "jumlah_alat_likuid = 464640, kewajiban_segera_dibayar = 1000000, tabungan = 0, deposito = 0, "
             "jumlah_kewajiban_lancar = 1000000, cash_ratio = 46.458",
             {}},
            {"LQ005 ratio off by a printed cent",
             "UPDATE kivu_lq005 SET kas = 464640, giro = 0, tabungan_pada_bank_lain = 0, "
             "tabungan_bank_umum_lain_pada_bank = 0, tabungan_bpr_lain_pada_bank = 0, selisih_lebih_antar_bank = 0, "
             "jumlah_alat_likuid = 464640, kewajiban_segera_dibayar = 1000000, tabungan = 0, deposito = 0, "
             "jumlah_kewajiban_lancar = 1000000, cash_ratio = 46.45",
             {"LQ005-A cash_ratio figure perlu dicek"}},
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
             "UPDATE kivu_op001 SET saldo_awal = 0, debet = 0, kredit = 0, saldo_akhir = 0 ORDER BY sandi_kantor, "
             "tanggal "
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
            {"LQ005 last week",
             "UPDATE kivu_lq005 SET periode_data = '2026-12-04'",
             {"LQ005-A periode_data date salah"}},
            {"LQ006 zero date",
             "UPDATE kivu_lq006 SET periode_data = '1899-12-30'",
             {"LQ006-A periode_data date salah"}},
        };
    // A new case should break one rule and keep the others satisfied, or say so by expecting more
    // lines. The OP003 case for stock 0 shows how: it lowers the opening stock by the closing
    // stock and then sets the closing stock to 0, so the sum still holds and only the hidden row
    // is reported. Setting the closing stock alone would bring a figure finding along.
    return cases;
}

// Takes WithParamInterface and not TestWithParam, because the fixture is already a googletest Test
// and a second Test base would make the class ambiguous.
class WeekReviewFault : public WeekReviewTest, public ::testing::WithParamInterface<FaultCase> {};

// The whole list is compared, so a fault that also sets off a second rule fails here just as one
// that is not found.
TEST_P(WeekReviewFault, IsFoundAsWhatItIs) {
    // The statements run in their written order on one connection; a MySQL user variable such as
    // @lo lives only within its connection, and the second statement reads what the first one set.
    for (const QString& statement : GetParam().sql.split(";\n"))
        exec(statement);
    const QList<ReviewFinding> found = review();
    EXPECT_EQ(brief(found), GetParam().expected);
    // The cases concern single rows, so each finding must carry the key that leads to its row.
    // Findings about a form as a whole, as in the archive tests, have an empty key.
    for (const ReviewFinding& f : found)
        EXPECT_FALSE(f.key.isEmpty()) << f.problem.toStdString();
}

// The last argument names each case from its text, so that a failure shows the fault and not just
// an index.
INSTANTIATE_TEST_SUITE_P(Cases, WeekReviewFault, ::testing::ValuesIn(faultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& testInfo) {
                             QString n = QString::fromStdString(testInfo.param.name);
                             // Googletest accepts only letters, digits and underscores here:
                             // "CR007 no top-up date" becomes "CR007_no_top_up_date". Two names
                             // that end up equal are rejected when the tests are registered.
                             n.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
                             return n.toStdString();
                         });

// A finding names the row by its key and says what is wrong in the clerk's words.
TEST_F(WeekReviewTest, AFindingNamesItsRowAndWhatIsWrong) {
    // One row that breaks four rules: an unknown office, a day after the period, a closing balance
    // of 0 where 100 + 20 - 30 = 90 is due, and a balance of 0 that hides it from the list. The
    // values go in by position, so they depend on the column order of kivu_op001.
    exec("INSERT INTO kivu_op001 VALUES ('D', 'ZZZ', '2026-12-14', 100, 20, 30, 0)");
    const QList<ReviewFinding> found = review();
    // ASSERT and not EXPECT, because the lines below index the list and would read past its end if
    // findings were missing.
    ASSERT_EQ(found.size(), 4) << brief(found).join(", ").toStdString();
    EXPECT_EQ(found[0].kodeForm, "0011");
    EXPECT_EQ(found[0].key, "sandi_kantor ZZZ, tanggal 14/12/2026");
    // The same key twice: as text for the clerk with the day first, and here as typed values, with
    // the date still a QDate.
    EXPECT_EQ(found[0].keyValues, QVariantList({"ZZZ", QDate(2026, 12, 14)}));
    EXPECT_EQ(found[0].problem, "Kode \"ZZZ\" tidak ada di kivu_ref_kantor");
    EXPECT_EQ(found[1].problem, "Tanggal 14/12/2026 di luar periode 05/12/2026 s/d 11/12/2026");
    EXPECT_EQ(found[2].problem, "Saldo Akhir Hari 0.00, seharusnya 90.00");
    EXPECT_EQ(found[3].problem, "Baris tidak tampil di daftar (saldo_akhir 0.00) tetapi ikut di-export");
    // Only the unknown code and the date outside the period count as "salah"; the wrong figure and
    // the hidden row are "perlu dicek".
    EXPECT_EQ(WeekReview::SalahCount(found), 2);
    EXPECT_EQ(WeekReview::ExportQuestion(2), "Ada 2 temuan yang akan ditolak OJK. Tetap export ?");
}

// A week of bad rows is counted whole but only the first findings are kept (the window and the export's
// standard error list those); a sink takes every finding as it is found, keeping none.
TEST_F(WeekReviewTest, KeepsTheFirstFindingsAndCountsThemAll) {
    exec("INSERT INTO kivu_op001 VALUES ('D', 'ZZZ', '2026-12-14', 100, 20, 30, 0)");
    WeekReview limited(kStart, kEnd);
    // Must be set before Run(). The limit bounds the list that is kept, not the counting.
    limited.SetKeepLimit(1);
    EXPECT_EQ(brief(limited.Run()), QStringList{"OP001-A sandi_kantor code salah"});
    EXPECT_EQ(limited.FoundCount(), 4);
    // Counted over all four findings, though only one of the two "salah" findings was kept. The
    // static SalahCount used in the test above sees just the list it is given.
    EXPECT_EQ(limited.SalahCount(), 2);
    // Found less kept: 4 - 1 = 3.
    EXPECT_EQ(limited.LeftOutLine(), "... dan 3 temuan lainnya (semuanya: kivu-cli check)");

    WeekReview streamed(kStart, kEnd);
    // The sink holds a reference to this list, so the list has to live until Run() has returned.
    QList<ReviewFinding> seen;
    streamed.SetSink([&](const ReviewFinding& f) { seen << f; });
    EXPECT_TRUE(streamed.Run().isEmpty());
    EXPECT_EQ(brief(seen), brief(review()));
    // Nothing counts as left out although nothing was kept, since the sink has had every finding.
    EXPECT_EQ(streamed.LeftOutLine(), "");
}

// The week beside the last archived week: an emptied form and a total beyond the allowed share.
class WeekChange : public WeekReviewTest {
protected:
    // The base call comes first so that the transaction is already open: the emptied log and the
    // rewritten archive tables are then rolled back with the rest.
    void SetUp() override {
        WeekReviewTest::SetUp();
        // Leaves the two weeks logged below as the only archives, so the latest one is known to be
        // 04122026.
        exec("DELETE FROM kivu_backup_log");
        // Last week archived as this week's rows; three weeks before with a tenth of the cash.
        exec("INSERT INTO kivu_backup_log (kode_arsip, tgl_awal, tgl_laporan) VALUES "
             "('04122026', '2026-11-28', '2026-12-04'), ('27112026', '2026-11-21', '2026-11-27')");
        // An archive table holds the columns of its report table followed by the archive code,
        // which is why SELECT * plus one literal fits. The step after this loop adds 1 to the
        // total column of one archived row in five forms: enough to make the rows differ from this
        // week's, too little to move a total beyond the share. Any row will do there, hence LIMIT
        // 1 without an order.
        for (const QString& t : ReportTables()) {
            exec("DELETE FROM " + t + "_arsip");
            exec("INSERT INTO " + t + "_arsip SELECT *, '04122026' FROM " + t);
        }
        // Last week was not this week to the cent: a form whose rows are all last week's is another fault.
        for (const CatalogForm& f : FormCatalog())
            if (f.descriptor && QStringList({"CR006-A", "CR008-A", "LQ003-A", "LQ004-A", "OP002-A"}).contains(f.code))
                exec("UPDATE " + f.descriptor->table + "_arsip SET " + f.descriptor->totalColumn + " = " +
                     f.descriptor->totalColumn + " + 1 LIMIT 1");
        // Only OP001 gets rows for the older week, with dates seven days earlier and amounts
        // divided by ten. It is inserted after the copy, because the loop empties the archive
        // table first.
        exec("INSERT INTO kivu_op001_arsip SELECT flag_detail, sandi_kantor, tanggal - INTERVAL 7 DAY, saldo_awal / "
             "10, debet / 10, kredit / 10, saldo_akhir / 10, '27112026' FROM kivu_op001");
    }
};

// Also shows which archive counts: against 27112026 the OP001 total would be ten times as large
// and would be reported, so the review must be using 04122026.
TEST_F(WeekChange, TheSameWeekAsTheLastArchiveHasNoFinding) {
    EXPECT_EQ(brief(review()), QStringList());
}

TEST_F(WeekChange, AnEmptiedFormAndAHalvedTotalAreToLookAt) {
    // Only this week's rows go; the archived ones remain, and that is what makes the empty form a
    // finding. The UPDATE after it relies on MySQL assigning from left to right: saldo_akhir is
    // worked out from the three amounts already divided, so the closing balance still adds up and
    // no figure finding joins the list.
    exec("DELETE FROM kivu_cr007");
    // A third, to the cent (a figure with more decimals is a finding of its own), the closing balance following.
    exec("UPDATE kivu_op001 SET saldo_awal = ROUND(saldo_awal / 3, 2), debet = ROUND(debet / 3, 2), "
         "kredit = ROUND(kredit / 3, 2), saldo_akhir = ROUND(saldo_awal + debet - kredit, 2)");
    const QList<ReviewFinding> found = review();
    EXPECT_EQ(brief(found),
              QStringList({"CR007-A baki_debet_sesudah week perlu dicek", "OP001-A saldo_akhir week perlu dicek"}));
    ASSERT_EQ(found.size(), 2);
    // The finding is about the form as a whole, so there is no row to name.
    EXPECT_TRUE(found[0].key.isEmpty());
    // Only the start is compared, as the rest of the sentence is not fixed by this test.
    EXPECT_TRUE(found[0].problem.startsWith("Form kosong minggu ini, minggu 04/12/2026 (arsip 04122026) "))
        << found[0].problem.toStdString();
    // One third of the old total is a change of 1/3 - 1, or -66.7%, which is beyond the 50.0%
    // named at the end of the message.
    EXPECT_TRUE(found[1].problem.startsWith("Total Saldo Akhir berubah -66.7% dari minggu 04/12/2026"))
        << found[1].problem.toStdString();
    EXPECT_TRUE(found[1].problem.endsWith("(batas 50.0%)")) << found[1].problem.toStdString();

    // A wider share kept in the parameter store lets the change pass.
    exec("REPLACE INTO parameter (id, `value`) VALUES ('KIVU_BATAS_PERUBAHAN', '70')");
    // 66.7 is below 70, so OP001 passes now. The emptied form is still reported under the wider
    // share.
    EXPECT_EQ(brief(review()), QStringList({"CR007-A baki_debet_sesudah week perlu dicek"}));
}

// After Ganti Periode a form whose fill found nothing this week still holds last week's rows: written under the new
// week's date, the regulator would take them for this week's.
TEST_F(WeekChange, LastWeeksRowsAreNotThisWeeks) {
    // Takes out the copy that the set-up had altered by 1 and archives the rows again unchanged,
    // so that this week and last week agree in each column.
    exec("DELETE FROM kivu_lq003_arsip");
    exec("INSERT INTO kivu_lq003_arsip SELECT *, '04122026' FROM kivu_lq003");
    const QList<ReviewFinding> found = review();
    // One finding for the whole form, not one per row, and "salah" where a moved total is only
    // "perlu dicek".
    EXPECT_EQ(brief(found), QStringList{"LQ003-A no_cif week salah"});
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found[0].problem.endsWith("baris sama dengan minggu 04/12/2026 (arsip 04122026): baris minggu lalu, "
                                          "belum diisi untuk periode ini"))
        << found[0].problem.toStdString();
}

// The trend: archived weeks oldest first, then this week; a week whose total moved beyond the share is marked.
TEST_F(WeekChange, TheTrendMarksTheWeeksThatMovedTooMuch) {
    // Trend() is asked directly, without a Run() before it.
    WeekReview r(kStart, kEnd);
    const QList<WeekFigures> trend = r.Trend("0011");
    // Two archived weeks and the current one; the lines below index all three.
    ASSERT_EQ(trend.size(), 3);
    EXPECT_EQ(trend[0].kodeArsip, "27112026");
    EXPECT_EQ(trend[1].kodeArsip, "04122026");
    // The current week is not archived yet, so its code is empty.
    EXPECT_EQ(trend[2].kodeArsip, "");
    // Compared with a tolerance because the archived amounts were divided by ten and may have been
    // rounded when stored.
    EXPECT_NEAR(trend[0].total * 10, trend[2].total, 0.01);
    EXPECT_EQ(trend[1].total, trend[2].total);
    EXPECT_EQ(trend[2].rows, qlonglong(scalar("SELECT COUNT(*) FROM kivu_op001").toInt()));
    // The oldest week has nothing before it and stays unmarked. The second is ten times the first,
    // a rise of 900%, and is marked; the third equals the second, a change of 0%.
    EXPECT_EQ(QList<bool>({trend[0].marked, trend[1].marked, trend[2].marked}), QList<bool>({false, true, false}));
}

} // namespace
