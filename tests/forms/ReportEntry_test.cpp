#include "FormsTestKit.h"

#include "forms/credit/Tfr_FormKivuCR006.h"
#include "forms/credit/Tfr_FormKivuCR007.h"
#include "forms/framework/FormRegistry.h"
#include "forms/framework/FormWidgets.h"
#include "forms/framework/Tfr_MasterRefKIVU.h"
#include "forms/liquidity_operations/Tfr_FormKivuLQ003.h"
#include "forms/liquidity_operations/Tfr_FormKivuOP002.h"

#include "core/Session.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using namespace kivu;

namespace {

class ReportEntry : public FormsSuite {
protected:
    ReportEntry() : FormsSuite({{"kivu_cr006", "kivu_cr007"}}) {}
};

QString lineText(Tfr_ReportEntry& e, const QString& control) {
    return e.text(control);
}

// A valid code fills its description; an unknown or unselectable one warns and blanks it (the description of
// another code would pass for its own); a blank one is not tested and keeps the description.
TEST_F(ReportEntry, CodeCheck) {
    ScriptedPrompter prompter;
    Tfr_EntryFormKivuCR006 e;
    struct Case {
        QString code;
        QString message;
        QString description;
    };
    const QList<Case> cases{{"110", "", "Tabungan"},
                            {"100", "Jenis Agunan \"100\": kode sandi tersebut tidak ada", ""},
                            {"777", "Jenis Agunan \"777\": kode sandi tersebut tidak ada", ""},
                            {"", "", ""},
                            {"120", "", "Deposito Berjangka"},
                            {"", "", "Deposito Berjangka"}};
    ShowActive(&e);
    for (const Case& c : cases) {
        prompter.clear();
        TypeInto(e, "sandi_jenis_agunan", c.code);
        EXPECT_EQ(prompter.last(), c.message) << c.code.toStdString();
        EXPECT_EQ(lineText(e, "nm_sandi_jenis_agunan"), c.description) << c.code.toStdString();
    }
}

// The lookup narrows as the user types, moves with the arrow keys, takes letters typed in the grid,
// and picks only selectable rows (a refused one says why); a pick fills code and description and marks the dialog
// changed.
TEST_F(ReportEntry, LookupPicksOnlySelectableRows) {
    ScriptedPrompter prompter;
    Tfr_EntryFormKivuCR006 e;
    e.SetState(0);
    e.show();
    QPushButton* lookup = e.findChild<QPushButton*>("bt_sandi_jenis_agunan");
    TurnToPageOf(lookup);
    bool refusedStayedOpen = false;
    OnNextWindow<Tfr_MasterRefKIVU>([&](Tfr_MasterRefKIVU* l) {
        QTest::keyClicks(l->codesGrid, "tanah");
        EXPECT_EQ(l->searchBox->text(), "tanah");
        QTest::keyClick(l->codesGrid, Qt::Key_Backspace);
        EXPECT_EQ(l->searchBox->text(), "tana");
        QStringList codes;
        for (int r = 0; r < l->MyQMasterReferensi()->rowCount(); ++r)
            codes << l->MyQMasterReferensi()->record(r).value("sandi").toString();
        EXPECT_EQ(codes, QStringList({"200", "210", "220", "230"}));
        EXPECT_TRUE(l->bt_pilih->isDefault());
        EXPECT_EQ(l->PickedCode(), "200"); // a heading: not selectable
        Click(l->bt_pilih);
        refusedStayedOpen = l->isVisible();
        QTest::keyClick(l->searchBox, Qt::Key_Down);
        QTest::keyClick(l->searchBox, Qt::Key_Down);
        QTest::keyClick(l->searchBox, Qt::Key_Up);
        EXPECT_EQ(l->PickedCode(), "210");
        Click(l->bt_pilih);
    });
    Click(lookup);
    EXPECT_TRUE(refusedStayedOpen);
    EXPECT_EQ(lineText(e, "sandi_jenis_agunan"), "210");
    EXPECT_EQ(lineText(e, "nm_sandi_jenis_agunan"), "Tanah dan Bangunan Bersertifikat Hak Milik");
    EXPECT_EQ(e.State(), 1);

    e.SetState(0);
    OnNextWindow<Tfr_MasterRefKIVU>([](Tfr_MasterRefKIVU* l) { Click(l->bt_close); });
    Click(lookup);
    EXPECT_EQ(lineText(e, "sandi_jenis_agunan"), "210");
    EXPECT_EQ(e.State(), 0);
    // The refused heading said why.
    EXPECT_EQ(prompter.texts(), QStringList({"Sandi 200 tidak dapat dipilih: baris abu-abu adalah judul kelompok "
                                             "atau sandi yang tidak berlaku lagi."}));
}

// The customer fills name and identity number (an upper-case field even when the core row is not).
TEST_F(ReportEntry, CustomerCheck) {
    InsertCustomer("T0001", "SITI AMINAH", "ktp-3310010101");
    ScriptedPrompter prompter;
    Tfr_EntryFormKivuLQ003 e;
    ShowActive(&e);
    TypeInto(e, "nomor_cif", "t0001");
    EXPECT_EQ(lineText(e, "nomor_cif"), "T0001");
    EXPECT_EQ(lineText(e, "nama_cif"), "SITI AMINAH");
    EXPECT_EQ(lineText(e, "no_identitas"), "KTP-3310010101");
    EXPECT_TRUE(prompter.texts().isEmpty());
    TypeInto(e, "nomor_cif", "T9999");
    EXPECT_EQ(prompter.texts(), QStringList({"Nomor CIF \"T9999\": kode sandi tersebut tidak ada"}));
    EXPECT_EQ(lineText(e, "nama_cif"), "SITI AMINAH");
}

// Adding an account fills the dialog from kredit and zotra_f0600_kredit; one already reported is refused.
TEST_F(ReportEntry, AccountCheckFillsOrRefuses) {
    InsertCustomer("T0001", "SITI AMINAH", "3310010101");
    InsertLoan("TR-001", "T0001", 42500000, true);
    exec("INSERT INTO kivu_cr006 (no_rekening, no_cif) VALUES ('TR-TAKEN', 'T0001')");
    ScriptedPrompter prompter;
    Tfr_EntryFormKivuCR006 e;
    e.EntryMode = "1";
    e.PrepareNew(SessionDate);
    e.SetState(0);
    ShowActive(&e);

    e.Field("no_rekening")->setFocus(Qt::TabFocusReason);
    Typed("TR-TAKEN");
    e.SetState(0); // typing marked it; the refusal itself leaves the state alone
    Typed("", Qt::Key_Tab);
    EXPECT_EQ(prompter.texts(), QStringList({"Nomor Rekening sudah ada...!"}));
    EXPECT_EQ(lineText(e, "nomor_cif"), "");
    EXPECT_EQ(e.State(), 0);

    // The refused number keeps the caret, so no key reaches the identity number's exit with a new number
    // unchecked: its rule is run as it stands.
    prompter.clear();
    e.setText("no_rekening", "TR-001");
    e.FieldExit("no_identitas"); // leaving either field runs it on no_rekening
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.last().toStdString();
    EXPECT_EQ(lineText(e, "nomor_cif"), "T0001");
    EXPECT_EQ(lineText(e, "nama_cif"), "SITI AMINAH");
    EXPECT_EQ(lineText(e, "no_identitas"), "3310010101");
    EXPECT_DOUBLE_EQ(e.amount("baki_debet"), 42500000);
    EXPECT_EQ(lineText(e, "sandi_kantor"), "002");
    EXPECT_EQ(lineText(e, "nm_sandi_kantor"), "Kantor Cabang Delanggu");
    EXPECT_EQ(lineText(e, "sandi_jenis"), "10");
    EXPECT_EQ(lineText(e, "nm_sandi_jenis"), "Kredit Modal Kerja");
    EXPECT_FALSE(lineText(e, "nm_sandi_sektor_ekonomi").isEmpty());
    EXPECT_DOUBLE_EQ(e.amount("suku_bunga_persentase"), 12.5);
    EXPECT_EQ(lineText(e, "sandi_suku_bunga_cara_hitung"), "02");
    EXPECT_DOUBLE_EQ(e.amount("plafon_awal"), 50000000);
    EXPECT_DOUBLE_EQ(e.amount("plafon_efektif"), 45000000);
    EXPECT_EQ(e.date("tgl_mulai"), QDate(2026, 12, 7));
    EXPECT_EQ(e.date("tgl_jt_tempo"), QDate(2028, 12, 7));
    EXPECT_EQ(lineText(e, "sandi_jenis_agunan"), "");
    EXPECT_EQ(e.State(), 1);

    // Editing never counts or fills: a taken number only marks the dialog changed.
    Tfr_EntryFormKivuCR006 edit;
    edit.EntryMode = "2";
    edit.SetState(0);
    ShowActive(&edit);
    TypeInto(edit, "no_rekening", "TR-TAKEN");
    EXPECT_EQ(lineText(edit, "nomor_cif"), "");
    EXPECT_EQ(edit.State(), 1);
}

// Without its regulatory row the fill stops at the first date: the error is shown, earlier fields stay.
TEST_F(ReportEntry, AccountFillStopsAtAnEmptyDate) {
    InsertCustomer("T0002", "BUDI", "3310020202");
    InsertLoan("TR-002", "T0002", 1000, false);
    ScriptedPrompter prompter;
    Tfr_EntryFormKivuCR006 e;
    e.EntryMode = "1";
    e.PrepareNew(QDate(2026, 12, 4));
    ShowActive(&e);
    TypeInto(e, "no_rekening", "TR-002");
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().first().kind, 0);
    EXPECT_EQ(lineText(e, "nama_cif"), "BUDI");
    EXPECT_DOUBLE_EQ(e.amount("baki_debet"), 1000);
    EXPECT_EQ(e.date("tgl_mulai"), QDate(2026, 12, 4));
}

