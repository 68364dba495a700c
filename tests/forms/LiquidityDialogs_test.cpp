/*
 * Drives the entry dialogs with simulated keystrokes and clicks, then compares the texts they
 * show, their changed state and the rows they save with expected values. Rule tests are tables of
 * typing steps and expected texts that one helper runs, each case in a new dialog. Tests that go
 * through a report list register a handler for the next window first and then click the button
 * that opens it; the handler works in the dialog and closes it, and the database is checked
 * afterwards. The scripted prompter stands in for message boxes, so an unexpected message fails a
 * test instead of stopping it. One test applies the same rules to plain field values.
 */
#include "FormsTestKit.h"

#include "forms/framework/FormRegistry.h"
#include "forms/framework/Tfr_MasterRefKIVU.h"
#include "forms/liquidity_operations/Tfr_FormKivuLQ005.h"
#include "forms/liquidity_operations/Tfr_FormKivuLQ006.h"
#include "forms/liquidity_operations/Tfr_FormKivuOP001.h"
#include "forms/liquidity_operations/Tfr_FormKivuOP003.h"
#include "forms/logic/FieldValues.h"

#include "core/Session.h"
#include "db/Tdm_bpr1.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>

#include <memory>

using namespace kivu;

// The entry dialogs of LQ005-A, LQ006-A, OP001-A and OP003-A as the clerk meets them: amounts derived while
// typing (also while Edit fills the dialog), Tambah's defaults, which changes make Cancel ask, their fields.
namespace {

// Start of the seven-day report period, 5 to 11 December 2026, that the lists are given.
const QDate kStart(2026, 12, 5);
// The report date. It differs from the working date of 16 December, so a dialog that starts on the
// wrong one of the two is noticed.
const QDate kEnd(2026, 12, 11);

class LiquidityDialogs : public FormsSuite {
protected:
    // The tables must start empty because some checks count all rows or read a table without a
    // WHERE. The `false` leaves the tests' own customers and loans alone, as no row here refers to
    // them. The valid date makes the fixture set SessionDate and put it back to DayZero()
    // afterwards.
    LiquidityDialogs() : FormsSuite({{"kivu_lq005", "kivu_lq006", "kivu_op001", "kivu_op003"}, false, kEntryDay}) {}
};

// One step of a script. A control may occur several times in a script, and the order counts: a
// later step has to correct totals that an earlier one produced.
struct Typing {
    QString control;
    QString text; // empty: the box is cleared
};

// One rule case. Only the controls listed in `shown` are checked, after the last step. At least
// one step is needed, since the runner expects the dialog to end up changed.
struct RuleCase {
    QString name;
    QList<Typing> typed;
    QList<QPair<QString, QString>> shown; // control, text it shows afterwards
};

// Types each case as a clerk would and reads the results from the same dialog. One prompter serves
// the whole table, so a message raised in any case fails the check at the end.
void runCases(const FormDescriptor& d, const QList<RuleCase>& cases) {
    ScriptedPrompter prompter;
    for (const RuleCase& c : cases) {
        SCOPED_TRACE((d.table + ": " + c.name).toStdString());
        // A new dialog for each case keeps amounts and cleared boxes from carrying over. It has no
        // parent, so the unique_ptr is its sole owner.
        std::unique_ptr<Tfr_ReportEntry> e(CreateEntryDialog(d, nullptr));
        e->PrepareNew(kEnd);
        // Marks the dialog unchanged once its defaults are in, so that the state of 1 expected
        // below can come only from the typing.
        e->SetState(0);
        ShowActive(e.get());
        // TypeInto leaves each box with Tab, so even the last value is complete before the results
        // are read. Its ASSERTs end only TypeInto itself: after a failed step the remaining steps
        // still run.
        for (const Typing& t : c.typed)
            TypeInto(*e, t.control, t.text);
        for (const auto& [control, text] : c.shown)
            EXPECT_EQ(e->text(control), text) << control.toStdString();
        EXPECT_EQ(e->State(), 1); // every typed change marks the dialog changed
    }
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.last().toStdString();
}

// The three savings amounts that the excess rule compares. The cases type them in different orders
// and make each of them the largest in turn.
const QString P = "tabungan_pada_bank_lain";
const QString U = "tabungan_bank_umum_lain_pada_bank";
const QString B = "tabungan_bpr_lain_pada_bank";
// The derived boxes. The excess feeds the liquid assets, and these with the current liabilities
// feed the ratio, so one savings keystroke can change three other boxes.
const QString Excess = "selisih_lebih_antar_bank";
const QString Liquid = "jumlah_alat_likuid";
const QString Current = "jumlah_kewajiban_lancar";

// The rules these cases pin down: the excess is the largest savings amount less the other two, or
// 0 when the largest is tied. Liquid assets are kas + giro + excess, current liabilities are the
// sum of their three boxes, and the ratio is liquid / current * 100, or 0 when either is 0. In the
// last case 800 - 100 - 200 = 500, then 1000 + 500 + 500 = 2000, and 2000 / 6000 gives 33.33.
TEST_F(LiquidityDialogs, CashRatioRules) {
    // Several cases retype a box to catch stale totals. In the first tie case the excess is 50
    // after three entries, and U = 100 must bring it to 0. With B cleared, P = 200 gives 200 - 30
    // - 0 = 170, while B itself stays blank and is not refilled with a zero. "1,000" also shows
    // that a typed thousands separator is accepted.
    const QList<RuleCase> cases{
        {"P strictly largest", {{P, "100"}, {U, "30"}, {B, "20"}}, {{Excess, "50.00"}, {Liquid, "50.00"}}},
        {"U strictly largest", {{U, "100"}, {P, "30"}, {B, "20"}}, {{Excess, "50.00"}}},
        {"B strictly largest", {{B, "100"}, {P, "30"}, {U, "20"}}, {{Excess, "50.00"}}},
        // A tie for the largest has no excess (as the import view has it), never the figure of the keystroke before.
        {"a tie gives no excess", {{P, "100"}, {U, "30"}, {B, "20"}, {U, "100"}}, {{Excess, "0.00"}}},
        {"a tie of all three gives no excess", {{P, "50"}, {U, "50"}, {B, "50"}}, {{Excess, "0.00"}}},
        {"all zero gives no excess", {{P, "40"}, {P, "0"}}, {{Excess, "0.00"}, {Liquid, "0.00"}}},
        {"an empty savings box counts 0",
         {{P, "100"}, {U, "30"}, {B, "20"}, {B, ""}, {P, "200"}},
         {{Excess, "170.00"}, {B, ""}}},
        {"a savings box cleared and filled again", {{P, "100"}, {B, ""}, {P, "200"}, {B, "20"}}, {{Excess, "180.00"}}},
        {"an empty cash box counts 0",
         {{"kas", "100"}, {"giro", "50"}, {"kas", ""}, {"giro", "70"}},
         {{Liquid, "70.00"}}},
        {"liquid assets again after the cash box holds a value",
         {{"kas", "100"}, {"kas", ""}, {"giro", "70"}, {"kas", "10"}},
         {{Liquid, "80.00"}}},
        {"current liabilities count an empty box as 0",
         {{"kewajiban_segera_dibayar", "100"}, {"tabungan", "200"}, {"deposito", "300"}, {"tabungan", ""}},
         {{Current, "400.00"}}},
        {"120 of 1000 is 12 %", {{"kas", "120"}, {"kewajiban_segera_dibayar", "1000"}}, {{"cash_ratio", "12.00"}}},
        {"1 of 3 shows two decimals", {{"kas", "1"}, {"kewajiban_segera_dibayar", "3"}}, {{"cash_ratio", "33.33"}}},
        {"no liquid assets give 0 %",
         {{"kas", "120"}, {"kewajiban_segera_dibayar", "1000"}, {"kas", "0"}},
         {{Liquid, "0.00"}, {"cash_ratio", "0.00"}}},
        {"no current liabilities give 0 %",
         {{"kas", "120"}, {"kewajiban_segera_dibayar", "1000"}, {"kewajiban_segera_dibayar", "0"}, {"kas", "500"}},
         {{Liquid, "500.00"}, {Current, "0.00"}, {"cash_ratio", "0.00"}}},
        {"clearing the only liability gives 0 %",
         {{"kewajiban_segera_dibayar", "1000"}, {"kas", "120"}, {"kewajiban_segera_dibayar", ""}},
         {{Current, "0.00"}, {"cash_ratio", "0.00"}}},
        {"the chain in one go",
         {{"kas", "1,000"}, {"giro", "500"}, {P, "800"}, {U, "100"}, {B, "200"}, {"tabungan", "6000"}},
         {{Excess, "500.00"}, {Liquid, "2,000.00"}, {Current, "6,000.00"}, {"cash_ratio", "33.33"}}},
    };
    runCases(LQ005Descriptor(), cases);
}

// The two loan amounts, followed by the derived totals of loans and of funds that the ratio
// divides.
const QString K1 = "kredit_pada_bank_lain_lebih_3bulan";
const QString K2 = "kredit_pada_pihak_ke3_non_bank";
const QString Loans = "jumlah_kredit_yang_diberikan";
const QString Funds = "jumlah_komponen_dana";

// Loans are K1 + K2, funds are the sum of seven boxes, and ldr is loans / funds * 100, or 0 as
// long as either total is 0. So 300 + 500 = 800 over 600 + 400 = 1000 shows 80.00, and K1 = 800
// without any funds shows 0.00 instead of dividing by zero.
TEST_F(LiquidityDialogs, LoanToDepositRules) {
    // The seven funding boxes get 1 to 7, which add up to 28; leaving out any one of them would
    // give a total between 21 and 27. The cases with a cleared box then change another box, so the
    // total has to be computed while the blank one is still blank.
    const QList<RuleCase> cases{
        {"800 of 1000 is 80 %",
         {{K1, "300"}, {K2, "500"}, {"simpanan_pihak_ke3", "600"}, {"modal_inti", "400"}},
         {{Loans, "800.00"}, {Funds, "1,000.00"}, {"ldr", "80.00"}}},
        {"a new row keeps 0 % until both totals are non-zero",
         {{K1, "800"}},
         {{Loans, "800.00"}, {Funds, "0.00"}, {"ldr", "0.00"}}},
        {"all seven funding components",
         {{"simpanan_pihak_ke3", "1"},
          {"pinjaman_dari_bank_indonesia", "2"},
          {"deposito_dari_bank_lain_lebih_3bulan", "3"},
          {"pinjaman_dari_bank_lain_lebih_3bulan", "4"},
          {"pinjaman_diterima_non_bank_lebih_3bulan", "5"},
          {"pinjaman_diperhitungkan_modal", "6"},
          {"modal_inti", "7"}},
         {{Funds, "28.00"}}},
        {"an empty funding box counts 0",
         {{"simpanan_pihak_ke3", "1000"},
          {"modal_inti", "500"},
          {"modal_inti", ""},
          {"pinjaman_dari_bank_indonesia", "100"}},
         {{Funds, "1,100.00"}}},
        {"the total again once the box holds a value",
         {{"simpanan_pihak_ke3", "1000"},
          {"modal_inti", ""},
          {"pinjaman_dari_bank_indonesia", "100"},
          {"modal_inti", "0"}},
         {{Funds, "1,100.00"}}},
        {"an empty loan box counts 0", {{K1, "300"}, {K2, "500"}, {K2, ""}, {K1, "100"}}, {{Loans, "100.00"}}},
        {"no loans give 0 %",
         {{K1, "800"}, {"simpanan_pihak_ke3", "1000"}, {K1, "0"}},
         {{Loans, "0.00"}, {"ldr", "0.00"}}},
        {"no funds give 0 %",
         {{K1, "800"}, {"simpanan_pihak_ke3", "1000"}, {"simpanan_pihak_ke3", "0"}, {K2, "200"}},
         {{Funds, "0.00"}, {Loans, "1,000.00"}, {"ldr", "0.00"}}},
        {"1 of 3 shows two decimals", {{K1, "1"}, {"simpanan_pihak_ke3", "3"}}, {{"ldr", "33.33"}}},
    };
    runCases(LQ006Descriptor(), cases);
}

// Closing stock is the opening stock plus additions, less what was used, spoilt or lost. Boxes
// that are not typed count with their starting 0, so 10 held and 30 used gives -20.00: the result
// is not cut off at zero.
TEST_F(LiquidityDialogs, StockRule) {
    const QList<RuleCase> cases{
        {"100 + 50 - 30 - 5 - 2",
         {{"jumlah_stok_awal", "100"},
          {"tambahan_stok", "50"},
          {"jumlah_digunakan", "30"},
          {"jumlah_rusak", "5"},
          {"jumlah_hilang", "2"}},
         {{"jumlah_stok_akhir", "113.00"}}},
        {"more used than held stays negative",
         {{"jumlah_stok_awal", "10"}, {"jumlah_digunakan", "30"}},
         {{"jumlah_stok_akhir", "-20.00"}}},
        {"a cleared box counts 0",
         {{"jumlah_stok_awal", "100"}, {"tambahan_stok", "50"}, {"tambahan_stok", ""}},
         {{"jumlah_stok_akhir", "100.00"}}},
    };
    runCases(OP003Descriptor(), cases);
}

// The dialog shows two decimals and keeps the full value; Save stores it unrounded. Tambah starts on the report
// date with every amount at 0, whatever row is current.
TEST_F(LiquidityDialogs, OneThirdIsShownRoundedAndStoredWhole) {
    // An earlier row with amounts other than 0. If Tambah copied it, `started` would hold 5.00 and
    // 7.00 among the zeros.
    exec("INSERT INTO kivu_lq005 (periode_data, kas, cash_ratio) VALUES ('2026-11-27', 5, 7)");
    ScriptedPrompter prompter;
    Tfr_FormKivuLQ005 list;
    list.PeriodStart = kStart;
    list.PeriodEnd = kEnd;
    list.show();
    list.FormActivate();
    list.SelectRow(0);
    QStringList started;
    // Registered before the click, because the dialog is worked while the click is being handled.
    // `started` is captured by reference and compared once the click has returned.
    OnNextWindow<Tfr_ReportEntry>([&started](Tfr_ReportEntry* e) {
        started << DateToText(e->date("periode_data"));
        // Reads the amounts in the descriptor's field order. With the date in front that makes
        // thirteen texts: one date and twelve amounts, derived ones included.
        for (const EntryField& f : LQ005Descriptor().fields)
            if (f.kind == FieldKind::Amount)
                started << e->text(f.control);
        TypeInto(*e, "kas", "1");
        TypeInto(*e, "kewajiban_segera_dibayar", "3");
        EXPECT_EQ(e->text("cash_ratio"), "33.33");
        // An exact comparison of doubles, so the expected value repeats the order of operations:
        // divide first, then multiply by 100. Written as 100.0 / 3.0 it would differ in the last
        // bit.
        EXPECT_EQ(e->amount("cash_ratio"), 1.0 / 3.0 * 100);
        Click(e->findChild<QPushButton*>("bt_save"));
    });
    Click(list.bt_tambah);
    // Dates appear as text with the month first, so 12/11/2026 is kEnd, 11 December.
    EXPECT_EQ(started, QStringList({"12/11/2026", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
                                    "0.00", "0.00", "0.00", "0.00"}));
    // The exponents make the literals floating-point, so the server computes the same double as
    // the dialog and equality can be exact. The date in the WHERE leaves out the row inserted at
    // the start.
    EXPECT_EQ(scalar("SELECT cash_ratio = 1e0 / 3e0 * 100e0 FROM kivu_lq005 WHERE periode_data = '2026-12-11'"), "1");
    // A stored 33.33 would equal its own rounding and give 0 here.
    EXPECT_EQ(scalar("SELECT ROUND(cash_ratio, 2) <> cash_ratio FROM kivu_lq005 WHERE periode_data = '2026-12-11'"),
              "1");
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.last().toStdString();
}

// Edit fills the dialog in table order with the rules running: every total is set after its sources and shows
// the stored value; the excess is set before the savings and ends with what the excess rule made of them.
TEST_F(LiquidityDialogs, EditFillsInTableOrderWithTheRulesRunning) {
    // The stored totals deliberately disagree with their sources, which shows which figure wins.
    // In the first row 999 / 1000 would be 99.90 %, but 33.3 is stored, and the excess of 7 fits
    // neither row's savings. The INSERT names no columns, so its values must follow the order of
    // the table's columns.
    exec("INSERT INTO kivu_lq005 VALUES ('D', '2026-12-04', 10, 20, 7, 100, 100, 0, 999, 1, 2, 997, 1000, 33.3),"
         "('D', '2026-12-11', 10, 20, 7, 300, 100, 50, 999, 1, 2, 997, 1000, 1e0/3e0*100e0)");
    // Same idea: 1 + 2 is not 777, 3 + 4 + 5 + 6 + 7 + 8 + 9 = 42 is not 555, and the ratio has
    // more decimals than the dialog shows.
    exec("INSERT INTO kivu_lq006 VALUES ('D', '2026-12-11', 1, 2, 777, 3, 4, 5, 6, 7, 8, 9, 555, 12.3456)");
    ScriptedPrompter prompter;
    struct Case {
        const FormDescriptor* d;
        // Position in the list, which shows the older date first: row 0 is 4 December, row 1 is 11
        // December.
        int row;
        QList<QPair<QString, QString>> shown;
        QString stored; // the row after an untouched Save
    };
    // Only the excess changes on Save. In the second row the stored 7 becomes 300 - 100 - 50 =
    // 150, while 999 stays because it is filled in after the savings. The ratios are shown as
    // 33.33 and 12.35 yet written back with all their decimals, so Save must not take them from
    // the displayed text.
    const QList<Case> cases{
        // P = U: the largest less the other two is 0.
        {&LQ005Descriptor(),
         0,
         {{Excess, "0.00"}, {Liquid, "999.00"}, {Current, "1,000.00"}, {"cash_ratio", "33.30"}},
         "D|2026-12-04|10|20|0|100|100|0|999|1|2|997|1000|33.3"},
        {&LQ005Descriptor(),
         1,
         {{Excess, "150.00"}, {Liquid, "999.00"}, {"cash_ratio", "33.33"}},
         "D|2026-12-11|10|20|150|300|100|50|999|1|2|997|1000|33.33333333333333"},
        {&LQ006Descriptor(),
         0,
         {{Loans, "777.00"}, {Funds, "555.00"}, {"ldr", "12.35"}},
         "D|2026-12-11|1|2|777|3|4|5|6|7|8|9|555|12.3456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d->table.toStdString() + " row " + std::to_string(c.row));
        Tfr_ReportList list(*c.d);
        list.show();
        list.FormActivate();
        list.SelectRow(c.row);
        // The key is taken before the edit, so the query below finds the edited row whichever row
        // is current after the save.
        const QVariant key = list.CurrentKey().first();
        // The texts are read before anything is typed, so they are the result of the filling
        // alone. The untouched Save then shows what that filling writes back.
        OnNextWindow<Tfr_ReportEntry>([&c](Tfr_ReportEntry* e) {
            for (const auto& [control, text] : c.shown)
                EXPECT_EQ(e->text(control), text) << control.toStdString();
            Click(e->findChild<QPushButton*>("bt_save"));
        });
        Click(list.bt_edit);
        // Joins the row's columns in descriptor order into one text, so a single comparison covers
        // them all. CONCAT_WS skips NULLs: a column that became NULL would shorten the text and
        // fail the comparison.
        QSqlQuery q = dm_bpr1().Query("SELECT CONCAT_WS('|', " + FormSql::ColumnList(*c.d) + ") FROM " +
                                          Tdm_bpr1::Table(c.d->table) + " WHERE periode_data = ?",
                                      {key});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), c.stored);
    }
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.last().toStdString();
}

