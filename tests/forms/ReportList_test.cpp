/*
 * Drives the report list windows through their buttons and checks what reaches the tables, the
 * grid, the totals and the clerk. A test fills its tables, then queues the answers and the
 * entry-dialog steps, and only then clicks, because a click returns after the dialogs it opened
 * have closed. The prompter answers in place of message boxes and keeps their texts, so both the
 * wording and the number of messages are compared. Where the server must refuse something, a
 * trigger or a renamed table makes it do so, and a ScopedRepair held in an optional undoes that on
 * reset or when an ASSERT leaves the test early.
 */
#include "FormsTestKit.h"

#include "forms/credit/CR008Descriptor.h"
#include "forms/credit/CR009Descriptor.h"
#include "forms/credit/Tfr_FormKivuCR006.h"
#include "forms/credit/Tfr_FormKivuCR007.h"
#include "forms/framework/FormRegistry.h"
#include "forms/liquidity_operations/LQ005Descriptor.h"
#include "forms/liquidity_operations/LQ006Descriptor.h"
#include "forms/liquidity_operations/OP001Descriptor.h"
#include "forms/liquidity_operations/OP002Descriptor.h"
#include "forms/liquidity_operations/OP003Descriptor.h"
#include "forms/liquidity_operations/Tfr_FormKivuLQ003.h"

#include "db/Tdm_bpr1.h"
#include "forms/framework/KeysetQueryModel.h"
#include "ui/GridColourDelegate.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableView>
#include <optional>

using namespace kivu;