// Save needs the required fields; Cancel asks after any change, an amount alone too.
TEST_F(ReportEntry, SaveAndCloseRules) {
    InsertCustomer("T0001", "SITI AMINAH", "3310010101");
    ScriptedPrompter prompter;
    Tfr_EntryFormKivuLQ003 e;
    e.PrepareNew(SessionDate);
    e.SetState(0);
    ShowActive(&e);
    e.setAmount("nominal", 5);
    EXPECT_EQ(e.State(), 1);
    Click(e.findChild<QPushButton*>("bt_save"));
    EXPECT_EQ(prompter.texts(), QStringList({"Nomor CIF masih kosong !\r\nNo. Identitas masih kosong !\r\n"
                                             "Jenis DPK masih kosong !\r\n"}));
    EXPECT_TRUE(e.isVisible());

    TypeInto(e, "nomor_cif", "T0001");
    EXPECT_EQ(e.State(), 1);
    prompter.clear();
    prompter.answerNo();
    Click(e.findChild<QPushButton*>("bt_cancel"));
    EXPECT_TRUE(e.isVisible());
    prompter.answerYes();
    Click(e.findChild<QPushButton*>("bt_cancel"));
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(prompter.texts(), QStringList({"Batalkan perubahan data ?", "Batalkan perubahan data ?"}));
    EXPECT_EQ(e.State(), 1);

    Tfr_EntryFormKivuLQ003 unchanged;
    unchanged.SetState(0);
    unchanged.show();
    prompter.clear();
    Click(unchanged.findChild<QPushButton*>("bt_cancel"));
    EXPECT_FALSE(unchanged.isVisible());
    EXPECT_TRUE(prompter.texts().isEmpty());
}

