#include "FormsTestKit.h"

#include "console/logic/SubmissionExport.h"
#include "forms/credit/CR006Descriptor.h"
#include "forms/credit/CR007Descriptor.h"
#include "forms/credit/Tfr_FormKivuCR006.h"
#include "forms/framework/FormRegistry.h"
#include "forms/framework/FormWidgets.h"
#include "forms/liquidity_operations/LQ005Descriptor.h"
#include "forms/liquidity_operations/LQ006Descriptor.h"
#include "forms/liquidity_operations/OP001Descriptor.h"
#include "forms/liquidity_operations/OP002Descriptor.h"
#include "forms/liquidity_operations/OP003Descriptor.h"

#include "forms/logic/FormCatalog.h"

#include "core/Session.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

using namespace kivu;

// What the entry dialogs must never do to a figure or a key: read a click and a typed number as another number,
// keep a total of a cleared box, take a second copy of a debtor, overwrite a row or drop typed rows unasked.
namespace {

const QDate kEnd(2026, 12, 11);
const QString kDebtorKind = "110"; // selectable in kivu_ref_jenis_debitur

class EntryGuards : public FormsSuite {
protected:
    EntryGuards()
        : FormsSuite(
              {{"kivu_cr006", "kivu_lq005", "kivu_lq006", "kivu_op001", "kivu_op002", "kivu_op003"}, true, kEntryDay}) {
    }
};

QLineEdit* lineOf(Tfr_ReportEntry& e, const QString& control) {
    QWidget* w = e.Field(control);
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line;
    return w ? w->findChild<QLineEdit*>() : nullptr;
}

enum Place { LeftEnd, Middle, RightEnd };

// A mouse click into the box at a place, then keys as from the keyboard (to the focused widget).
void clickInto(Tfr_ReportEntry& e, const QString& control, Place place) {
    QLineEdit* line = lineOf(e, control);
    ASSERT_NE(line, nullptr) << control.toStdString();
    const int x = place == LeftEnd ? 3 : place == Middle ? line->width() / 2 : line->width() - 3;
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
    QTest::qWait(2);
}

void keys(const QString& text, Qt::Key then = Qt::Key_unknown) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr) << "no focus for " << text.toStdString() << " " << then;
    QTest::keyClicks(w, text);
    if (then != Qt::Key_unknown)
        QTest::keyClick(w, then);
    QTest::qWait(2);
}

QPushButton* buttonOf(QWidget* w, const char* name) {
    return w->findChild<QPushButton*>(name);
}

// Runs Tambah of a list window; `act` works in the shown dialog.
void tambah(Tfr_ReportList& list, const std::function<void(Tfr_ReportEntry*)>& act) {
    bool ran = false;
    OnNextWindow<Tfr_ReportEntry>([&](Tfr_ReportEntry* e) {
        ShowActive(e);
        act(e);
        ran = true;
        if (e->isVisible()) // a case that left it open: closed unchanged, without a question
            e->SetState(0), e->reject();
    });
    list.show(); // the clerk works in the open list
    Click(list.bt_tambah);
    EXPECT_TRUE(ran);
}