namespace {

// The import tests need a period for which the demo views return rows. The days also stand in the
// text RegistryOpensTheBuiltFormsOnly expects ("@0511"), and
// ImportKeepsTheWindowAliveButItsActionsOff counts on ten rows in this period, so new dates mean
// new expectations there.
const QDate kStart(2026, 12, 5);
const QDate kEnd(2026, 12, 11);

// The tests count on the tables named here being empty at the start, for example when they expect
// a total of "0" or a single log line. A test that writes to a table outside this list has to
// empty it itself, as the label editor test does with label_form.
class ReportList : public FormsSuite {
protected:
    ReportList() : FormsSuite({{"kivu_cr006", "kivu_cr007", "kivu_lq003", "kivu_lq004", "user_log", "vant_logbin"}}) {}
    static void cr006Row(const QString& account, const QString& office, double balance) {
        // The account number serves twice, as the key and, after "C-", as the customer number. The
        // balance is written in fixed notation with two decimals, so 250.5 goes into the statement
        // as 250.50 and a large amount never as an exponent.
        exec(
            QString("INSERT INTO kivu_cr006 (flag_detail, sandi_kantor, no_cif, no_rekening, jenis_kredit, baki_debet) "
                    "VALUES ('D', '%1', 'C-%2', '%2', '10', %3)")
                .arg(office, account)
                .arg(balance, 0, 'f', 2));
    }
    // Five thousand rows B0 … B4999 (names NASABAH 00000 …), each with nominal 2.
    static void lq003Bulk() {
        // The cross join builds n from four digits: 1, 2, 3 and 4 give 1 + 10 * 2 + 100 * 3 + 1000
        // * 4 = 4321, hence B4321 and NASABAH 04321. The last digit list stops at 4, which makes
        // 10 * 10 * 10 * 5 = 5000 different numbers. The names are padded to five digits and so
        // sort like the numbers; the keys are not, so as text B10 comes before B2.
        exec("INSERT INTO kivu_lq003 SELECT 'D', CONCAT('B', n), CONCAT('NASABAH ', LPAD(n, 5, '0')), n, '1', 2 FROM "
             "(SELECT a.d + 10 * b.d + 100 * c.d + 1000 * e.d AS n FROM "
             "(SELECT 0 d UNION SELECT 1 UNION SELECT 2 UNION SELECT 3 UNION SELECT 4 UNION SELECT 5 UNION SELECT 6 "
             "UNION SELECT 7 UNION SELECT 8 UNION SELECT 9) a, "
             "(SELECT 0 d UNION SELECT 1 UNION SELECT 2 UNION SELECT 3 UNION SELECT 4 UNION SELECT 5 UNION SELECT 6 "
             "UNION SELECT 7 UNION SELECT 8 UNION SELECT 9) b, "
             "(SELECT 0 d UNION SELECT 1 UNION SELECT 2 UNION SELECT 3 UNION SELECT 4 UNION SELECT 5 UNION SELECT 6 "
             "UNION SELECT 7 UNION SELECT 8 UNION SELECT 9) c, "
             "(SELECT 0 d UNION SELECT 1 UNION SELECT 2 UNION SELECT 3 UNION SELECT 4) e) numbers");
    }
    static void lq003Row(const QString& cif, const QString& name, double nominal) {
        // No columns are named, so the six values must follow the table's own order. The type is
        // fixed at '1', which the delete tests expect back in their log text as "Jenis DPK=1".
        exec(QString("INSERT INTO kivu_lq003 VALUES ('D', '%1', '%2', 'ID-%1', '1', %3)")
                 .arg(cif, name)
                 .arg(nominal, 0, 'f', 2));
    }
};

// The view's rows replace the whole table, hand-added rows included, each mapped to its column.
TEST_F(ReportList, ImportReplacesTheTableWithTheViewRows) {
    // This row is not in the view; it must be gone afterwards, which tells a replacement from a
    // mere addition.
    lq003Row("HAND1", "Ditambah Tangan", 5);
    ScriptedPrompter prompter;
    Tfr_FormKivuLQ003 list;
    list.PeriodStart = kStart;
    list.PeriodEnd = kEnd;
    prompter.answerYes();
    list.show();
    Click(list.bt_import);
    EXPECT_EQ(prompter.texts(), QStringList({"Proses Import Data dari Database Core ?", "Proses Import Selesai..."}));

    // The expected values are read from the view itself, so the test holds no copy of the demo
    // data and survives a change to it.
    QSqlQuery view =
        dm_bpr1().Query("SELECT nasabah_id, nama_nasabah, nominal FROM " + Tdm_bpr1::Table("view_imp_lq003"));
    int rows = 0;
    while (view.next()) {
        ++rows;
        const QString cif = view.value(0).toString();
        EXPECT_EQ(scalar("SELECT nama_nasabah FROM kivu_lq003 WHERE no_cif = '" + cif + "'"), view.value(1).toString());
        EXPECT_DOUBLE_EQ(scalar("SELECT nominal FROM kivu_lq003 WHERE no_cif = '" + cif + "'").toDouble(),
                         view.value(2).toDouble());
    }
    // With an empty view the loop above would compare nothing and the test would pass without
    // having checked a row.
    ASSERT_GT(rows, 0) << "the demo view returns no rows for the demo period";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_lq003").toInt(), rows);
    // One query covers two rules: the hand-added row is gone, and the imported rows carry the flag
    // 'D', which is not among the view columns read above.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_lq003 WHERE no_cif = 'HAND1' OR flag_detail <> 'D'"), "0");
    EXPECT_EQ(GridValues(list, "no_cif").size(), rows);
    EXPECT_FALSE(list.importGauge->isVisible());
    EXPECT_TRUE(list.importLog->isHidden());
    EXPECT_TRUE(list.bt_import->isEnabled() && list.bt_close->isEnabled());
}

// While the import runs the window repaints (after every row when the rows go one by one), its gauge advances and
// its actions are off; a second Import pressed meanwhile does nothing.
TEST_F(ReportList, ImportKeepsTheWindowAliveButItsActionsOff) {
    // The two passes take the two ways rows can be written: together in one statement, or singly
    // after that statement was refused.
    for (const bool oneRefused : {false, true}) {
        SCOPED_TRACE(oneRefused ? "row by row" : "one statement");
        // The first pass leaves ten rows behind; without them the count at the end of the second
        // pass comes from that pass alone.
        exec("DELETE FROM kivu_lq003");
        // A refused row makes the server refuse the one statement: the rows then go one by one.
        std::optional<ScopedRepair> refuseOne;
        if (oneRefused) {
            // Only the row with the smallest nasabah_id is refused, so of the ten demo rows nine
            // can still be stored one by one.
            exec("CREATE TRIGGER t_refuse_one BEFORE INSERT ON kivu_lq003 FOR EACH ROW BEGIN IF NEW.no_cif = "
                 "(SELECT MIN(nasabah_id) FROM view_imp_lq003) THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                 "'ditolak'; END IF; END");
            refuseOne.emplace(QStringList{"DROP TRIGGER IF EXISTS t_refuse_one"});
        }
        // ProcessEvents is the import's chance to let the window work, so overriding it puts the
        // test in the middle of a running import. The pump is set only after the list exists,
        // since it refers to it; until then it is empty, and calling an empty std::function would
        // throw.
        struct Pumping : ScriptedPrompter {
            std::function<void()> pump;
            void ProcessEvents() override {
                if (pump)
                    pump();
            }
        } prompter;
        Tfr_FormKivuLQ003 list;
        list.PeriodStart = kStart;
        list.PeriodEnd = kEnd;
        QList<int> steps;
        bool actionsOff = true;
        prompter.pump = [&] {
            steps << list.importGauge->value();
            for (QPushButton* b : {list.bt_import, list.bt_tambah, list.bt_edit, list.bt_delete, list.bt_close})
                actionsOff = actionsOff && !b->isEnabled();
            // The clerk presses Import again and Esc: no question is asked (the scripted prompter would fail on
            // it), and the window stays.
            QTest::mouseClick(list.bt_import, Qt::LeftButton, {}, list.bt_import->rect().center());
            // Esc normally rejects a dialog, which here would close the window under the running
            // import.
            QTest::keyClick(&list, Qt::Key_Escape);
            EXPECT_TRUE(list.isVisible());
        };
        list.show();
        prompter.answerYes();
        Click(list.bt_import);
        refuseOne.reset();
        ASSERT_FALSE(steps.isEmpty());
        // As one statement the gauge is seen once, already at 10. Row by row it is seen ten times,
        // from 1 up to its maximum, the refused row counting as a step too.
        EXPECT_EQ(steps.first(), oneRefused ? 1 : 10);
        EXPECT_EQ(steps.size(), oneRefused ? 10 : 1);
        EXPECT_EQ(steps.last(), list.importGauge->maximum());
        EXPECT_TRUE(actionsOff);
        EXPECT_TRUE(list.bt_import->isEnabled());
        // The two texts are the first question and the closing message; the presses of Import made
        // by the pump added none.
        EXPECT_EQ(prompter.texts().size(), 2);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_lq003"), oneRefused ? "9" : "10");
    }
}

// The credit import goes through the same path, with its renamed view columns.
TEST_F(ReportList, CreditImportMapsRenamedColumns) {
    ScriptedPrompter prompter;
    Tfr_FormKivuCR006 list;
    list.PeriodStart = kStart;
    list.PeriodEnd = kEnd;
    prompter.answerYes();
    list.show();
    Click(list.bt_import);
    EXPECT_EQ(prompter.last(), "Proses Import Selesai...");
    // Two of these columns have other names in the table: kode_kelompok goes to
    // kode_kelompok_kredit and tgl_mulai to tanggal_mulai. A mapping by equal names would leave
    // both unfilled.
    QSqlQuery view =
        dm_bpr1().Query("SELECT no_rekening, kode_kelompok, tgl_mulai FROM " + Tdm_bpr1::Table("view_imp_cr006"));
    int rows = 0;
    while (view.next()) {
        ++rows;
        const QString where = " FROM kivu_cr006 WHERE no_rekening = '" + view.value(0).toString() + "'";
        EXPECT_EQ(scalar("SELECT kode_kelompok_kredit" + where), view.value(1).toString());
        EXPECT_EQ(scalar("SELECT tanggal_mulai" + where), view.value(2).toDate().toString("yyyy-MM-dd"));
    }
    ASSERT_GT(rows, 0) << "the demo view returns no rows for the demo period";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_cr006").toInt(), rows);
}

// An empty view, or No to the question, leaves the table as it was.
TEST_F(ReportList, ImportRefusesAnEmptyView) {
    lq003Row("HAND1", "Ditambah Tangan", 5);
    ScriptedPrompter prompter;
    Tfr_FormKivuLQ003 list;
    // No demo row falls in this week, so the import gets its Yes and then finds nothing to read.
    // It must find that out before it empties the table.
    list.PeriodStart = QDate(1990, 1, 1);
    list.PeriodEnd = QDate(1990, 1, 7);
    prompter.answerYes();
    list.show();
    Click(list.bt_import);
    EXPECT_EQ(prompter.last(), "Maaf tidak ada data...!");
    prompter.answerNo();
    // The period is the good one again, so that this time only the answer No can be what stops the
    // import.
    list.PeriodStart = kStart;
    list.PeriodEnd = kEnd;
    Click(list.bt_import);
    // The joined keys check number and identity at once: a second row would show as another key
    // after a comma.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(no_cif) FROM kivu_lq003"), "HAND1");
}

// A row the table refuses shows its error line instead of vanishing behind "Selesai".
TEST_F(ReportList, ImportTellsTheRowsTheTableRefused) {
    // The trigger refuses each row, so neither the single statement nor the row-by-row attempt
    // after it can store anything, and the log must name the rows.
    exec("CREATE TRIGGER t_refuse_lq004 BEFORE INSERT ON kivu_lq004 FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'ditolak'");
    std::optional<ScopedRepair> repair1(std::in_place, QStringList{"DROP TRIGGER IF EXISTS t_refuse_lq004"});
    ScriptedPrompter prompter;
    Tfr_FormKivuLQ004 list;
    list.PeriodStart = kStart;
    list.PeriodEnd = kEnd;
    prompter.answerYes();
    list.show();
    Click(list.bt_import);
    repair1.reset();
    // The log is split into lines and blank ones are dropped, so an empty log gives an empty list
    // and stops at the assertion instead of passing as one empty line.
    const QStringList lines = list.importLog->toPlainText().split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_FALSE(list.importLog->isHidden());
    EXPECT_TRUE(lines.first().startsWith("Error : Nasabah ID :")) << lines.first().toStdString();
    EXPECT_TRUE(lines.first().contains("ditolak"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_lq004"), "0");
}

// Grid and totals list only the chosen office's rows with a positive balance; activation goes back to all.
TEST_F(ReportList, OfficeFilterAndBalanceConditionNarrowGridAndTotals) {
    // Two rows should count and two should not: zero and negative balances are left out. Office
    // 000 stands for all offices and gives 100 + 250.5 = 350.50 over two rows, while 002 keeps
    // only A2, since A3 has the right office but no balance.
    cr006Row("A1", "001", 100);
    cr006Row("A2", "002", 250.5);
    cr006Row("A3", "002", 0);
    cr006Row("A4", "001", -5);
    ScriptedPrompter prompter;
    Tfr_FormKivuCR006 list;
    list.FormActivate();
    EXPECT_EQ(list.cb_kantor->currentText(), "000 - Konsolidasi");
    struct Case {
        QString office;
        QStringList rows;
        QString count, total;
    };
    for (const Case& c : QList<Case>{{"000", {"A1", "A2"}, "2", "350.50"}, {"002", {"A2"}, "1", "250.50"}}) {
        ASSERT_TRUE(list.ChooseOffice(c.office));
        QStringList rows = GridValues(list, "no_rekening");
        // The order of the grid is not the subject here, so the keys are sorted before they are
        // compared.
        rows.sort();
        EXPECT_EQ(rows, c.rows) << c.office.toStdString();
        EXPECT_EQ(list.jml_rec->text(), c.count);
        EXPECT_EQ(list.formTotal->text(), c.total);
    }
    // Office 002 is still chosen at this point; activation must put the box back to 000 and read
    // the rows again, which brings A1 back beside A2.
    list.FormActivate();
    EXPECT_EQ(list.ChosenOffice(), "000");
    EXPECT_EQ(GridValues(list, "no_rekening").size(), 2);
}

// This form has neither an office box nor a balance condition: the negative row is counted and
// added, 1234567.5 - 0.5 = 1,234,567.00. An empty table must give "0" and "0.00", not blank
// fields.
TEST_F(ReportList, WindowWithoutOfficeFilterTotalsTheWholeTable) {
    ScriptedPrompter prompter;
    Tfr_FormKivuLQ003 list;
    list.FormActivate();
    EXPECT_EQ(list.jml_rec->text(), "0");
    EXPECT_EQ(list.formTotal->text(), "0.00");
    lq003Row("C1", "SATU", 1234567.5);
    lq003Row("C2", "DUA", -0.5);
    list.FormActivate();
    EXPECT_EQ(list.cb_kantor, nullptr);
    EXPECT_EQ(list.jml_rec->text(), "2");
    EXPECT_EQ(list.formTotal->text(), "1,234,567.00");
}

// The search finds the first row beginning with the text; else the stored value without "-" that equals it.
TEST_F(ReportList, SearchAndItsFallback) {
    // The blanks around " 123 " are cut off, and only 1239 begins with 123 as stored; 12-345-67
    // would do so only without its dashes. For 1234567 no stored value begins that way, so the
    // fallback compares without dashes and finds 12-345-67.
    cr006Row("555", "001", 10);
    cr006Row("12-345-67", "002", 10);
    cr006Row("1239", "001", 10);
    ScriptedPrompter prompter;
    Tfr_FormKivuCR006 list;
    list.show();
    list.FormActivate();
    for (const auto& [text, found] : QList<QPair<QString, QString>>{{" 123 ", "1239"}, {"1234567", "12-345-67"}}) {
        // Each search starts from the same row, so a result cannot be left over from the search
        // before.
        list.SelectRow(0);
        list.searchBox->setText(text);
        Click(list.bt_search);
        EXPECT_EQ(list.CurrentRecord().value("no_rekening").toString(), found) << text.toStdString();
    }
    // Nothing matches 999 in either way: the row found last stays current and no message appears.
    list.searchBox->setText("999");
    Click(list.bt_search);
    EXPECT_EQ(list.CurrentRecord().value("no_rekening").toString(), "12-345-67");
    EXPECT_TRUE(prompter.texts().isEmpty());

    // In this form the search goes over the customer's name, not the key. The current row is first
    // set to the other one, so the search has to move it.
    lq003Row("C1", "SITI-AMINAH", 1);
    lq003Row("C2", "BUDI", 1);
    Tfr_FormKivuLQ003 lq;
    lq.show();
    lq.FormActivate();
    lq.SelectRow(1);
    lq.searchBox->setText("SITIAMINAH");
    Click(lq.bt_search);
    EXPECT_EQ(lq.CurrentRecord().value("no_cif").toString(), "C1");
}

// Tambah over an existing key asks, and Yes overwrites that row, with the customer's current name.
TEST_F(ReportList, TambahOverAnExistingKeyOverwritesIt) {
    InsertCustomer("T0001", "SITI AMINAH", "3310010101");
    lq003Row("T0001", "NAMA LAMA", 5);
    ScriptedPrompter prompter;
    Tfr_FormKivuLQ003 list;
    list.show();
    list.FormActivate();
    // The steps must be registered before Tambah is clicked, because the click does not return
    // until the entry dialog is closed.
    OnNextWindow<Tfr_EntryFormKivuLQ003>([](Tfr_EntryFormKivuLQ003* e) {
        ShowActive(e);
        EXPECT_EQ(e->EntryMode, "1");
        EXPECT_EQ(e->State(), 0);
        TypeInto(*e, "nomor_cif", "T0001");
        TypeInto(*e, "sandi_jenis_dpk", "2");
        e->setAmount("nominal", 99.25);
        Click(e->findChild<QPushButton*>("bt_save"));
    });
    prompter.answerYes();
    Click(list.bt_tambah);
    // One text covers the whole row: the name and identity number now come from the customer, and
    // the type and amount from the dialog. CONCAT_WS skips NULLs, so a column left empty that way
    // would shorten the text and fail the comparison.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', flag_detail, nama_nasabah, no_identitas, jenis_dpk, nominal) "
                     "FROM kivu_lq003"),
              "D|SITI AMINAH|3310010101|2|99.25");
    EXPECT_EQ(prompter.texts(), QStringList({"Data Nomor CIF T0001 sudah ada, timpa data lama ?"}));
}

// Edit moves the row to a new key; a key that is taken is refused with the database's reason.
TEST_F(ReportList, EditMovesTheKeyAndWarnsWhenItIsTaken) {
    InsertCustomer("T0001", "SATU", "111");
    InsertCustomer("T0002", "DUA", "222");
    InsertCustomer("T0003", "TIGA", "333");
    lq003Row("T0001", "SATU", 10);
    lq003Row("T0002", "DUA", 20);
    ScriptedPrompter prompter;
    Tfr_FormKivuLQ003 list;
    list.show();
    list.FormActivate();
    auto moveTo = [](const QString& cif) {
        // The key is captured by value, because the steps run only when Edit is clicked, after
        // moveTo has returned and its argument may be gone.
        OnNextWindow<Tfr_EntryFormKivuLQ003>([cif](Tfr_EntryFormKivuLQ003* e) {
            ShowActive(e);
            EXPECT_EQ(e->EntryMode, "2");
            TypeInto(*e, "nomor_cif", cif);
            Click(e->findChild<QPushButton*>("bt_save"));
        });
    };
    list.searchBox->setText("SATU");
    Click(list.bt_search);
    moveTo("T0003");
    Click(list.bt_edit);
    // The amount of 10 moved along with the key from T0001 to T0003, so the row was changed in
    // place and not added beside the old one.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(no_cif, '=', nominal) ORDER BY no_cif) FROM kivu_lq003"),
              "T0002=20,T0003=10");
    EXPECT_TRUE(prompter.texts().isEmpty());

    // Finding the row by TIGA also shows that the edit stored the new customer's name.
    list.searchBox->setText("TIGA");
    Click(list.bt_search);
    // T0002 belongs to the other row, so the unique key makes the server refuse the change; both
    // rows must stay as they were and the failure leaves one line in vant_logbin.
    moveTo("T0002");
    Click(list.bt_edit);
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.last().startsWith("Data gagal disimpan...!\r\n")) << prompter.last().toStdString();
    EXPECT_TRUE(prompter.last().contains("Duplicate"));
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(no_cif, '=', nominal) ORDER BY no_cif) FROM kivu_lq003"),
              "T0002=20,T0003=10");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM vant_logbin"), "1");

    // Even when the failure cannot be logged it is told the same way, and the window goes on.
    exec("RENAME TABLE vant_logbin TO vant_logbin_off");
    std::optional<ScopedRepair> repair2(std::in_place, QStringList{"RENAME TABLE vant_logbin_off TO vant_logbin"});
    prompter.clear();
    // Edit is still on T0003 after the refusal, so the same move fails again, this time with
    // nowhere to log it.
    moveTo("T0002");
    EXPECT_NO_THROW(Click(list.bt_edit));
    repair2.reset();
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.last().startsWith("Data gagal disimpan...!\r\n")) << prompter.last().toStdString();
}