// Edit fills the stored row, then the current core name and the stored identity number; the row written
// takes every column from its field.
TEST_F(ReportEntry, EditFillsTheStoredRowAndWritesItBack) {
    InsertCustomer("T0001", "NAMA BARU", "999");
    exec("INSERT INTO kivu_cr006 VALUES ('D', '002', 'NAMA LAMA', 'T0001', 'ID-SIMPAN', 'KK1', 'TR-9', '10', "
         "'2026-01-02', '2027-01-02', '" +
         scalar("SELECT sandi FROM kivu_ref_jenis_debitur WHERE selectable = 1 ORDER BY id LIMIT 1") +
         "', 'X', 'Y', 11.5, '01', 100, 90, 80, '110', 70)");
    ScriptedPrompter prompter;
    Tfr_EntryFormKivuCR006 e;
    e.EntryMode = "2";
    e.PrepareEdit(ReportTable(CR006Descriptor()).ReadRow({"TR-9"}));
    // Each warning names its field and code: the clerk cannot tell them apart by the caret.
    EXPECT_EQ(prompter.texts(), QStringList({"Sektor Ekonomi \"X\": kode sandi tersebut tidak ada",
                                             "Kategori Usaha \"Y\": kode sandi tersebut tidak ada"}));
    EXPECT_EQ(lineText(e, "nama_cif"), "NAMA BARU");
    EXPECT_EQ(lineText(e, "no_identitas"), "ID-SIMPAN");
    EXPECT_EQ(lineText(e, "nm_sandi_kantor"), "Kantor Cabang Delanggu");
    EXPECT_EQ(lineText(e, "nm_sandi_sektor_ekonomi"), "");
    const QVariantList row = e.RowValues();
    ASSERT_EQ(row.size(), 20);
    EXPECT_EQ(row[0], "D");
    EXPECT_EQ(row[2], "NAMA BARU");
    EXPECT_EQ(row[6], "TR-9");
    EXPECT_EQ(row[8].toDate(), QDate(2026, 1, 2));
    EXPECT_EQ(row[11], "X");
    EXPECT_DOUBLE_EQ(row[13].toDouble(), 11.5);
    EXPECT_DOUBLE_EQ(row[19].toDouble(), 70);
    auto* limited = qobject_cast<QLineEdit*>(e.Field("kode_kelompok_kredit"));
    ASSERT_NE(limited, nullptr);
    EXPECT_EQ(limited->maxLength(), 15);
}

