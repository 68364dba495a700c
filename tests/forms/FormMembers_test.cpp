/*
 * Runs reports through import, entry dialog, save and submission export against the test database,
 * and compares the outcome with fixed texts. import() drives the list window to fill a table from
 * its view, and scalar() and row() read the result back by key. The last test calls ReportImport
 * directly and compares its two ways of writing rows, over the catalogue's forms that have a
 * descriptor and no import of their own. The tests change shared things such as a view, a trigger
 * and a loan, so they put these back themselves.
 */
#include "FormsTestKit.h"

#include "forms/credit/Tfr_FormKivuCR007.h"
#include "forms/credit/Tfr_FormKivuCR008.h"
#include "forms/credit/Tfr_FormKivuCR009.h"
#include "forms/framework/FormRegistry.h"
#include "forms/framework/Tfr_MasterRefKIVU.h"
#include "forms/liquidity_operations/Tfr_FormKivuOP002.h"
#include "forms/logic/FormCatalog.h"
#include "forms/logic/ReportImport.h"

#include "console/logic/SubmissionExport.h"
#include "core/Session.h"
#include "db/Tdm_bpr1.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>
#include <optional>

using namespace kivu;

// The four forms CR007-A, CR008-A, CR009-A and OP002-A, each as the clerk meets it: the demo period
// imported, the entry dialog's fields, the account fill, OP002-A's closing balance, and the submission line of a
// known row (Delete's log line of every form: ReportList_test).
namespace {

const QDate kStart(2026, 12, 5);
// Also supplies the date in the export's file names: 2026-12-11 becomes 20261211.
const QDate kEnd(2026, 12, 11);
const QStringList kTables{"kivu_cr007", "kivu_cr008", "kivu_cr009", "kivu_op002"};

class FormMembers : public FormsSuite {
protected:
    FormMembers() : FormsSuite({kTables + QStringList{"user_log", "vant_logbin"}}) {}
    // The list window's Import, answered Yes.
    static void import(const FormDescriptor& d, ScriptedPrompter& prompter) {
        // The period is set before the click because the import works on the list's period, and
        // the Yes is queued before it because the question comes up while the click is handled.
        Tfr_ReportList list(d);
        list.PeriodStart = kStart;
        list.PeriodEnd = kEnd;
        prompter.answerYes();
        list.show();
        Click(list.bt_import);
    }
    // Joins the asked columns of one row into a single text. CONCAT_WS leaves out NULLs, so a NULL
    // column shortens the text and the comparison fails. kivu_op002 names its account column
    // no_rekening_bank, unlike the other three tables.
    static QString row(const QString& table, const QString& key, const QString& columns) {
        return scalar("SELECT CONCAT_WS('|', " + columns + ") FROM " + table + " WHERE " +
                      (table == "kivu_op002" ? "no_rekening_bank" : "no_rekening") + " = '" + key + "'");
    }
};

// Returns the file's whole content, line ending included. If it cannot be opened, the result is a
// text naming its path, so the failing comparison shows which file was looked for.
QString golden(const QString& table) {
    QFile f(QString(KIVU_SOURCE_DIR) + "/tests/data/forms/" + table + ".txt");
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : "<missing " + f.fileName() + ">";
}

// The demo period's rows replace each table; one known row per form shows the mapping by name, including
// the renamed view columns, CR008-A's decrease kept positive, CR009-A's numeric quality classes as texts and
// OP002-A's closing balance.
TEST_F(FormMembers, ImportOfTheDemoPeriodMapsTheViewColumns) {
    // The values in expected follow the order of the names in columns, separated by bars; a change
    // to one list needs the same change in the other.
    struct Case {
        const FormDescriptor* d;
        QString key;
        QString columns;
        QString expected;
    };
    // The figures can be checked by hand. CR008-A goes from 29170000 to 0 and shows the decrease
    // as 29170000, without a minus sign. OP002-A gives 964000600 + 98370000 - 489011500 =
    // 573359100.
    const QList<Case> cases{
        {&CR007Descriptor(), "003-31-000051",
         "flag_detail, sandi_kantor, nama_debitur, no_cif, kode_kelompok_kredit, jenis_debitur, tanggal_topup, "
         "plafon_sebelum, peningkatan_plafon, baki_debet_sesudah, jumlah_rekening_sebelum, jumlah_rekening_sesudah",
         "D|003|UD Abadi Makmur|0030000060|MK01|230|2026-12-07|110000000|46000000|156000000|3|3"},
        {&CR008Descriptor(), "001-34-000069",
         "flag_detail, sandi_kantor, no_cif, kode_kelompok_kredit, baki_debet_sebelum, baki_debet_sesudah, "
         "peningkatan_baki_debet, jumlah_rekening_sebelum, jumlah_rekening_sesudah, penyebab_penurunan",
         "D|001|0010000085|KS01|29170000|0|29170000|1|0|2"},
        {&CR009Descriptor(), "004-35-000035",
         "flag_detail, jenis_kredit, suku_bunga_persentase, jumlah_rekening, perubahan_kualitas, "
         "tanggal_perubahan_kualitas, kualitas_lama, kualitas_baru, penyebab_perubahan_kualitas, plafon, baki_debet, "
         "jenis_agunan, nilai_agunan",
         "D|31|14.5|1|01|2026-12-07|3|4|05|444000000|111000000|230|746100000"},
        {&OP002Descriptor(), "0258-01-000731-30-2",
         "flag_detail, no_cif, sandi_bank, lokasi_bank, jenis_penempatan, saldo_awal, debet, kredit, saldo_akhir",
         "D|0019000001|002000|0911|10|964000600|98370000|489011500|573359100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d->table.toStdString());
        // A new prompter for each form, so its texts hold just the question and the closing
        // message of this import.
        ScriptedPrompter prompter;
        import(*c.d, prompter);
        EXPECT_EQ(prompter.texts(),
                  QStringList({"Proses Import Data dari Database Core ?", "Proses Import Selesai..."}));
        // The view is counted on the test's own connection, so the period variables are set first;
        // the count then covers the same days as the import.
        dm_bpr1().Query(FormSql::SetPeriodVariables(), {kStart, kEnd});
        // Equal counts mean that no view row was refused and no two of them fell together under
        // one key.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM " + c.d->table), scalar("SELECT COUNT(*) FROM " + c.d->importView));
        EXPECT_EQ(row(c.d->table, c.key, c.columns), c.expected);
    }
}

// A known row of each form, imported from the demo period, goes into the submission file as its golden line.
TEST_F(FormMembers, GoldenSubmissionLineOfAnImportedRow) {
    const QList<QPair<const FormDescriptor*, QString>> cases{{&CR007Descriptor(), "003-31-000051"},
                                                             {&CR008Descriptor(), "001-34-000069"},
                                                             {&CR009Descriptor(), "004-35-000035"},
                                                             {&OP002Descriptor(), "0258-01-000731-30-2"}};
    ScriptedPrompter prompter;
    // The four tables are filled before the export, because one WriteAll call writes the files for
    // all of them.
    for (const auto& [d, key] : cases)
        import(*d, prompter);
    QTemporaryDir dir;
    SubmissionExport e({"01020101", "600123", kEnd});
    // Stops here if the export is not complete, as the files opened below might then be absent.
    ASSERT_EQ(e.WriteAll(dir.path()), SubmissionExport::Outcome::Complete);
    for (const auto& [d, key] : cases) {
        SCOPED_TRACE(d->table.toStdString());
        // The name is made of the two identifiers given to the export, the form code and the
        // period's last day, joined by dots.
        QFile f(dir.filePath("01020101.600123." + d->kodeForm + ".20261211.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString line;
        // The submission line carries the account number without dashes and dots: 003-31-000051 is
        // looked for as 00331000051. The bars around it in the search keep it from matching inside
        // a longer number.
        QString stripped = key;
        stripped.remove('-').remove('.');
        // Splitting removes the line ending, so it is added back for the comparison with the
        // golden file. With no matching line the text stays empty and the comparison fails.
        for (const QString& l : QString::fromUtf8(f.readAll()).split("\r\n"))
            if (l.contains("|" + stripped + "|"))
                line = l + "\r\n";
        EXPECT_EQ(line, golden(d->table));
    }
}

// Edit loads a stored row in the form's fill order and Save writes every column back from its field:
// an untouched imported row stays as it was, also its name and dates.
TEST_F(FormMembers, EditWritesTheStoredRowBack) {
    for (const FormDescriptor* d : {&CR007Descriptor(), &CR008Descriptor(), &CR009Descriptor(), &OP002Descriptor()}) {
        SCOPED_TRACE(d->table.toStdString());
        ScriptedPrompter prompter;
        import(*d, prompter);
        // Takes in the form's whole column list, so a column that Save drops or reformats shows up
        // as a difference.
        const QString all = "CONCAT_WS('|', " + FormSql::ColumnList(*d) + ")";
        // Sorted by the first key column, so the order of rows in the table cannot make the two
        // snapshots differ.
        const QString before = scalar("SELECT GROUP_CONCAT(" + all + " ORDER BY " + d->keyColumns.first() +
                                      " SEPARATOR '\\n') FROM " + d->table);
        Tfr_ReportList list(*d);
        list.show();
        list.FormActivate();
        list.SelectRow(1);
        // Remembered to check at the end that the list still stands on the edited row after the
        // save.
        const QString key = list.CurrentKey().first().toString();
        bool saved = false;
        // Runs while the click on Edit below has the dialog open, so it has to be registered
        // first. Save is pressed without touching a field, and the result goes into saved because
        // the dialog is reached only in here.
        OnNextWindow<Tfr_ReportEntry>([&saved](Tfr_ReportEntry* e) {
            EXPECT_EQ(e->EntryMode, "2");
            Click(e->findChild<QPushButton*>("bt_save"));
            saved = e->State() == 2;
        });
        Click(list.bt_edit);
        EXPECT_TRUE(saved) << prompter.texts().join(" | ").toStdString();
        // The snapshot covers the whole table, so a save that altered a neighbouring row would
        // fail as well.
        EXPECT_EQ(scalar("SELECT GROUP_CONCAT(" + all + " ORDER BY " + d->keyColumns.first() +
                         " SEPARATOR '\\n') FROM " + d->table),
                  before);
        EXPECT_EQ(list.CurrentKey().first().toString(), key);
    }
}

// Every field of each dialog as its form gives it: label, hint, maximum length (from the first Tambah on),
// required, read-only, page and group, and the reference table its button opens.
TEST_F(FormMembers, EntryDialogFieldsAsTheFormsGiveThem) {
    using Field = EntryFieldSpec;
    // What one dialog must look like: its window title, the title of its group box, the number of
    // tab pages and its fields.
    struct Form {
        const FormDescriptor* d;
        QString caption;
        QString groupBox;
        int pages;
        QList<Field> fields;
    };
    // The values stand for control, label, hint, maximum length, required, read-only, reference
    // table, page and group. Here that is 20 characters, required and read-only, no reference
    // table, page 1, no group. A maximum length of -1 is used for amounts and dates.
    const Field cif{"nomor_cif", "Nomor CIF", "Nomor CIF", 20, true, true, "", 1, ""};
    // The definitions from cif to debitur are shared by the three credit forms. OP002-A spells out
    // its own customer number, because there it is typed and not read-only.
    const Field kantor{"sandi_kantor", "Sandi Kantor", "Sandi Kantor", 3, true, true, "kivu_ref_kantor", 1, ""};
    const Field rekening{"no_rekening", "No Rekening", "Nomor Rekening", 25, true, false, "", 1, ""};
    const Field identitas{"no_identitas", "No. Identitas", "No. Identitas", 25, true, true, "", 1, ""};
    const Field kelompok{
        "kode_kelompok_kredit", "Kode Kelompok Kredit", "Kode Kelompok Kredit", 15, false, false, "", 1, ""};
    const Field debitur{
        "sandi_jenis_debitur", "Jenis Debitur", "Jenis Debitur", 3, true, false, "kivu_ref_jenis_debitur", 1, ""};
    // An amount uses its label as hint too, and is neither required nor read-only; OP002-A's
    // saldo_akhir is written out in full because it is read-only.
    auto amount = [](const QString& c, const QString& label, int page = 1, const QString& group = {}) {
        return Field{c, label, label, -1, false, false, "", page, group};
    };
    // The before, after and change amounts that close both CR007-A and CR008-A, in the same order
    // on the two forms.
    const QList<Field> changes{amount("plafon_sebelum", "Plafon Sebelum"),
                               amount("plafon_sesudah", "Plafon Sesudah"),
                               amount("peningkatan_plafon", "Peningkatan Plafon"),
                               amount("baki_debet_sebelum", "Baki Debet Sebelum"),
                               amount("baki_debet_sesudah", "Baki Debet Sesudah"),
                               amount("peningkatan_baki_debet", "Peningkatan (Penurunan) Baki Debet"),
                               amount("jumlah_rekening_sebelum", "Jumlah Rekening Sebelum"),
                               amount("jumlah_rekening_sesudah", "Jumlah Rekening Sesudah")};
    // Titles are compared exactly, including the double blanks in the captions of CR008 and OP002,
    // so tidying the spaces here would break the test.
    const QList<Form> forms{
        {&CR007Descriptor(), "Form CR007 - Entry Debitur Top-Up Plafon Terbesar", "Data Debitur Top-Up Plafon Terbesar",
         1,
         QList<Field>{cif, kantor, rekening, identitas, kelompok, debitur,
                      Field{"tanggal_topup", "Tanggal Top Up", "Tanggal Top Up", -1, false, false, "", 1, ""}} +
             changes},
        {&CR008Descriptor(), "Form CR008 - Entry  Debitur Penurunan Baki Debet Terbesar",
         "Data Debitur Penurunan Baki Debet Terbesar", 1,
         QList<Field>{cif, kantor, rekening, identitas, kelompok, debitur,
                      Field{"sandi_penyebab_penurunan", "Penyebab Penurunan", "Penyebab Penurunan", 1, true, false,
                            "kivu_ref_penyebab_penurunan_baki_debet", 1, ""}} +
             changes},
        {&CR009Descriptor(),
         "Form CR009 - Entry Debitur Perubahan Kualitas Berdasarkan Baki Debet Terbesar",
         "Data Debitur Perubahan Kualitas Berdasarkan Baki Debet Terbesar",
         2,
         {cif,
          kantor,
          rekening,
          identitas,
          kelompok,
          {"sandi_jenis", "Jenis Kredit", "Jenis Kredit", 2, true, false, "kivu_ref_jenis_kredit", 1, ""},
          debitur,
          {"sandi_sektor_ekonomi", "Sektor Ekonomi", "Sektor Ekonomi", 6, true, false, "kivu_ref_sektor_ekonomi", 1,
           ""},
          {"sandi_kategori_usaha", "Kategori Usaha", "Kategori Usaha", 1, true, false, "kivu_ref_kategori_usaha", 1,
           ""},
          amount("baki_debet", "Baki Debet"),
          amount("jumlah_rekening", "Jumlah Rekening"),
          amount("plafon", "Plafon"),
          {"suku_bunga_persentase", "Persentase", "Suku Bunga Persentase", -1, false, false, "", 2, "Suku Bunga"},
          {"sandi_suku_bunga_cara_hitung", "Cara Perhitungan", "Suku Bunga Cara Perhitungan", 2, true, false,
           "kivu_ref_perhitungan_bunga", 2, "Suku Bunga"},
          {"sandi_jenis_agunan", "Jenis Agunan", "Jenis Agunan", 3, true, false, "kivu_ref_jenis_agunan", 2, "Agunan"},
          amount("nilai_agunan", "Nilai Agunan", 2, "Agunan"),
          {"sandi_perubahan_kualitas", "Perubahan Kualitas", "Perubahan Kualitas", 2, true, false,
           "kivu_ref_perubahan_kualitas", 2, "Perubahan"},
          {"tanggal_perubahan_kualitas", "Tanggal Perubahan Kualitas", "Tanggal Perubahan Kualitas", -1, false, false,
           "", 2, "Perubahan"},
          {"sandi_kualitas_lama", "Kualitas Lama", "Kualitas Lama", 1, true, false, "kivu_ref_kualitas", 2,
           "Perubahan"},
          {"sandi_kualitas_baru", "Kualitas Baru", "Kualitas Baru", 1, true, false, "kivu_ref_kualitas", 2,
           "Perubahan"},
          {"sandi_penyebab_perubahan_kualitas", "Penyebab Perubahan Kualitas", "Penyebab Perubahan Kualitas", 2, true,
           false, "kivu_ref_penyebab_perubahan_kualitas", 2, "Perubahan"}}},
        {&OP002Descriptor(),
         "Form OP002  - Entry Pemantauan Penempatan pada Bank Lain",
         "Data Pemantauan Penempatan pada Bank Lain",
         1,
         {{"nomor_cif", "Nomor CIF", "Nomor CIF", 20, true, false, "", 1, ""},
          {"no_rekening", "No Rekening", "Nomor Rekening", 25, true, false, "", 1, ""},
          {"sandi_bank", "Sandi Bank Penempatan", "Sandi Bank Penempatan", 6, true, false, "kivu_ref_sandi_bank", 1,
           ""},
          {"sandi_lokasi_bank", "Lokasi Bank", "Lokasi Bank", 4, true, false, "kivu_ref_kab_kota", 1, ""},
          {"sandi_jenis_penempatan", "Jenis Penempatan", "Jenis Penempatan", 2, true, false,
           "kivu_ref_jenis_penempatan", 1, ""},
          amount("saldo_awal", "Saldo Awal Hari"),
          amount("debet", "Debet"),
          amount("kredit", "Kredit"),
          {"saldo_akhir", "Saldo Akhir Hari", "Saldo Akhir Hari", -1, false, true, "", 1, ""}}},
    };
    ScriptedPrompter prompter;
    for (const Form& form : forms) {
        // The dialog is created through the factory by its descriptor, so the object name check
        // also proves that the factory chose the right form.
        std::unique_ptr<Tfr_ReportEntry> e(CreateEntryDialog(*form.d, nullptr));
        EXPECT_EQ(e->objectName(), form.d->entryName);
        EXPECT_EQ(e->windowTitle(), form.caption);
        EXPECT_EQ(e->findChild<QGroupBox*>("GroupEdit")->title(), form.groupBox);
        auto* pages = e->findChild<QTabWidget*>("sPageControl1");
        // A wrong page count ends the test before the fields are checked page by page.
        ASSERT_EQ(pages->count(), form.pages);
        // Needed before the field check: the maximum lengths are in place only once a new row has
        // been prepared.
        e->PrepareNew(SessionDate);
        ExpectEntryFields(*e, *form.d, form.fields);
    }
    // Building and preparing the dialogs must not raise a message.
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.last().toStdString();
}

// Leaving the account number fills the dialog from the core in the form's order; what the clerk types is
// left blank. CR009-A then refuses to save until the quality codes and the collateral kind are given.
TEST_F(FormMembers, AccountFillOfCR007AndCR009) {
    InsertCustomer("T0010", "DEWI LESTARI", "3310101010");
    InsertLoan("TR-010", "T0010", 12345678.5, true);
    // The expected codes are looked up by lowest id among the selectable ones, so the test does
    // not depend on particular reference data.
    const QString debitur = scalar("SELECT sandi FROM kivu_ref_jenis_debitur WHERE selectable = 1 ORDER BY id LIMIT 1");
    const QString sektor = scalar("SELECT sandi FROM kivu_ref_sektor_ekonomi WHERE selectable = 1 ORDER BY id LIMIT 1");
    ScriptedPrompter prompter;

    Tfr_EntryFormKivuCR007 cr7;
    cr7.EntryMode = "1";
    // The day given here is expected back in tanggal_topup below, which shows that the account
    // fill leaves the preset date alone.
    cr7.PrepareNew(QDate(2026, 12, 9));
    cr7.SetState(0);
    ShowActive(&cr7);
    // Typed() sends its keys to the focused box, so the account number is focused explicitly; the
    // Tab that leaves it sets off the fill.
    cr7.Field("no_rekening")->setFocus();
    Typed("TR-010", Qt::Key_Tab);
    EXPECT_EQ(cr7.text("nomor_cif"), "T0010");
    EXPECT_EQ(cr7.text("nama_cif"), "DEWI LESTARI");
    EXPECT_EQ(cr7.text("no_identitas"), "3310101010");
    // The half at the end of 12345678.5 shows that the balance arrives with its decimals.
    EXPECT_DOUBLE_EQ(cr7.amount("baki_debet_sesudah"), 12345678.5);
    EXPECT_EQ(cr7.text("sandi_kantor"), "002");
    EXPECT_EQ(cr7.text("nm_sandi_kantor"), "Kantor Cabang Delanggu");
    EXPECT_EQ(cr7.text("sandi_jenis_debitur"), debitur);
    EXPECT_FALSE(cr7.text("nm_sandi_jenis_debitur").isEmpty());
    // Seven of the form's eight amounts stay at 0; baki_debet_sesudah, checked above, is the one
    // the account supplies.
    for (const char* typed : {"plafon_sebelum", "plafon_sesudah", "peningkatan_plafon", "baki_debet_sebelum",
                              "peningkatan_baki_debet", "jumlah_rekening_sebelum", "jumlah_rekening_sesudah"})
        EXPECT_DOUBLE_EQ(cr7.amount(typed), 0) << typed;
    EXPECT_EQ(cr7.date("tanggal_topup"), QDate(2026, 12, 9));
    EXPECT_EQ(cr7.text("kode_kelompok_kredit"), "");
    // The typed account number and the fill leave the dialog marked as changed, though nothing is
    // saved.
    EXPECT_EQ(cr7.State(), 1);

    // The same account in the second form, which takes more from the core: credit kind, sector,
    // business category and interest as well.
    Tfr_EntryFormKivuCR009 cr9;
    cr9.EntryMode = "1";
    cr9.PrepareNew(SessionDate);
    cr9.SetState(0);
    ShowActive(&cr9);
    cr9.Field("no_rekening")->setFocus();
    Typed("TR-010", Qt::Key_Tab);
    EXPECT_EQ(cr9.text("nomor_cif"), "T0010");
    EXPECT_DOUBLE_EQ(cr9.amount("baki_debet"), 12345678.5);
    EXPECT_EQ(cr9.text("sandi_kantor"), "002");
    EXPECT_EQ(cr9.text("sandi_jenis"), "10");
    EXPECT_EQ(cr9.text("nm_sandi_jenis"), "Kredit Modal Kerja");
    EXPECT_EQ(cr9.text("sandi_jenis_debitur"), debitur);
    EXPECT_EQ(cr9.text("sandi_sektor_ekonomi"), sektor);
    EXPECT_FALSE(cr9.text("nm_sandi_kategori_usaha").isEmpty());
    EXPECT_DOUBLE_EQ(cr9.amount("suku_bunga_persentase"), 12.5);
    EXPECT_EQ(cr9.text("sandi_suku_bunga_cara_hitung"), "02");
    for (const char* blank : {"sandi_perubahan_kualitas", "sandi_kualitas_lama", "sandi_kualitas_baru",
                              "sandi_penyebab_perubahan_kualitas", "sandi_jenis_agunan", "kode_kelompok_kredit"})
        EXPECT_EQ(cr9.text(blank), "") << blank;
    EXPECT_DOUBLE_EQ(cr9.amount("plafon"), 0);
    // No message has come up so far, so the list compared after Save holds the refusal alone.
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.last().toStdString();
    Click(cr9.findChild<QPushButton*>("bt_save"));
    // One message names the missing required fields, one per line in field order.
    // kode_kelompok_kredit is empty too but not listed, since it is not required; the amounts left
    // at 0 are not required either.
    EXPECT_EQ(prompter.texts(), QStringList({"Jenis Agunan masih kosong !\r\nPerubahan Kualitas masih kosong !\r\n"
                                             "Kualitas Lama masih kosong !\r\nKualitas Baru masih kosong !\r\n"
                                             "Penyebab Perubahan Kualitas masih kosong !\r\n"}));
    EXPECT_TRUE(cr9.isVisible());
}

// saldo_akhir = (saldo_awal + debet) − kredit: in the dialog as the clerk types, and after an import over the
// view's own value; of two view rows of one account the later stays.
TEST_F(FormMembers, OP002ClosingBalance) {
    ScriptedPrompter prompter;
    Tfr_EntryFormKivuOP002 e;
    e.PrepareNew(SessionDate);
    ShowActive(&e);
    e.Field("saldo_awal")->setFocus();
    // Selects the amount already in the box, so that the typed 1000 replaces it instead of being
    // added to its digits.
    QTest::keyClick(e.Field("saldo_awal"), Qt::Key_A, Qt::ControlModifier);
    Typed("1000", Qt::Key_Tab);
    // The closing balance is worked out anew as each amount is left: 1000, then 1000 + 250 = 1250,
    // then 1250 - 400 = 850.
    EXPECT_DOUBLE_EQ(e.amount("saldo_akhir"), 1000);
    Typed("250", Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(e.amount("saldo_akhir"), 1250);
    Typed("400", Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(e.amount("saldo_akhir"), 850);
    EXPECT_EQ(e.State(), 1); // typed amounts mark the dialog changed

    // Keeps the view's definition to restore it later; the second column of SHOW CREATE VIEW holds
    // the statement. If the view is not there, the test stops before replacing anything.
    QSqlQuery create = dm_bpr1().Query("SHOW CREATE VIEW view_imp_op002");
    ASSERT_TRUE(create.next());
    const QString original = create.value(1).toString();
    // Both rows carry account R-1, and their own closing balances, 999 and 0, differ from the
    // computed ones, 850 and 14, so a value copied from the view would be noticed. The e0 makes
    // the numbers doubles in MySQL.
    exec("CREATE OR REPLACE VIEW view_imp_op002 AS "
         "SELECT 'C1' AS no_cif, '002000' AS sandi_bank, '0911' AS lokasi_bank, 'R-1' AS no_rekening_bank, "
         "'10' AS jenis_penempatan, 1000e0 AS saldo_awal, 250e0 AS debet, 400e0 AS kredit, 999e0 AS saldo_akhir "
         "UNION ALL SELECT 'C2', '002000', '0911', 'R-1', '20', 10e0, 5e0, 1e0, 0e0");
    import(OP002Descriptor(), prompter);
    // Restored right after the import, ahead of the checks. The view exists by now, so CREATE has
    // to become CREATE OR REPLACE; the DEFINER clause is cut out, which makes the connected user
    // the definer.
    exec(QString(original).replace("CREATE ", "CREATE OR REPLACE ").replace(QRegularExpression("DEFINER=\\S+ "), ""));
    EXPECT_EQ(prompter.last(), "Proses Import Selesai...");
    // The second view row has replaced the first: customer C2, and 10 + 5 - 1 = 14 instead of the
    // view's 0.
    EXPECT_EQ(row("kivu_op002", "R-1", "no_cif, jenis_penempatan, saldo_awal, debet, kredit, saldo_akhir"),
              "C2|20|10|5|1|14");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_op002"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM view_imp_op002 WHERE no_rekening_bank = 'R-1'"), "0");
}

// CR008-A has an office filter and no balance condition: a row whose balance after is 0 is listed and counted.
TEST_F(FormMembers, CR008ListsRowsWithoutBalance) {
    // The three balances are zero, positive and negative, so a hidden condition on the balance
    // would drop at least one row. The other columns are left to their defaults.
    exec("INSERT INTO kivu_cr008 (no_rekening, sandi_kantor, baki_debet_sesudah) VALUES ('A', '001', 0), "
         "('B', '002', 10.5), ('C', '001', -1)");
    ScriptedPrompter prompter;
    Tfr_FormKivuCR008 list;
    list.FormActivate();
    EXPECT_EQ(GridValues(list, "no_rekening"), QStringList({"A", "B", "C"}));
    // 0 + 10.5 - 1 = 9.50: the negative balance lowers the total.
    EXPECT_EQ(list.formTotal->text(), "9.50");
    ASSERT_TRUE(list.ChooseOffice("001"));
    // Office 001 keeps A and C and drops B of office 002; the record count follows the filter.
    EXPECT_EQ(GridValues(list, "no_rekening"), QStringList({"A", "C"}));
    EXPECT_EQ(list.jml_rec->text(), "2");
    EXPECT_EQ(list.findChild<QLabel*>("sLabel2")->text(), "Total Baki Debet Sesudah");
}

} // namespace

namespace {
// Every column of every row, in key order, as exact text ("NULL" for NULL).
QStringList tableRows(const FormDescriptor& d) {
    // Sorting by the full key gives the same order however the rows were written, so two snapshots
    // can be compared line by line.
    QStringList keys;
    for (const QString& k : d.keyColumns)
        keys << Tdm_bpr1::Ident(k);
    // High precision fetches decimals as text, so a small difference is not rounded away on the
    // way through a double.
    QSqlQuery q = dm_bpr1().Query("SELECT * FROM " + Tdm_bpr1::Table(d.table) + " ORDER BY " + keys.join(", "), {},
                                  QSql::HighPrecision);
    QStringList rows;
    while (q.next()) {
        QStringList values;
        // A NULL gets a text of its own, otherwise it would look the same as an empty string and
        // the two ways of importing could differ unseen.
        for (int i = 0; i < q.record().count(); ++i)
            values << (q.isNull(i) ? QString("NULL") : q.value(i).toString());
        rows << values.join('|');
    }
    return rows;
}

// What one import run leaves behind. importWith fills it by position, so the order of the members
// must stay in step with the list it returns.
struct ImportResult {
    ImportOutcome outcome;
    bool setBased;
    int imported, refused;
    QStringList errors, messages, rows;
};

// A row of last week that every import must replace; its key fits the key column's type.
QString staleKey(const FormDescriptor& d) {
    // A date key cannot take the word LAMA, so it gets a day far outside the imported period;
    // other keys, or a key column the descriptor does not list, get the word.
    const ReportColumn* key = d.column(d.keyColumns.first());
    return key && key->type == ColumnType::Date ? "1999-01-01" : "LAMA";
}

// Runs one import from a known start: the table is emptied and given only the stale row, so two
// runs differ in nothing but rowByRow. The caller looks for the stale key afterwards to see
// whether the old content was replaced.
ImportResult importWith(const FormDescriptor& d, bool rowByRow) {
    DbSuite::exec("DELETE FROM " + d.table);
    DbSuite::exec("INSERT INTO " + d.table + " (" + Tdm_bpr1::Ident(d.keyColumns.first()) + ") VALUES ('" +
                  staleKey(d) + "')");
    ScriptedPrompter prompter;
    // The import asks before it starts, so the answer has to be waiting before Run is called.
    prompter.answerYes();
    ReportImport import(d, kStart, kEnd);
    import.SetRowByRow(rowByRow);
    // Run stands in a statement of its own, because the counters, error lines and table rows
    // collected below are its results.
    const ImportOutcome outcome = import.Run();
    return {outcome,          import.WroteSetBased(), import.Imported(),
            import.Refused(), import.ErrorLines(),    prompter.texts(),
            tableRows(d)};
}
} // namespace

// The Import of every built row-upsert form writes its view's rows with one statement, and the table, the
// messages and the error lines are those of the rows written one by one: the same mapping, NULL rules and texts.
// A view with NULLs in every kind of column (a loan without its regulatory row) is among them; a row the table
// refuses makes the statement fall back to the rows one by one, naming that row.
TEST_F(FormMembers, ImportWithOneStatementEqualsRowByRow) {
    // A loan of the period without regulatory attributes gives NULL codes, dates and amounts in the credit views.
    InsertCustomer("T0042", "NASABAH TANPA ATRIBUT", "1");
    // Realised on 7 December 2026, inside the imported period of 5 to 11 December.
    exec("INSERT INTO kredit (no_rekening, nasabah_id, kode_kantor, kode_produk, tgl_realisasi, jangka_waktu, "
         "tgl_jatuh_tempo, plafond, suku_bunga) VALUES ('TR-42', 'T0042', '0002', 'KUM', '2026-12-07', 12, "
         "'2027-12-07', 5000000, 12.5)");
    int forms = 0;
    for (const CatalogForm& f : FormCatalog()) {
        // Leaves out catalogue entries without a descriptor and forms flagged with an import of
        // their own; the others are counted and go through both ways of writing.
        if (!f.descriptor || f.descriptor->ownImport)
            continue;
        const FormDescriptor& d = *f.descriptor;
        SCOPED_TRACE(d.table.toStdString());
        ++forms;
        // false lets the import use the single statement, true asks for the rows one by one. Both
        // calls reset the table first, so the second does not build on the rows of the first.
        const ImportResult one = importWith(d, false);
        const ImportResult each = importWith(d, true);
        EXPECT_EQ(one.outcome, ImportOutcome::Complete);
        EXPECT_TRUE(one.setBased);
        EXPECT_FALSE(each.setBased);
        // Keeps the comparison below from passing on two empty tables, and guarantees the first
        // row that the trigger part needs.
        EXPECT_GT(one.rows.size(), 0);
        EXPECT_FALSE(one.rows.join('\n').contains(staleKey(d)));
        // A NULL of the view is an empty text, 0 or the zero date in the table, never NULL.
        EXPECT_FALSE(each.rows.join('\n').contains("NULL")) << each.rows.join('\n').toStdString();
        EXPECT_EQ(one.rows, each.rows);
        EXPECT_EQ(one.imported, each.imported);
        EXPECT_EQ(one.refused, 0);
        EXPECT_EQ(one.messages, each.messages);
        EXPECT_EQ(one.errors, each.errors);

        // One refused row: the statement is undone and the rows go one by one, as when asked to.
        const int key = d.columnIndex(d.keyColumns.first());
        // The trigger refuses the key of the first imported row. That key is cut out of the joined
        // text by its column number, so columnIndex must match the column's place in SELECT * and
        // no earlier value may contain a bar. SQLSTATE 45000 is the general code for an error
        // raised by the user.
        exec("CREATE TRIGGER t_refuse_one BEFORE INSERT ON " + d.table + " FOR EACH ROW BEGIN IF NEW." +
             Tdm_bpr1::Ident(d.keyColumns.first()) + " = '" + one.rows.first().section('|', key, key) +
             "' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'ditolak'; END IF; END");
        // Removes the trigger when it is destroyed, also if the test is left early. The optional
        // allows that moment to be chosen with reset().
        std::optional<ScopedRepair> repair1(std::in_place, QStringList{"DROP TRIGGER IF EXISTS t_refuse_one"});
        const ImportResult fellBack = importWith(d, false);
        const ImportResult asked = importWith(d, true);
        // The trigger must be gone before the next form, which creates one of the same name.
        repair1.reset();
        // The single statement was allowed in this run, so false here shows that the import
        // changed over by itself.
        EXPECT_FALSE(fellBack.setBased);
        // A refused row does not spoil the outcome: the import still counts as complete and
        // reports the row as an error.
        EXPECT_EQ(fellBack.outcome, ImportOutcome::Complete);
        EXPECT_EQ(fellBack.refused, 1);
        // Exactly the refused row is missing; the rest were written although the single statement
        // had failed.
        EXPECT_EQ(fellBack.rows.size(), one.rows.size() - 1);
        EXPECT_EQ(fellBack.rows, asked.rows);
        EXPECT_EQ(fellBack.errors, asked.errors);
        EXPECT_EQ(fellBack.messages, asked.messages);
        // Stops on a wrong count, because the next line reads the first error.
        ASSERT_EQ(fellBack.errors.size(), 1);
        EXPECT_TRUE(fellBack.errors.first().startsWith(d.importError.literal)) << fellBack.errors.first().toStdString();
    }
    // Guards the loop against quietly covering fewer forms: a form that joins or leaves this group
    // in the catalogue makes the number wrong and has to be entered here.
    EXPECT_EQ(forms, 8); // CR006-A … CR009-A, LQ003-A, LQ004-A, LQ005-A, OP002-A
    // kredit is not among the tables handed to the fixture, so the test takes its own loan out
    // again.
    exec("DELETE FROM kredit WHERE no_rekening = 'TR-42'");
}