// Delete asks, logs the row and deletes it; a refused delete is told and its log line stays.
TEST_F(ReportList, DeleteLogsTheRowAndTellsAFailure) {
    ScriptedPrompter prompter;
    Tfr_FormKivuLQ003 list;
    list.show();
    list.FormActivate();
    // With no row to act on, both buttons only give the message: no question is asked and no
    // dialog opens, so none has to be scripted.
    Click(list.bt_delete);
    Click(list.bt_edit);
    EXPECT_EQ(prompter.texts(), QStringList({"Maaf, Tdak ada data...!", "Maaf, Tdak ada data...!"}));
    prompter.clear();

    lq003Row("C1", "SATU", 1);
    list.FormActivate();
    prompter.answerNo();
    Click(list.bt_delete);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_lq003"), "1");
    prompter.answerYes();
    Click(list.bt_delete);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_lq003"), "0");
    // The expected count of log lines is one: the delete answered with No must not have logged
    // anything, and the menu code is the window's own name.
    EXPECT_EQ(scalar("SELECT CONCAT(kd_menu, ':', ket) FROM user_log"), "fr_FormKivuLQ003:Hapus No CIF=C1 Jenis DPK=1");
    EXPECT_TRUE(GridValues(list, "no_cif").isEmpty());

    exec("INSERT INTO kivu_lq004 VALUES ('D', 'C9', 'SEMBILAN', '9', '3', 9)");
    // A BEFORE DELETE trigger refuses the deletion on the server, after the window has already
    // asked and written its log line.
    exec("CREATE TRIGGER t_keep_lq004 BEFORE DELETE ON kivu_lq004 FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'terkunci'");
    std::optional<ScopedRepair> repair3(std::in_place, QStringList{"DROP TRIGGER IF EXISTS t_keep_lq004"});
    Tfr_FormKivuLQ004 lq4;
    lq4.show();
    lq4.FormActivate();
    prompter.clear();
    prompter.answerYes();
    Click(lq4.bt_delete);
    repair3.reset();
    EXPECT_TRUE(prompter.last().startsWith("Data gagal dihapus...!\r\n"));
    EXPECT_TRUE(prompter.last().contains("terkunci"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_lq004"), "1");
    // The line is written before the delete and must not be undone with it, so it records the
    // attempt even though C9 is still in the table.
    EXPECT_EQ(scalar("SELECT ket FROM user_log WHERE kd_menu = 'fr_FormKivuLQ004'"), "Hapus No CIF=C9 Jenis DPK=3");

    // Even when the failure cannot be logged, the delete's error is told as a refused delete.
    exec("RENAME TABLE vant_logbin TO vant_logbin_off");
    std::optional<ScopedRepair> repair4(std::in_place, QStringList{"RENAME TABLE vant_logbin_off TO vant_logbin"});
    // The earlier repair dropped this trigger, so it is created anew; now the delete and the
    // logging of its failure both go wrong, and the clerk must still be told about the first.
    exec("CREATE TRIGGER t_keep_lq004 BEFORE DELETE ON kivu_lq004 FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'terkunci'");
    std::optional<ScopedRepair> repair5(std::in_place, QStringList{"DROP TRIGGER IF EXISTS t_keep_lq004"});
    prompter.clear();
    prompter.answerYes();
    EXPECT_NO_THROW(Click(lq4.bt_delete));
    repair5.reset();
    repair4.reset();
    // These are the question and one error message: the failed logging adds no message of its own.
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages().last().kind, 2);
    EXPECT_TRUE(prompter.last().startsWith("Data gagal dihapus...!\r\n")) << prompter.last().toStdString();
    EXPECT_EQ(GridValues(lq4, "no_cif"), QStringList({"C9"}));
}

// Delete writes each form's log line under the window's name before the row goes: one row per form, deleted from
// its list window with Yes, leaves the table empty and the form's own line.
class DeleteLog : public FormsSuite {
protected:
    // This suite spans the tables of all forms, and user_log with them, since the test looks up
    // log lines by window name and expects to find only its own.
    DeleteLog() : FormsSuite({AllFormTables() + QStringList{"user_log", "vant_logbin"}, false}) {}
};

TEST_F(DeleteLog, EachFormWritesItsLine) {
    // The rows fill just what the list and the log line need and leave the other columns to their
    // defaults. A row has to show up in its list, or Delete would find nothing to act on and write
    // no line.
    exec("INSERT INTO kivu_cr007 (no_rekening, no_cif, jenis_debitur, sandi_kantor, baki_debet_sesudah) VALUES "
         "('R-7', 'C7', '110', '001', 1)");
    exec(
        "INSERT INTO kivu_cr008 (no_rekening, no_cif, jenis_debitur, sandi_kantor) VALUES ('R-8', 'C8', '120', '001')");
    exec("INSERT INTO kivu_cr009 (no_rekening, no_cif, jenis_kredit, sandi_kantor, baki_debet) VALUES "
         "('R-9', 'C9', '20', '001', 1)");
    exec("INSERT INTO kivu_op002 (no_rekening_bank, no_cif) VALUES ('0258-01', 'C2')");
    exec("INSERT INTO kivu_lq005 (periode_data) VALUES ('2026-12-11')");
    exec("INSERT INTO kivu_lq006 (periode_data) VALUES ('2026-12-04')");
    exec("INSERT INTO kivu_op001 (sandi_kantor, tanggal, saldo_akhir) VALUES ('002', '2026-12-07', 1)");
    exec("INSERT INTO kivu_op003 (sandi_kantor, jenis_buku, tanggal, jumlah_stok_akhir) VALUES "
         "('003', '2', '2026-12-11', 5)");
    // The texts differ from form to form and are compared to the letter: some have a blank before
    // the equals sign, the LQ005 and LQ006 lines lack "Hapus", and OP001 writes month/day/year
    // where others spell the month out in Indonesian. A common format for them would break this
    // table.
    const QList<QPair<const FormDescriptor*, QString>> cases{
        {&CR007Descriptor(), "fr_FormKivuCR007:Hapus No CIF=C7 No Rekening=R-7 Jenis=110"},
        {&CR008Descriptor(), "fr_FormKivuCR008:Hapus No CIF=C8 No Rekening=R-8 Jenis=120"},
        {&CR009Descriptor(), "fr_FormKivuCR009:Hapus No CIF=C9 No Rekening=R-9 Jenis=20"},
        {&OP002Descriptor(), "fr_FormKivuOP002:Hapus No Cif =C2 No Rekening =0258-01"},
        {&LQ005Descriptor(), "fr_FormKivuLQ005: Periode Data =11 Desember 2026"},
        {&LQ006Descriptor(), "fr_FormKivuLQ006: Periode Data =04 Desember 2026"},
        {&OP001Descriptor(), "fr_FormKivuOP001:Hapus Sandi Kantor=002 Tanggal=12/07/2026"},
        {&OP003Descriptor(), "fr_FormKivuOP003:Hapus Jenis Buku =2 Tanggal =11 Desember 2026"}};
    for (const auto& [d, log] : cases) {
        SCOPED_TRACE(d->table.toStdString());
        ScriptedPrompter prompter;
        // The list window is built from the descriptor alone, so one loop can serve forms with
        // different keys and columns.
        Tfr_ReportList list(*d);
        list.show();
        list.FormActivate();
        prompter.answerYes();
        Click(list.bt_delete);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM " + d->table), "0");
        EXPECT_EQ(scalar("SELECT CONCAT(kd_menu, ':', ket) FROM user_log WHERE kd_menu = '" + d->windowName + "'"),
                  log);
    }
}

// A large table shows its first screen without reading every row; totals still cover all of them,
// and the search reaches a row far down.
TEST_F(ReportList, LargeTableFetchesLazily) {
    lq003Bulk();
    ScriptedPrompter prompter;
    Tfr_FormKivuLQ003 list;
    list.show();
    list.FormActivate();
    // Fewer rows than the table holds are in the model, yet the count says 5,000 and the total
    // 5000 * 2 = 10,000.00, so the totals cannot come from the rows read so far.
    EXPECT_LT(list.MainQuery()->rowCount(), 5000);
    EXPECT_TRUE(list.MainQuery()->canFetchMore());
    EXPECT_EQ(list.jml_rec->text(), "5,000");
    EXPECT_EQ(list.formTotal->text(), "10,000.00");
    // The row is the highest number and the text is in lower case: the search must look beyond the
    // rows read and ignore case.
    list.searchBox->setText("nasabah 04999");
    Click(list.bt_search);
    EXPECT_EQ(list.CurrentRecord().value("no_cif").toString(), "B4999");
}

// Each code must open its own window with the period handed on. A code that is not registered
// returns false and opens nothing.
TEST_F(ReportList, RegistryOpensTheBuiltFormsOnly) {
    ScriptedPrompter prompter;
    QString opened;
    for (const char* code : {"0000", "0001", "0002", "0003", "0011", "0012", "0100", "0800", "0900", "0901", "1000"}) {
        OnNextWindow<Tfr_ReportList>([&opened](Tfr_ReportList* l) {
            // An unset date formats to an empty text, so a form that gets no start date shows as
            // "@11" instead of "@0511".
            opened += l->objectName() + "@" + l->PeriodStart.toString("dd") + l->PeriodEnd.toString("dd") + ";";
            l->reject();
        });
        EXPECT_TRUE(OpenReportForm(code, kStart, kEnd, nullptr));
    }
    // LQ006-A and OP003-A take the report date only.
    EXPECT_EQ(opened, "fr_FormKivuCR006@0511;fr_FormKivuCR007@0511;fr_FormKivuCR008@0511;fr_FormKivuCR009@0511;"
                      "fr_FormKivuOP001@0511;fr_FormKivuOP002@0511;fr_FormKivuOP003@11;fr_FormKivuLQ003@0511;"
                      "fr_FormKivuLQ004@0511;fr_FormKivuLQ005@0511;fr_FormKivuLQ006@11;");
    EXPECT_FALSE(OpenReportForm("9999", kStart, kEnd, nullptr));
}

// Edit and Delete act on the row the clerk chose: after Tambah, Delete, Edit, a refresh and Import the
// current row is found again by its key (or the nearest row after it), not by its position.
TEST_F(ReportList, CurrentRowFollowsItsKey) {
    // T0001 and T0009 are customers without a row yet: one becomes the added row before the
    // others, the other the new key of an edited row after them.
    for (const char* cif : {"T0001", "T0002", "T0004", "T0006", "T0008", "T0009"})
        InsertCustomer(cif, QString("NASABAH ") + cif, "1");
    for (const char* cif : {"T0002", "T0004", "T0006", "T0008"})
        lq003Row(cif, QString("NASABAH ") + cif, 1);
    ScriptedPrompter prompter;
    Tfr_FormKivuLQ003 list;
    list.show();
    list.FormActivate();
    auto current = [&list] {
        return list.CurrentRecord().value("no_cif").toString();
    };
    list.SelectRow(1);
    ASSERT_EQ(current(), "T0004");

    OnNextWindow<Tfr_EntryFormKivuLQ003>([](Tfr_EntryFormKivuLQ003* e) {
        ShowActive(e);
        TypeInto(*e, "nomor_cif", "T0001");
        e->setText("sandi_jenis_dpk", "1");
        Click(e->findChild<QPushButton*>("bt_save"));
    });
    Click(list.bt_tambah);
    EXPECT_EQ(GridValues(list, "no_cif").first(), "T0001");
    EXPECT_EQ(current(), "T0001"); // the added row is the current one
    // The added T0001 pushed the others down by one, so T0004 is now at 2 where it was at 1
    // before.
    list.SelectRow(2);
    ASSERT_EQ(current(), "T0004");

    prompter.answerYes();
    Click(list.bt_delete);
    EXPECT_EQ(scalar("SELECT ket FROM user_log"), "Hapus No CIF=T0004 Jenis DPK=1");
    // T0004 is gone, and the row after it in key order takes over.
    EXPECT_EQ(current(), "T0006");

    OnNextWindow<Tfr_EntryFormKivuLQ003>([](Tfr_EntryFormKivuLQ003* e) {
        ShowActive(e);
        TypeInto(*e, "nomor_cif", "T0009");
        Click(e->findChild<QPushButton*>("bt_save"));
    });
    Click(list.bt_edit);
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(no_cif ORDER BY no_cif) FROM kivu_lq003"), "T0001,T0002,T0008,T0009");
    // The edit moved the row from T0006 to the end of the order; the current row follows it to its
    // new key.
    EXPECT_EQ(current(), "T0009");

    // A row put in behind the window's back, ahead of the others, shifts T0009 by one place; a
    // position kept across the refresh would now point to T0008.
    exec("INSERT INTO kivu_lq003 VALUES ('D', 'T0000', 'BARU', '1', '1', 1)");
    list.FormActivate();
    EXPECT_EQ(current(), "T0009");
    prompter.answerYes();
    Click(list.bt_delete);
    EXPECT_EQ(current(), "T0008"); // the last row went: the one before it
    // Only the two deletions asked something; adding and editing with a free key ask nothing.
    EXPECT_TRUE(prompter.texts().size() == 2) << prompter.texts().join(" | ").toStdString();

    // Import: a hand-added row before the chosen one goes, the chosen one stays chosen.
    Tfr_FormKivuCR007 cr;
    cr.PeriodStart = kStart;
    cr.PeriodEnd = kEnd;
    prompter.answerYes();
    cr.show();
    Click(cr.bt_import);
    cr.FormActivate();
    // The keys are noted before the hand-added row goes in. Three are needed: the chosen account
    // is at 2 while the hand-added row stands first and returns to 1 after the import, so a window
    // that kept the position would land on accounts[2] instead.
    const QStringList accounts = GridValues(cr, "no_rekening");
    ASSERT_GE(accounts.size(), 3);
    exec("INSERT INTO kivu_cr007 (no_rekening, sandi_kantor, baki_debet_sesudah) VALUES ('000-HAND', '001', 5)");
    cr.FormActivate();
    cr.SelectRow(2);
    ASSERT_EQ(cr.CurrentRecord().value("no_rekening").toString(), accounts[1]);
    prompter.answerYes();
    Click(cr.bt_import);
    EXPECT_EQ(cr.CurrentRecord().value("no_rekening").toString(), accounts[1]);
}

// An emptying the server refuses stops the import with the server's reason; the table keeps its rows, and the
// failure stays logged.
TEST_F(ReportList, RefusedEmptyingStopsTheImport) {
    // A row trigger fires only if there is a row to delete, so the table must not be empty. The
    // import has to empty it with DELETE for this, since TRUNCATE does not run delete triggers.
    exec("INSERT INTO kivu_cr007 (no_rekening, sandi_kantor, baki_debet_sesudah) VALUES ('HAND-1', '001', 5)");
    exec("CREATE TRIGGER t_keep_cr007 BEFORE DELETE ON kivu_cr007 FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
         "MESSAGE_TEXT = 'baris dijaga'");
    std::optional<ScopedRepair> repair6(std::in_place, QStringList{"DROP TRIGGER IF EXISTS t_keep_cr007"});
    ScriptedPrompter prompter;
    Tfr_FormKivuCR007 list;
    list.PeriodStart = kStart;
    list.PeriodEnd = kEnd;
    prompter.answerYes();
    list.show();
    Click(list.bt_import);
    repair6.reset();
    ASSERT_EQ(prompter.texts().size(), 2);
    EXPECT_EQ(prompter.messages()[1].kind, 2);
    EXPECT_TRUE(prompter.last().startsWith("Tabel kivu_cr007 tidak dapat dikosongkan, import dibatalkan...!\r\n"))
        << prompter.last().toStdString();
    EXPECT_TRUE(prompter.last().contains("baris dijaga")) << prompter.last().toStdString();
    EXPECT_FALSE(prompter.contains("Proses Import Selesai..."));
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(no_rekening) FROM kivu_cr007"), "HAND-1");
    // The entry must outlast the abandoned import; if it were undone together with the import's
    // changes, the count would be 0.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM vant_logbin WHERE error_msg LIKE '%baris dijaga%'"), "1");
    EXPECT_TRUE(list.importGauge->isHidden());
    EXPECT_TRUE(list.bt_import->isEnabled());
}

// A batch that fails while the grid scrolls is told to the clerk and left in the driver log.
TEST_F(ReportList, ScrollingErrorIsShownAndLogged) {
    lq003Bulk();
    // The old log is removed so that the table name found at the end can only come from this test.
    QFile::remove(Tdm_bpr1::DriverLogPath());
    ScriptedPrompter prompter;
    Tfr_FormKivuLQ003 list;
    list.resize(900, 500);
    list.show();
    // The totals follow the first paint; the table is renamed only after they ran, so the scroll alone fails.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.formTotal->text().isEmpty(); }, 5000));
    // The rows held before the failure are the measure: a failed batch must neither add rows nor
    // drop those already shown.
    const int before = list.MainQuery()->rowCount();
    ASSERT_TRUE(list.MainQuery()->canFetchMore());
    exec("RENAME TABLE kivu_lq003 TO kivu_lq003_off");
    std::optional<ScopedRepair> repair7(std::in_place, QStringList{"RENAME TABLE kivu_lq003_off TO kivu_lq003"});
    QScrollBar* bar = list.rowsGrid->verticalScrollBar();
    // Reaching the end of the scroll bar makes the grid ask for its next batch, which now fails
    // because the table has another name.
    bar->setValue(bar->maximum());
    QTest::qWait(20);
    repair7.reset();
    EXPECT_EQ(list.MainQuery()->rowCount(), before);
    // Exactly one message: a grid that asked again after the failure would repeat it to the clerk.
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().first().kind, 0);
    EXPECT_TRUE(prompter.last().contains("kivu_lq003")) << prompter.last().toStdString();
    QFile log(Tdm_bpr1::DriverLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLocal8Bit(log.readAll()).contains("kivu_lq003"));
}