// A click anywhere in an amount box selects it as Tab does; what is typed then is the amount, whether the box
// held 0 or another figure.
TEST_F(EntryGuards, ClickThenTypeGivesTheTypedNumber) {
    struct Case {
        double before; // 0: as Tambah shows it
        Place place;
        QString typed;
        QString stored;
    };
    const QList<Case> cases{{0, LeftEnd, "250", "250"},
                            {0, Middle, "250", "250"},
                            {0, RightEnd, "250", "250"},
                            {1500000, LeftEnd, "250", "250"},
                            {1500000, Middle, "1500000", "1500000"},
                            {1500000, RightEnd, "75.5", "75.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " " + std::to_string(c.place) + " " + c.typed.toStdString());
        exec("DELETE FROM kivu_lq005");
        ScriptedPrompter prompter;
        Tfr_ReportList list(LQ005Descriptor());
        list.PeriodEnd = kEnd;
        tambah(list, [&](Tfr_ReportEntry* e) {
            if (c.before != 0) {
                clickInto(*e, "kas", Middle);
                keys(QString::number(c.before, 'f', 0), Qt::Key_Tab);
                EXPECT_EQ(e->text("kas"), "1,500,000.00");
            }
            clickInto(*e, "kas", c.place);
            keys(c.typed, Qt::Key_Tab);
            Click(buttonOf(e, "bt_save"));
        });
        EXPECT_EQ(scalar("SELECT kas FROM kivu_lq005"), c.stored);
        EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.last().toStdString();
    }
}

// "," groups thousands and "." marks the decimals, "1.500.000" is thousands written the Indonesian way: a pasted
// text that is not one amount is refused with a message naming the field; a typed one stays as typed and Save
// refuses it. The value never silently becomes another.
TEST_F(EntryGuards, SeparatorsNeverMoveTheValue) {
    struct Case {
        QString typed;
        QString pasted;
        QString message; // the first words of the one message, empty: none
        QString stored;  // empty: the dialog was not saved
    };
    const QString hint = "Saldo Awal Hari";
    const QList<Case> cases{
        {"1,500,000", "", "", "1500000"},
        {"1500000.25", "", "", "1500000.25"},
        {"1.500.000", "", "", "1500000"},
        {"1.500,50", "", hint + ": \"1.500,50\" bukan angka yang sah !", ""},
        {"", "1.500.000", "", "1500000"},
        {"", "1.500,50", hint + ": \"1.500,50\" bukan angka yang sah.", ""},
        {"", "Rp 100", hint + ": \"Rp 100\" bukan angka yang sah.", ""},
        {"", "2,000,000", "", "2000000"},
        {"1,5", "", hint + ": \"1,5\" bukan angka yang sah !", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.typed + c.pasted).toStdString());
        exec("DELETE FROM kivu_op001");
        ScriptedPrompter prompter;
        Tfr_ReportList list(OP001Descriptor());
        tambah(list, [&](Tfr_ReportEntry* e) {
            clickInto(*e, "sandi_kantor", Middle);
            keys("002");
            clickInto(*e, "saldo_awal", Middle);
            if (!c.pasted.isEmpty()) {
                QGuiApplication::clipboard()->setText(c.pasted);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
            }
            keys(c.typed);
            keys("", Qt::Key_Tab);
            const bool bySave = c.message.endsWith("!"); // not one amount: the field keeps it, Save refuses
            if (bySave) {
                EXPECT_EQ(e->text("saldo_awal"), c.typed);
            } else {
                EXPECT_LE(e->text("saldo_awal").count('.'), 1) << e->text("saldo_awal").toStdString();
            }
            if (c.message.isEmpty() || bySave)
                Click(buttonOf(e, "bt_save"));
            if (c.message.isEmpty())
                return;
            ASSERT_EQ(prompter.messages().size(), 1);
            EXPECT_TRUE(prompter.last().startsWith(c.message)) << prompter.last().toStdString();
        });
        EXPECT_EQ(scalar("SELECT COALESCE(MAX(CONCAT(saldo_awal)), '') FROM kivu_op001"), c.stored);
    }
}