// Every field is read-only, limited and hinted as its form says, from the first Tambah on.
TEST_F(ReportEntry, FieldsAreReadOnlyLimitedAndHintedPerForm) {
    struct Case {
        const FormDescriptor* d;
        QString control;
        bool readOnly;
        int maxLength; // -1: not a text box
        QString hint;
    };
    const FormDescriptor* cr = &CR006Descriptor();
    const FormDescriptor* lq = &LQ004Descriptor();
    const QList<Case> cases{
        {cr, "nomor_cif", true, 20, "Nomor CIF"},
        {cr, "sandi_kantor", true, 3, "Sandi Kantor"},
        {cr, "no_rekening", false, 25, "Nomor Rekening"},
        {cr, "no_identitas", true, 25, "No. Identitas"},
        {cr, "kode_kelompok_kredit", false, 15, "Kode Kelompok Kredit"},
        {cr, "sandi_sektor_ekonomi", false, 6, "Sektor Ekonomi"},
        {cr, "baki_debet", true, -1, "Baki Debet"},
        {cr, "tgl_jt_tempo", false, -1, "Jangka Waktu Tanggal Jatuh Tempo"},
        {cr, "sandi_suku_bunga_cara_hitung", false, 2, "Suku Bunga Cara Perhitungan"},
        {cr, "nilai_agunan", false, -1, "Nilai Agunan"},
        {lq, "nomor_cif", false, 20, "Nomor CIF"},
        {lq, "no_identitas", true, 25, "No. Identitas"},
        {lq, "sandi_jenis_dpk", false, 1, "Jenis DPK"},
        {lq, "nominal", false, -1, "Nominal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.d->table + " " + c.control).toStdString());
        std::unique_ptr<Tfr_ReportEntry> e(CreateEntryDialog(*c.d, nullptr));
        e->PrepareNew(SessionDate);
        QWidget* w = e->Field(c.control);
        ASSERT_NE(w, nullptr);
        if (auto* line = qobject_cast<QLineEdit*>(w)) {
            EXPECT_EQ(line->isReadOnly(), c.readOnly);
            EXPECT_EQ(line->maxLength(), c.maxLength);
        } else {
            auto* box = qobject_cast<QAbstractSpinBox*>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->isReadOnly(), c.readOnly);
            EXPECT_EQ(c.maxLength, -1);
        }
        EXPECT_EQ(e->hintOf(c.control), c.hint);
    }
}