// The label editor asks for the titles the grid shows, in its order, and no hidden column.
TEST_F(ReportList, LabelEditorAsksForTheVisibleColumnsOnly) {
    // The editor is on for a window whose label text is in force.
    exec("DELETE FROM label_form");
    exec("INSERT INTO label_form (nama_form, file_label, loaded) VALUES ('fr_FormKivuCR006', "
         "'[fr_FormKivuCR006]\\r\\n', 'Y')");
    ScriptedPrompter prompter;
    // One answer for each visible column. A request for a hidden one would shift the titles and
    // bring a seventh question.
    for (const char* title : {"A", "B", "C", "D", "E", "F"})
        prompter.inputAnswer(title);
    Tfr_FormKivuCR006 list;
    list.show();
    QTest::mouseClick(list.rowsGrid->viewport(), Qt::RightButton);
    EXPECT_EQ(prompter.inputCaptions().size(), 6);
    QStringList shown;
    QHeaderView* header = list.rowsGrid->horizontalHeader();
    // The loop goes by place on screen and maps each place to its column, since a header section's
    // place can differ from its column number. A to F must then read from left to right.
    for (int v = 0; v < header->count(); ++v)
        if (!header->isSectionHidden(header->logicalIndex(v)))
            shown << list.rowsGrid->model()->headerData(header->logicalIndex(v), Qt::Horizontal).toString();
    EXPECT_EQ(shown, QStringList({"A", "B", "C", "D", "E", "F"}));
    EXPECT_TRUE(scalar("SELECT file_label FROM label_form WHERE nama_form = 'fr_FormKivuCR006'").contains("=B"));

    // The stored titles come back with the next window.
    Tfr_FormKivuCR006 again;
    // The second visible column is no_cif, so its title is the second answer; here it comes from
    // the stored text, as this window was never edited.
    EXPECT_EQ(again.rowsGrid->model()->headerData(again.MainQuery()->record().indexOf("no_cif"), Qt::Horizontal), "B");
}