// Clearing a box recomputes every total with it as 0, on screen and in the row; a ratio whose divisor becomes 0
// is 0.
TEST_F(EntryGuards, TotalsFollowAClearedBox) {
    ScriptedPrompter prompter;
    Tfr_ReportList lq5(LQ005Descriptor());
    lq5.PeriodEnd = kEnd;
    tambah(lq5, [&](Tfr_ReportEntry* e) {
        for (const auto& [control, value] :
             QList<QPair<QString, QString>>{{"kas", "70"}, {"giro", "50"}, {"kewajiban_segera_dibayar", "3"}}) {
            clickInto(*e, control, RightEnd);
            keys(value, Qt::Key_Tab);
        }
        EXPECT_EQ(e->text("jumlah_alat_likuid"), "120.00");
        EXPECT_EQ(e->text("cash_ratio"), "4,000.00");
        clickInto(*e, "kas", Middle);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        keys("", Qt::Key_Tab);
        EXPECT_EQ(e->text("jumlah_alat_likuid"), "50.00");
        EXPECT_EQ(e->text("cash_ratio"), "1,666.67");
        clickInto(*e, "kewajiban_segera_dibayar", Middle);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        keys("", Qt::Key_Tab);
        EXPECT_EQ(e->text("jumlah_kewajiban_lancar"), "0.00");
        EXPECT_EQ(e->text("cash_ratio"), "0.00");
        Click(buttonOf(e, "bt_save"));
    });
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', kas, jumlah_alat_likuid, jumlah_kewajiban_lancar, cash_ratio) "
                     "FROM kivu_lq005"),
              "0|50|0|0");

    Tfr_ReportList lq6(LQ006Descriptor());
    lq6.PeriodEnd = kEnd;
    tambah(lq6, [&](Tfr_ReportEntry* e) {
        for (const auto& [control, value] :
             QList<QPair<QString, QString>>{{"kredit_pada_bank_lain_lebih_3bulan", "800"}, {"modal_inti", "1000"}}) {
            clickInto(*e, control, LeftEnd);
            keys(value, Qt::Key_Tab);
        }
        EXPECT_EQ(e->text("ldr"), "80.00");
        clickInto(*e, "modal_inti", Middle);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        keys("", Qt::Key_Tab);
        EXPECT_EQ(e->text("jumlah_komponen_dana"), "0.00");
        EXPECT_EQ(e->text("ldr"), "0.00");
        Click(buttonOf(e, "bt_save"));
    });
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', jumlah_kredit_yang_diberikan, jumlah_komponen_dana, ldr) FROM kivu_lq006"),
              "800|0|0");
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.last().toStdString();
}

// An account stored as the file carries it ("00331000038") is the account "003-31-000038": Tambah and Edit
// say it exists, the search finds it, and Export All refuses two rows of it, naming both.
TEST_F(EntryGuards, AKeyIsUniqueAsItWillBeWritten) {
    exec("INSERT INTO kivu_cr006 (no_rekening, no_cif, baki_debet) VALUES ('00331000038', 'C1', 5), "
         "('TR-9', 'C2', 7)");
    InsertCustomer("T0001", "SITI", "3310");
    ScriptedPrompter prompter;
    Tfr_FormKivuCR006 list;
    list.show();
    list.FormActivate();
    tambah(list, [&](Tfr_ReportEntry* e) {
        clickInto(*e, "no_rekening", Middle);
        keys("003-31-000038", Qt::Key_Tab);
        EXPECT_EQ(prompter.texts(), QStringList({"Nomor Rekening sudah ada...!"}));
        EXPECT_EQ(e->text("nomor_cif"), ""); // nothing filled from the core
    });

    // Edit of another row to the account as written.
    prompter.clear();
    list.searchBox->setText("TR-9");
    Click(list.bt_search);
    ASSERT_EQ(list.CurrentRecord().value("no_rekening").toString(), "TR-9");
    bool refused = false;
    OnNextWindow<Tfr_ReportEntry>([&](Tfr_ReportEntry* e) {
        ShowActive(e);
        e->setText("no_rekening", "00.331.000.038");
        e->setText("nomor_cif", "T0001");
        e->setText("no_identitas", "3310");
        for (const EntryField& f : CR006Descriptor().fields)
            if (f.kind == FieldKind::Code && e->text(f.control).isEmpty())
                e->setText(f.control, TypicalEntry(CR006Descriptor(), f));
        Click(buttonOf(e, "bt_save"));
        refused = e->isVisible();
        EXPECT_EQ(prompter.last(),
                  "Data Nomor Rekening 00.331.000.038 sudah ada...!\r\nTersimpan sebagai: Nomor Rekening 00331000038");
        prompter.answerYes();
        e->reject();
    });
    Click(list.bt_edit);
    EXPECT_TRUE(refused);
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(no_rekening ORDER BY no_rekening) FROM kivu_cr006"), "00331000038,TR-9");

    // The search finds the stored number from the written-out one.
    list.SelectRow(1);
    list.searchBox->setText("003-31-000038");
    Click(list.bt_search);
    EXPECT_EQ(list.CurrentRecord().value("no_rekening").toString(), "00331000038");

    // Two rows of one account as written: Export All writes nothing and names both.
    exec("INSERT INTO kivu_cr006 (no_rekening, no_cif, baki_debet) VALUES ('003-31-000038', 'C1', 5)");
    prompter.clear();
    QTemporaryDir dir;
    SubmissionExport x({"01020101", "600123", kEnd});
    EXPECT_EQ(x.WriteAll(dir.path()), SubmissionExport::Outcome::Refused);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(prompter.last().contains("Form 0000 (kivu_cr006), no_rekening=003-31-000038 dan "
                                         "no_rekening=00331000038: kunci yang sama di file (00331000038)"))
        << prompter.last().toStdString();
}