// The rules are the dialog's and need no window: an import computes its totals through the same ones.
TEST(LiquidityRulesApart, SameRulesWithoutAWindow) {
    // Each setAmount has to update the dependent totals at once, with no focus change or dialog
    // involved.
    FieldValues lq5(LQ005Descriptor());
    lq5.setAmount(P, 100);
    lq5.setAmount(U, 30);
    lq5.setAmount(B, 20);
    lq5.setAmount("kas", 1);
    lq5.setAmount("kewajiban_segera_dibayar", 3);
    EXPECT_EQ(lq5.amount(Excess), 50);
    // kas 1 + a giro never set + excess 50 = 51; over liabilities of 3 that makes a ratio of 1700.
    EXPECT_EQ(lq5.amount(Liquid), 51);
    EXPECT_EQ(lq5.amount("cash_ratio"), 51.0 / 3.0 * 100);
    // A cleared amount counts as 0 and must not block the sum: 2 + 0 + 50 = 52.
    lq5.clearAmount("giro");
    lq5.setAmount("kas", 2);
    EXPECT_EQ(lq5.amount(Liquid), 52);

    FieldValues op3(OP003Descriptor());
    op3.setAmount("jumlah_stok_awal", 5);
    op3.setAmount("jumlah_hilang", 7);
    // 5 held less 7 lost is -2, negative as in the dialog.
    EXPECT_EQ(op3.amount("jumlah_stok_akhir"), -2);
}