// Amounts in the grid and the totals round half away from zero on the number's decimal value.
TEST_F(ReportList, AmountsShowRoundedHalfAwayFromZero) {
    // As binary numbers 2.675 and 1.005 both lie slightly below the half, so plain rounding would
    // show 2.67 and 1.00. The total rounds the sum of the stored values, 3.68, and not the sum of
    // the shown ones, 2.68 + 1.01 = 3.69.
    exec("INSERT INTO kivu_cr006 (no_rekening, sandi_kantor, baki_debet) VALUES ('R1', '001', 2.675), "
         "('R2', '001', 1.005)");
    ScriptedPrompter prompter;
    Tfr_FormKivuCR006 list;
    list.FormActivate();
    QStringList shown;
    const int column = list.MainQuery()->record().indexOf("baki_debet");
    for (int r = 0; r < 2; ++r)
        shown << list.rowsGrid->model()->index(r, column).data().toString();
    EXPECT_EQ(shown, QStringList({"2.68", "1.01"}));
    EXPECT_EQ(list.formTotal->text(), "3.68");
}

} // namespace

namespace {
// The statements the data module sends while it lives (its statement monitor on).
struct StatementLog {
    // Qt takes a plain function as message handler, which cannot carry an object, so the lines are
    // static. They are shared by all instances and cleared by each new one: only one log may be in
    // use at a time.
    static inline QStringList lines;
    static void handler(QtMsgType, const QMessageLogContext& context, const QString& message) {
        // While this handler is installed, messages of other categories are dropped and not passed
        // to the previous handler.
        if (QByteArray(context.category) == "kivu.sql")
            lines << message;
    }
    QtMessageHandler previous;
    StatementLog() {
        // The monitor is switched on last, when the category is enabled and the handler is in
        // place, so that no statement slips by; the destructor goes the other way round.
        lines.clear();
        QLoggingCategory::setFilterRules("kivu.sql.debug=true");
        previous = qInstallMessageHandler(handler);
        dm_bpr1().SetMonitor(true);
    }
    ~StatementLog() {
        dm_bpr1().SetMonitor(false);
        qInstallMessageHandler(previous);
    }
    static int count(const QString& part) {
        // This counts statements that contain the text, not its occurrences: a statement naming
        // the table twice still counts as one.
        return int(std::count_if(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(part); }));
    }
};
} // namespace