// Tambah on a key that exists asks before the row is overwritten; No keeps the dialog and the row, Yes
// overwrites it.
TEST_F(EntryGuards, TambahAsksBeforeOverwriting) {
    exec("INSERT INTO kivu_lq005 (flag_detail, periode_data, kas) VALUES ('D', '2026-12-11', 7)");
    exec("INSERT INTO kivu_lq006 (flag_detail, periode_data, modal_inti) VALUES ('D', '2026-12-11', 7)");
    exec("INSERT INTO kivu_op001 (flag_detail, sandi_kantor, tanggal, saldo_awal, saldo_akhir) "
         "VALUES ('D', '002', '2026-12-16', 7, 7)");
    exec("INSERT INTO kivu_op003 (flag_detail, sandi_kantor, jenis_buku, tanggal, jumlah_stok_awal, "
         "jumlah_stok_akhir) VALUES ('D', '002', '1', '2026-12-16', 7, 7)");
    struct Case {
        const FormDescriptor* d;
        QList<QPair<QString, QString>> codes;
        QString amount;
        QString question;
    };
    const QList<Case> cases{
        {&LQ005Descriptor(), {}, "kas", "Data Periode Data 11/12/2026 sudah ada, timpa data lama ?"},
        {&LQ006Descriptor(), {}, "modal_inti", "Data Periode Data 11/12/2026 sudah ada, timpa data lama ?"},
        {&OP001Descriptor(),
         {{"sandi_kantor", "002"}},
         "saldo_awal",
         "Data Sandi Kantor 002, Tanggal 16/12/2026 sudah ada, timpa data lama ?"},
        {&OP003Descriptor(),
         {{"sandi_kantor", "002"}, {"sandi_jenis_buku", "1"}},
         "jumlah_stok_awal",
         "Data Sandi Kantor 002, Jenis Buku 1, Tanggal 16/12/2026 sudah ada, timpa data lama ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d->table.toStdString());
        const QString stored = "SELECT CONCAT(" + c.amount + ") FROM " + c.d->table;
        ScriptedPrompter prompter;
        Tfr_ReportList list(*c.d);
        list.PeriodEnd = kEnd;
        tambah(list, [&](Tfr_ReportEntry* e) {
            for (const auto& [control, code] : c.codes) {
                clickInto(*e, control, Middle);
                keys(code, Qt::Key_Tab);
            }
            clickInto(*e, c.amount, Middle);
            keys("99", Qt::Key_Tab);
            prompter.answerNo();
            Click(buttonOf(e, "bt_save"));
            EXPECT_TRUE(e->isVisible());
            EXPECT_EQ(scalar(stored), "7");
            prompter.answerYes();
            Click(buttonOf(e, "bt_save"));
            EXPECT_FALSE(e->isVisible());
        });
        EXPECT_EQ(prompter.texts(), QStringList({c.question, c.question}));
        EXPECT_EQ(scalar(stored), "99");
    }
}

// Any typed change, an amount alone too, makes Esc and Cancel ask; Cancel never runs a field's leaving check,
// even while a code box holds an unknown code, whose description is then blank.
TEST_F(EntryGuards, EscAndCancelAskAndNeverCheck) {
    struct Case {
        const FormDescriptor* d;
        QString control;
        QString typed;
        bool cancelButton;
    };
    const QList<Case> cases{
        {&LQ005Descriptor(), "kas", "5", false},
        {&LQ006Descriptor(), "modal_inti", "5", true},
        {&OP003Descriptor(), "tambahan_stok", "5", false},
        {&OP001Descriptor(), "debet", "5", true},
        {&CR007Descriptor(), "plafon_sebelum", "5", false},
        {&CR006Descriptor(), "sandi_jenis_debitur", "999", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d->table.toStdString() + " " + c.control.toStdString());
        ScriptedPrompter prompter;
        Tfr_ReportList list(*c.d);
        list.PeriodEnd = kEnd;
        bool closed = false;
        tambah(list, [&](Tfr_ReportEntry* e) {
            if (c.control.startsWith("sandi_")) {
                clickInto(*e, c.control, Middle);
                keys(kDebtorKind, Qt::Key_Tab); // a valid code, then an unknown one left in the box
                clickInto(*e, c.control, Middle);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                keys(c.typed);
            } else {
                clickInto(*e, c.control, RightEnd);
                keys(c.typed, Qt::Key_Tab);
            }
            prompter.answerNo();
            prompter.answerYes();
            for (int i = 0; i < 2; ++i) {
                if (c.cancelButton)
                    Click(buttonOf(e, "bt_cancel"));
                else
                    keys("", Qt::Key_Escape);
                QTest::qWait(2);
            }
            closed = !e->isVisible();
        });
        EXPECT_TRUE(closed);
        EXPECT_EQ(prompter.texts(), QStringList({"Batalkan perubahan data ?", "Batalkan perubahan data ?"}));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM " + c.d->table), "0");
    }

    // Leaving the unknown code (not for Cancel) warns and blanks the description of the code before it.
    ScriptedPrompter prompter;
    Tfr_EntryFormKivuCR006 e;
    e.PrepareNew(SessionDate);
    ShowActive(&e);
    clickInto(e, "sandi_jenis_debitur", Middle);
    keys(kDebtorKind, Qt::Key_Tab);
    EXPECT_FALSE(e.text("nm_sandi_jenis_debitur").isEmpty());
    clickInto(e, "sandi_jenis_debitur", Middle);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    keys("999", Qt::Key_Tab);
    EXPECT_EQ(prompter.texts(), QStringList({"Jenis Debitur \"999\": kode sandi tersebut tidak ada"}));
    EXPECT_EQ(e.text("nm_sandi_jenis_debitur"), "");
    e.SetState(0);
}

// An account number the core does not know says so instead of filling nothing.
TEST_F(EntryGuards, UnknownAccountIsTold) {
    ScriptedPrompter prompter;
    Tfr_FormKivuCR006 list;
    list.FormActivate();
    tambah(list, [&](Tfr_ReportEntry* e) {
        clickInto(*e, "no_rekening", Middle);
        keys("TR-NONE", Qt::Key_Tab);
        EXPECT_EQ(prompter.texts(), QStringList({"Nomor Rekening tidak ditemukan...!"}));
        EXPECT_EQ(QApplication::focusWidget(), e->Field("no_rekening"));
    });
}

// Rows the lookup will not return are greyed, and picking one says why.
TEST_F(EntryGuards, UnselectableRowsLookDifferentAndSayWhy) {
    ScriptedPrompter prompter;
    Tfr_EntryFormKivuCR006 e;
    e.PrepareNew(SessionDate);
    e.SetState(0);
    QStringList greyed;
    OnNextWindow<Tfr_MasterRefKIVU>([&](Tfr_MasterRefKIVU* l) {
        QSqlQueryModel* m = l->MyQMasterReferensi();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 1).data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::gray))
                greyed << m->index(r, 1).data().toString();
        QTest::keyClicks(l->searchBox, "tanah");
        ASSERT_EQ(l->PickedCode(), "200");
        QTest::keyClick(l->searchBox, Qt::Key_Return);
        EXPECT_TRUE(l->isVisible());
        Click(l->bt_close);
    });
    e.show();
    TurnToPageOf(buttonOf(&e, "bt_sandi_jenis_agunan"));
    Click(buttonOf(&e, "bt_sandi_jenis_agunan"));
    EXPECT_EQ(greyed, QStringList(scalar("SELECT GROUP_CONCAT(sandi ORDER BY id) FROM kivu_ref_jenis_agunan WHERE "
                                         "selectable = 0")
                                      .split(',')));
    EXPECT_EQ(prompter.texts(), QStringList({"Sandi 200 tidak dapat dipilih: baris abu-abu adalah judul kelompok atau "
                                             "sandi yang tidak berlaku lagi."}));
    EXPECT_EQ(e.text("sandi_jenis_agunan"), "");
}