// After a warning the field has the focus again for real: the clerk corrects it, leaves it with Tab, and
// its check runs again (the new code's description, the account fill), with one warning each time;
// whether the warning took the activation (a message box) or not.
TEST_F(ReportEntry, ChecksRunAgainWhenTheFieldIsLeftAfterAWarning) {
    InsertCustomer("T0007", "RINI", "3310070707");
    InsertLoan("TR-007", "T0007", 7500000, true);
    exec("INSERT INTO kivu_cr007 (no_rekening, no_cif) VALUES ('TR-TAKEN', 'T0001')");
    const QString valid = scalar("SELECT sandi FROM kivu_ref_jenis_debitur WHERE selectable = 1 ORDER BY id LIMIT 1");
    for (const bool boxes : {true, false}) {
        SCOPED_TRACE(boxes ? "message boxes" : "no boxes");
        BoxPrompter prompter;
        prompter.boxes = boxes;
        Tfr_EntryFormKivuCR007 e;
        e.EntryMode = "1";
        e.PrepareNew(SessionDate);
        e.SetState(0);
        ShowActive(&e);

        QWidget* code = e.Field("sandi_jenis_debitur");
        code->setFocus();
        ASSERT_EQ(Typed("999", Qt::Key_Tab), code);
        EXPECT_EQ(prompter.texts(), QStringList({"Jenis Debitur \"999\": kode sandi tersebut tidak ada"}));
        ASSERT_EQ(QApplication::focusWidget(), code);
        QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(Typed(valid, Qt::Key_Tab), code);
        EXPECT_EQ(prompter.texts().size(), 1);
        EXPECT_EQ(e.text("nm_sandi_jenis_debitur"),
                  scalar("SELECT jenis_debitur FROM kivu_ref_jenis_debitur WHERE sandi = '" + valid + "'"));
        EXPECT_NE(QApplication::focusWidget(), code);

        prompter.clear();
        QWidget* account = e.Field("no_rekening");
        account->setFocus();
        ASSERT_EQ(Typed("TR-TAKEN", Qt::Key_Tab), account);
        EXPECT_EQ(prompter.texts(), QStringList({"Nomor Rekening sudah ada...!"}));
        ASSERT_EQ(QApplication::focusWidget(), account);
        QTest::keyClick(account, Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(Typed("TR-007", Qt::Key_Tab), account);
        EXPECT_EQ(prompter.texts().size(), 1) << prompter.texts().join(" | ").toStdString();
        EXPECT_EQ(e.text("nomor_cif"), "T0007");
        EXPECT_EQ(e.text("nama_cif"), "RINI");
        EXPECT_DOUBLE_EQ(e.amount("baki_debet_sesudah"), 7500000);
        EXPECT_EQ(e.State(), 1);
    }
}

// A text the program puts in that is longer than its field is shown whole, and Save names it instead of
// letting the row go out cut or refused.
TEST_F(ReportEntry, TooLongTextFromTheCoreIsShownWholeAndStopsTheSave) {
    const QString longId = "3310-0808-0808-0808-08080808"; // 28 characters; the column takes 25
    InsertCustomer("T0008", "SARI", longId);
    InsertLoan("TR-008", "T0008", 1000, true);
    BoxPrompter prompter;
    prompter.boxes = false;
    Tfr_EntryFormKivuCR007 e;
    e.EntryMode = "1";
    e.PrepareNew(SessionDate);
    e.SetState(0);
    ShowActive(&e);
    e.Field("no_rekening")->setFocus();
    Typed("TR-008", Qt::Key_Tab);
    EXPECT_EQ(e.text("no_identitas"), longId);
    e.setText("sandi_jenis_debitur", scalar("SELECT sandi FROM kivu_ref_jenis_debitur WHERE selectable = 1 LIMIT 1"));
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.last().toStdString();
    Click(e.findChild<QPushButton*>("bt_save"));
    EXPECT_EQ(prompter.texts(), QStringList({"No. Identitas lebih dari 25 karakter !\r\n"}));
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.State(), 1);
    EXPECT_EQ(QApplication::focusWidget(), e.Field("no_identitas"));
}