// Opening a form reads its rows once and its totals once, after the rows are painted.
TEST_F(ReportList, OpeningReadsRowsAndTotalsOnce) {
    // One form gets five thousand rows and the other a single one, so the rule is tried with a
    // table that needs several batches and with one that fits into the first.
    lq003Bulk();
    cr006Row("A1", "001", 100);
    ScriptedPrompter prompter;
    for (const char* code : {"0800", "0000"}) {
        SCOPED_TRACE(code);
        StatementLog log;
        QString shown;
        OnNextWindow<Tfr_ReportList>([&](Tfr_ReportList* l) {
            shown = l->jml_rec->text();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !l->formTotal->text().isEmpty(); }, 5000));
            // The extra wait gives a second, late reading time to happen; closing as soon as the
            // totals appear could hide it.
            QTest::qWait(50);
            l->reject();
        });
        ASSERT_TRUE(OpenReportForm(code, kStart, kEnd, nullptr));
        const QString table = code == QString("0800") ? "`kivu_lq003`" : "`kivu_cr006`";
        // The totals read from the same table and are matched by the first count as well, so they
        // are taken off: two statements less one COUNT(*) leave the one reading of rows.
        EXPECT_EQ(StatementLog::count("FROM " + table + " ") - StatementLog::count("COUNT(*)"), 1)
            << StatementLog::lines.join('\n').toStdString();
        EXPECT_EQ(StatementLog::count("COUNT(*) AS jml"), 1);
    }
}