// One Tambah per form as a clerk does it: fields reached by mouse clicks, codes typed, every amount box clicked
// at its middle (also over a figure the account fill put there) and typed; the stored row holds exactly the
// typed amounts.
TEST_F(EntryGuards, OneTambahPerFormStoresTheTypedAmounts) {
    InsertCustomer("T0001", "SITI", "3310");
    InsertLoan("TR-W1", "T0001", 1000, true);
    for (const CatalogForm& form : FormCatalog()) {
        const FormDescriptor& d = *form.descriptor;
        SCOPED_TRACE(form.code.toStdString());
        exec("DELETE FROM " + d.table);
        ScriptedPrompter prompter;
        Tfr_ReportList list(d);
        list.PeriodStart = QDate(2026, 12, 5);
        list.PeriodEnd = kEnd;
        QHash<QString, QString> typed; // column -> the amount typed
        tambah(list, [&](Tfr_ReportEntry* e) {
            auto* pages = e->findChild<QTabWidget*>("sPageControl1");
            int n = 0;
            for (const EntryField& f : d.fields) {
                QWidget* w = e->Field(f.control);
                if (f.readOnly || f.kind == FieldKind::Date || !w)
                    continue;
                pages->setCurrentIndex(f.page - 1);
                QTest::qWait(2);
                QString text;
                if (f.kind == FieldKind::Amount)
                    text = QString::number(1000 + 111 * ++n) + ".25";
                else if (!e->text(f.control).isEmpty())
                    continue; // filled from the core
                else if (text = TypicalEntry(d, f); text.isEmpty())
                    continue;
                clickInto(*e, f.control, Middle);
                keys(text, Qt::Key_Tab);
                if (f.kind == FieldKind::Amount)
                    typed[f.column] = text;
            }
            Click(buttonOf(e, "bt_save"));
            EXPECT_FALSE(e->isVisible());
        });
        EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.last().toStdString();
        ASSERT_EQ(scalar("SELECT COUNT(*) FROM " + d.table), "1");
        EXPECT_FALSE(typed.isEmpty());
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            EXPECT_EQ(scalar("SELECT CONCAT(`" + it.key() + "`) FROM " + d.table), it.value())
                << it.key().toStdString();
    }
}

} // namespace