// Amount boxes: arrows and the wheel change nothing; clearing means 0 and is a change (the closing balance
// follows); what is typed or set is kept exactly, shown rounded; an empty text is told apart from 0.
TEST_F(ReportEntry, AmountFieldsBehaveLikeAmounts) {
    ScriptedPrompter prompter;
    Tfr_EntryFormKivuOP002 e;
    e.PrepareNew(SessionDate);
    ShowActive(&e);
    auto* saldoAwal = qobject_cast<AmountEdit*>(e.Field("saldo_awal"));
    ASSERT_NE(saldoAwal, nullptr);
    saldoAwal->setFocus();
    QTest::keyClick(saldoAwal, Qt::Key_A, Qt::ControlModifier);
    Typed("1000", Qt::Key_Tab);
    Typed("250", Qt::Key_Tab);
    Typed("400", Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(e.amount("saldo_akhir"), 850);
    EXPECT_EQ(e.text("saldo_akhir"), "850.00");

    saldoAwal->setFocus();
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown})
        QTest::keyClick(saldoAwal, key);
    QWheelEvent wheel(QPointF(5, 5), saldoAwal->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(saldoAwal, &wheel);
    EXPECT_DOUBLE_EQ(e.amount("saldo_awal"), 1000);
    EXPECT_DOUBLE_EQ(e.amount("saldo_akhir"), 850);

    QTest::keyClick(saldoAwal, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(saldoAwal, Qt::Key_Delete);
    EXPECT_TRUE(e.amountIsEmpty("saldo_awal"));
    EXPECT_DOUBLE_EQ(e.amount("saldo_awal"), 0);
    EXPECT_DOUBLE_EQ(e.amount("saldo_akhir"), -150);
    Typed("", Qt::Key_Tab);
    EXPECT_EQ(e.text("saldo_awal"), "");
    EXPECT_FALSE(e.amountIsEmpty("debet"));

    saldoAwal->setFocus();
    Typed("0.123456789012345", Qt::Key_Tab);
    EXPECT_EQ(e.amount("saldo_awal"), 0.123456789012345);
    EXPECT_EQ(e.text("saldo_awal"), "0.123456789012345"); // shown as stored, no hidden decimals
    EXPECT_FALSE(e.amountIsEmpty("saldo_awal"));
    e.setAmount("debet", 1e20);
    e.setAmount("kredit", 2.675);
    EXPECT_EQ(e.text("kredit"), "2.675");
    const QVariantList row = e.RowValues();
    EXPECT_EQ(row[6].toDouble(), 0.123456789012345);
    EXPECT_EQ(row[7].toDouble(), 1e20);
    EXPECT_EQ(row[8].toDouble(), 2.675);
    EXPECT_EQ(row[9].toDouble(), (0.123456789012345 + 1e20) - 2.675);
    EXPECT_TRUE(prompter.texts().isEmpty());

    // A required amount box is still a currency edit to the required-fields check: 0 is refused.
    Tfr_template::SetTag(saldoAwal, 1);
    saldoAwal->clear();
    Click(e.findChild<QPushButton*>("bt_save"));
    EXPECT_EQ(prompter.texts(),
              QStringList({"Nomor CIF masih kosong !\r\nNomor Rekening masih kosong !\r\n"
                           "Sandi Bank Penempatan masih kosong !\r\nLokasi Bank masih kosong !\r\n"
                           "Jenis Penempatan masih kosong !\r\nSaldo Awal Hari ada yang masih 0 !\r\n"}));
}

} // namespace