// A search reads no rows when nothing matches, and only the rows around a match far down the table; the rows
// keep their numbers, and the grid reads the rows before them when it reaches the top.
TEST_F(ReportList, SearchFindsTheRowInTheServer) {
    lq003Bulk();
    ScriptedPrompter prompter;
    Tfr_FormKivuLQ003 list;
    list.resize(900, 500);
    list.show();
    QTest::qWait(20);
    const int first = list.MainQuery()->rowCount();
    ASSERT_LE(first, KeysetQueryModel::BatchSize);
    list.SelectRow(3);
    const QString chosen = list.CurrentRecord().value("no_cif").toString();
    // "%" and "_" are wildcards in LIKE. Taken as such, "%" would match any name and "_ASABAH" the
    // beginning of each NASABAH, so they must be searched as plain characters and find nothing.
    for (const char* nothing : {"tidak ada", "%", "_ASABAH"}) {
        list.searchBox->setText(nothing);
        Click(list.bt_search);
        EXPECT_EQ(list.MainQuery()->rowCount(), first) << nothing;
        EXPECT_EQ(list.CurrentRecord().value("no_cif").toString(), chosen) << nothing;
    }

    list.searchBox->setText("  Nasabah 04321 ");
    Click(list.bt_search);
    EXPECT_EQ(list.CurrentRecord().value("no_cif").toString(), "B4321");
    // The rows around the match replace those held before. Reading on from the top until the match
    // came up would leave far more than two batches in the model.
    EXPECT_LE(list.MainQuery()->rowCount(), 2 * KeysetQueryModel::BatchSize);
    const int row = list.CurrentRow();
    const QString number = list.MainQuery()->index(row, 0).data(GridColourDelegate::RowNumberRole).toString();
    // The row number counts from 0 over the whole table, so it equals the number of keys before
    // this one. It is not 4321, because the keys sort as text; the server's own comparison
    // supplies the expected value. The grid's header shows the same number counted from 1.
    EXPECT_EQ(number, scalar("SELECT COUNT(*) FROM kivu_lq003 WHERE no_cif < 'B4321'"));
    EXPECT_EQ(list.rowsGrid->model()->headerData(row, Qt::Vertical).toInt(), number.toInt() + 1);
    ASSERT_TRUE(list.MainQuery()->CanFetchBefore());
    const int held = list.MainQuery()->rowCount();
    // Reaching the top fetches one batch of earlier rows and puts it before those held. The
    // current row moves down in the model by that many places, but must keep its key and its
    // number in the table.
    list.rowsGrid->verticalScrollBar()->setValue(0);
    QTest::qWait(20);
    EXPECT_EQ(list.MainQuery()->rowCount(), held + KeysetQueryModel::BatchSize);
    EXPECT_EQ(list.CurrentRecord().value("no_cif").toString(), "B4321");
    EXPECT_EQ(list.MainQuery()->index(list.CurrentRow(), 0).data(GridColourDelegate::RowNumberRole).toString(), number);
    while (list.MainQuery()->CanFetchBefore())
        list.MainQuery()->FetchBefore();
    // Once no earlier rows are left, the first one held must be the first of the table with number
    // 0; a batch skipped or read twice on the way up would make the count end elsewhere.
    EXPECT_EQ(list.MainQuery()->record(0).value("no_cif").toString(), "B0");
    EXPECT_EQ(list.MainQuery()->index(0, 0).data(GridColourDelegate::RowNumberRole).toInt(), 0);
}