// Tambah starts on the report date (LQ005-A, LQ006-A) or the working date (OP001-A, OP003-A), with empty codes
// and amounts at 0. Cancel asks after any change: typed amounts, codes, or a code taken from the lookup.
TEST_F(LiquidityDialogs, TambahDefaultsAndWhatMakesCancelAsk) {
    struct Case {
        const FormDescriptor* d;
        QDate date;
        QString dateControl;
        // Must not be empty: the first control names the case in the failure trace.
        QList<Typing> typed;
        bool asks;
    };
    // The LQ forms are expected to start on the list's PeriodEnd, 11 December, and the OP forms on
    // SessionDate, 16 December. OP001-A appears twice so that an amount and a code are each tried
    // alone as the change.
    const QList<Case> cases{
        {&LQ005Descriptor(), kEnd, "periode_data", {{"kas", "5"}, {"giro", "1"}}, true},
        {&LQ006Descriptor(), kEnd, "periode_data", {{K1, "5"}}, true},
        {&OP001Descriptor(), QDate(2026, 12, 16), "tanggal", {{"saldo_awal", "5"}, {"saldo_akhir", "9"}}, true},
        {&OP001Descriptor(), QDate(2026, 12, 16), "tanggal", {{"sandi_kantor", "002"}}, true},
        {&OP003Descriptor(),
         QDate(2026, 12, 16),
         "tanggal",
         {{"sandi_kantor", "002"}, {"sandi_jenis_buku", "1"}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d->table.toStdString() + " " + c.typed.first().control.toStdString());
        ScriptedPrompter prompter;
        Tfr_ReportList list(*c.d);
        // Forms that know only a period end get a null start date.
        list.PeriodStart = c.d->periodEndOnly ? QDate() : kStart;
        list.PeriodEnd = kEnd;
        bool closed = false;
        // Captures the loop's locals by reference, which holds because the handler runs during the
        // click below, within the same pass.
        OnNextWindow<Tfr_ReportEntry>([&](Tfr_ReportEntry* e) {
            EXPECT_EQ(e->date(c.dateControl), c.date);
            for (const EntryField& f : c.d->fields) {
                if (f.kind == FieldKind::Amount) {
                    EXPECT_EQ(e->text(f.control), "0.00") << f.control.toStdString();
                } else if (f.kind == FieldKind::Code) {
                    // Code and description are joined, so one comparison requires both to be
                    // empty.
                    EXPECT_EQ(e->text(f.control) + e->text("nm_" + f.control), "") << f.control.toStdString();
                }
            }
            for (const Typing& t : c.typed)
                TypeInto(*e, t.control, t.text);
            // The answer must be queued before Escape is sent, since the question comes up while
            // that key is being handled.
            if (c.asks)
                prompter.answerYes();
            QTest::keyClick(e, Qt::Key_Escape);
            // Read inside the handler, right after Escape: with Yes as the answer the dialog must
            // already be hidden.
            closed = !e->isVisible();
        });
        list.show();
        Click(list.bt_tambah);
        EXPECT_TRUE(closed);
        EXPECT_EQ(prompter.contains("Batalkan perubahan data ?"), c.asks);
        // Cancelling must store nothing. The count works because the fixture emptied the table and
        // no case saves.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM " + c.d->table), "0");
    }

    // A code taken from OP003-A's lookup marks the dialog changed.
    ScriptedPrompter prompter;
    Tfr_EntryFormKivuOP003 e;
    e.PrepareNew(SessionDate);
    // Clears the changed mark after the defaults are set, so the final state of 1 must come from
    // the lookup.
    e.SetState(0);
    // Picks whatever row the lookup starts on; the code expected below is "1". The handler has to
    // be in place before the lookup button is clicked.
    OnNextWindow<Tfr_MasterRefKIVU>([](Tfr_MasterRefKIVU* l) { Click(l->bt_pilih); });
    e.show();
    Click(e.findChild<QPushButton*>("bt_sandi_jenis_buku"));
    EXPECT_EQ(e.text("sandi_jenis_buku"), "1");
    EXPECT_FALSE(e.text("nm_sandi_jenis_buku").isEmpty());
    EXPECT_EQ(e.State(), 1);
}

// Edit of OP001-A and OP003-A: the stored row with its codes' descriptions filled, the closing figures as
// stored; Save writes the row back under its key.
TEST_F(LiquidityDialogs, EditOfTheOfficeForms) {
    // The closing balance of 99 is not 100 + 50 - 30 = 120, so a recalculation while filling would
    // be noticed.
    exec("INSERT INTO kivu_op001 VALUES ('D', '002', '2026-12-07', 100, 50, 30, 99)");
    // Here the stock rule would give 100 + 50 - 30 - 5 - 2 = 113. The stored 1000 must survive
    // both the filling and the save.
    exec("INSERT INTO kivu_op003 VALUES ('D', '003', '2', '2026-12-11', 100, 50, 30, 5, 2, 1000)");
    ScriptedPrompter prompter;
    // The descriptors are held by address and compared by address further down, so each accessor
    // must return the same object on every call.
    for (const FormDescriptor* d : {&OP001Descriptor(), &OP003Descriptor()}) {
        SCOPED_TRACE(d->table.toStdString());
        const QString all = "CONCAT_WS('|', " + FormSql::ColumnList(*d) + ")";
        // Read without a WHERE, which is sound only because each table holds exactly one row.
        const QString before = scalar("SELECT " + all + " FROM " + d->table);
        Tfr_ReportList list(*d);
        list.show();
        list.FormActivate();
        list.SelectRow(0);
        QStringList shown;
        OnNextWindow<Tfr_ReportEntry>([&shown](Tfr_ReportEntry* e) {
            // One list of names serves both forms: Field() gives null for a control the form
            // lacks, and that name is skipped. OP001-A yields four texts, OP003-A five, in this
            // order.
            for (const char* c : {"sandi_kantor", "nm_sandi_kantor", "nm_sandi_jenis_buku", "tanggal", "saldo_akhir",
                                  "jumlah_stok_akhir"})
                if (e->Field(c))
                    shown << e->text(c);
            Click(e->findChild<QPushButton*>("bt_save"));
        });
        Click(list.bt_edit);
        EXPECT_EQ(scalar("SELECT " + all + " FROM " + d->table), before);
        // Descriptions are not stored in the rows, so they must have been looked up from the codes
        // while filling. The expected texts for OP003-A come from the reference tables themselves.
        EXPECT_EQ(shown, d == &OP001Descriptor()
                             ? QStringList({"002", "Kantor Cabang Delanggu", "12/07/2026", "99.00"})
                             : QStringList({"003", scalar("SELECT keterangan FROM kivu_ref_kantor WHERE sandi = '003'"),
                                            scalar("SELECT jenis_buku FROM kivu_ref_jenis_buku WHERE sandi = '2'"),
                                            "12/11/2026", "1,000.00"}));
    }
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.last().toStdString();
}

// The windows and dialogs as their forms give them: captions, the list's grid titles and total label, the office
// filter, and every dialog field with its label, hint, limits and lookup.
TEST_F(LiquidityDialogs, WindowsAndFieldsAsTheFormsGiveThem) {
    // The hint of each field is its label.
    struct Field : EntryFieldSpec {
        // Passes the text twice, as label and as hint. Page and group keep their defaults, page 1
        // and no inner group, which suits dialogs with a single page.
        Field(const QString& name, const QString& text, int max, bool req, bool ro, const QString& table)
            : EntryFieldSpec{name, text, text, max, req, ro, table} {}
    };
    // What one form must show. `grid` lists the visible titles from left to right, and `fields`
    // must be in tab order and complete, because the whole sequence is compared with the
    // descriptor's.
    struct Form {
        const FormDescriptor* d;
        QString caption;
        QStringList grid;
        QString total;
        bool office;
        QString entryCaption;
        QString group;
        QList<Field> fields;
    };
    // -1 because an amount box is not a line edit and has no maximum length. Read-only marks the
    // boxes that a rule fills; OP001-A's closing balance is typed, so it stays writable.
    auto amount = [](const QString& control, const QString& label, bool readOnly = false) {
        return Field{control, label, -1, false, readOnly, ""};
    };
    auto date = [](const QString& control, const QString& label) {
        return Field{control, label, -1, false, false, ""};
    };
    const Field kantor{"sandi_kantor", "Sandi Kantor", 3, true, false, "kivu_ref_kantor"};
    // Captions, titles and labels are compared character for character, double spaces included.
    const QList<Form> forms{
        {&LQ005Descriptor(),
         "Form LQ005 - Pemantauan Cash Ratio Mingguan",
         {"Periode Data", "Kas", "Giro", "Jumlah Alat Likuid", "Jumlah Kewajiban Lancar", "Cash Ratio %"},
         "Total Cash Ratio %",
         false,
         "Form LQ005 - Entry Pemantauan Cash Ratio Mingguan",
         "Data Pemantauan Cash Ratio Mingguan",
         {date("periode_data", "Periode Data"), amount("kas", "Kas"), amount("giro", "Giro"),
          amount(Excess, "Selisih lebih tabungan antar bank", true), amount(P, "Tabungan pada bank lain"),
          amount(U, "Tabungan bank umum lain pada bank"), amount(B, "Tabungan BPR lain pada bank"),
          amount(Liquid, "Jumlah alat likuid", true),
          amount("kewajiban_segera_dibayar", "Kewajiban yang segera dibayar"), amount("tabungan", "Tabungan"),
          amount("deposito", "Deposito berjangka"), amount(Current, "Jumlah Kewajiban Lancar", true),
          amount("cash_ratio", "Cash Ratio (%)", true)}},
        {&LQ006Descriptor(),
         "Form LQ006 - Pemantauan Loan to Deposit Ratio (LDR)",
         {"Periode Data", "Jumlah Kredit Yang diberikan", "Jumlah Komponen Dana", "LDR %"},
         "Total LDR %",
         false,
         "Form LQ006 -  Entry Pemantauan Loan to Deposit Ratio (LDR)",
         "Data Pemantauan Loan to Deposit Ratio (LDR)",
         {date("periode_data", "Periode Data"), amount(K1, "Kredit kepada bank lain lebih dari 3 bulan"),
          amount(K2, "Kredit kepada pihak ketiga bukan bank"), amount(Loans, "Jumlah Kredit yang Diberikan", true),
          amount("simpanan_pihak_ke3", "Simpanan Pihak Ketiga"),
          amount("pinjaman_dari_bank_indonesia", "Pinjaman dari Bank Indonesia"),
          amount("deposito_dari_bank_lain_lebih_3bulan", "Deposito dari bank lain lebih dari 3 bulan"),
          amount("pinjaman_dari_bank_lain_lebih_3bulan", "Pinjaman dari bank lain lebih dari 3 bulan"),
          amount("pinjaman_diterima_non_bank_lebih_3bulan",
                 "Pinjaman yang diterima dari pihak ketiga bukan bank lebih dari 3 bulan"),
          amount("pinjaman_diperhitungkan_modal",
                 "Pinjaman yang dapat diperhitungkan sebagai modal inti tambahan s.d. 3 bulan"),
          amount("modal_inti", "Modal Inti"), amount(Funds, "Jumlah Komponen Dana", true), amount("ldr", "LDR", true)}},
        {&OP001Descriptor(),
         "Form OP001 - Pemantauan Mutasi Kas Harian",
         {"Tanggal", "Sandi Kantor", "Saldo Awal", "Debet", "Kredit", "Saldo Akhir"},
         "Total Saldo Akhir",
         true,
         "Form OP001 - Entry  Pemantauan Mutasi Kas Harian",
         "Data Pemantauan Mutasi Kas Harian",
         {kantor, date("tanggal", "Tanggal"), amount("saldo_awal", "Saldo Awal Hari"), amount("debet", "Debet"),
          amount("kredit", "Kredit"), amount("saldo_akhir", "Saldo Akhir Hari")}},
        {&OP003Descriptor(),
         "Form OP003 - Pengelolaan Buku Tabungan dan Bilyet Deposito",
         {"Tanggal", "Sandi Kantor", "Jenis Buku", "Jumlah Digunakan", "Jumlah Rusak", "Jumlah Hilang",
          "Jumlah Stok Akhir"},
         "Total Stok Akhir",
         true,
         "Form OP003 - Enrty Pengelolaan Buku Tabungan dan Bilyet Deposito",
         "Data Pengelolaan Buku Tabungan dan Bilyet Deposito",
         {kantor, Field{"sandi_jenis_buku", "Jenis Buku", 1, true, false, "kivu_ref_jenis_buku"},
          date("tanggal", "Tanggal"), amount("jumlah_stok_awal", "Jumlah Stok Awal"),
          amount("tambahan_stok", "Tambahan Stok"), amount("jumlah_digunakan", "Jumlah Digunakan"),
          amount("jumlah_rusak", "Jumlah Dibatalkan karena Rusak/Salah Cetak"),
          amount("jumlah_hilang", "Jumlah Dibatalkan karena Hilang"),
          amount("jumlah_stok_akhir", "Jumlah Stok Akhir", true)}},
    };
    ScriptedPrompter prompter;
    for (const Form& form : forms) {
        SCOPED_TRACE(form.d->table.toStdString());
        Tfr_ReportList list(*form.d);
        list.FormActivate();
        EXPECT_EQ(list.objectName(), form.d->windowName);
        EXPECT_EQ(list.windowTitle(), form.caption);
        // mid(5) drops the "kivu_" prefix: "kivu_lq005" becomes "MyQFormLQ005".
        EXPECT_EQ(list.MainQuery()->objectName(), "MyQForm" + form.d->table.mid(5).toUpper());
        QStringList titles;
        for (int v = 0; v < list.rowsGrid->model()->columnCount(); ++v) {
            // Walks the columns by visual position and maps each to its logical index, which
            // isColumnHidden and headerData expect. The titles therefore come out in the order on
            // screen, even if columns were moved.
            const int logical = list.rowsGrid->horizontalHeader()->logicalIndex(v);
            if (!list.rowsGrid->isColumnHidden(logical))
                titles << list.rowsGrid->model()->headerData(logical, Qt::Horizontal).toString();
        }
        EXPECT_EQ(titles, form.grid);
        EXPECT_EQ(list.findChild<QLabel*>("sLabel2")->text(), form.total);
        // The office filter exists only on the OP forms; on the LQ forms the pointer must be null.
        EXPECT_EQ(list.cb_kantor != nullptr, form.office);

        std::unique_ptr<Tfr_ReportEntry> e(CreateEntryDialog(*form.d, nullptr));
        EXPECT_EQ(e->objectName(), form.d->entryName);
        EXPECT_EQ(e->windowTitle(), form.entryCaption);
        EXPECT_EQ(e->findChild<QGroupBox*>("GroupEdit")->title(), form.group);
        EXPECT_EQ(e->findChild<QTabWidget*>("sPageControl1")->count(), 1);
        e->PrepareNew(SessionDate);
        // Copies the base part of each Field. Nothing is lost, as Field adds a constructor but no
        // data.
        ExpectEntryFields(*e, *form.d, QList<EntryFieldSpec>(form.fields.begin(), form.fields.end()));
    }
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.last().toStdString();
}

} // namespace
