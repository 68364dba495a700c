/*
 * Sends key events to the report entry dialogs and checks where the focus lands, which page shows
 * and what the boxes hold afterwards. A test opens a new dialog with open(), sends text and keys
 * through Typed() to whatever has the focus, and reads the result back with focused() and page().
 * The dialog has to be active before the first key, or the keys have no box to go to. State()
 * carries the outcome: 0 is unchanged, 1 changed, 2 saved.
 */
#include "FormsTestKit.h"

#include "core/Session.h"
#include "forms/credit/CR006Descriptor.h"
#include "forms/credit/CR009Descriptor.h"
#include "forms/framework/FormRegistry.h"
#include "forms/framework/FormWidgets.h"
#include "forms/liquidity_operations/LQ003Descriptor.h"
#include "forms/liquidity_operations/LQ005Descriptor.h"
#include "forms/liquidity_operations/LQ006Descriptor.h"
#include "forms/liquidity_operations/OP001Descriptor.h"
#include "forms/liquidity_operations/OP002Descriptor.h"
#include "forms/liquidity_operations/OP003Descriptor.h"

#include <QDateEdit>
#include <QTabWidget>

#include <memory>

using namespace kivu;

// A clerk works the entry dialogs from the keyboard only: every test here sends keys, no mouse.
class EntryKeyboard : public FormsSuite {
protected:
    // kivu_cr009 is the only report table a test here saves into; the dialogs of the other forms
    // are opened or built but not saved.
    EntryKeyboard() : FormsSuite({{"kivu_cr009"}}) {}
    // A fresh Tambah dialog, shown and active as the list window shows it.
    std::unique_ptr<Tfr_ReportEntry> open(const FormDescriptor& d) {
        // No parent is passed, so the unique_ptr is the sole owner and closes the dialog's life at
        // the end of the test.
        std::unique_ptr<Tfr_ReportEntry> e(CreateEntryDialog(d, nullptr));
        // "1" is a new row; the Edit button opens the same dialog with "2".
        e->EntryMode = "1";
        e->PrepareNew(SessionDate);
        // Comes after PrepareNew so that the preset values do not count as a change: a later
        // State() of 1 stems from the test's own keys.
        e->SetState(0);
        ShowActive(e.get());
        return e;
    }
    // With no focused widget the name is empty, so a comparison fails with a readable message
    // instead of a crash on null.
    static QString focused() {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }
    // Tab indexes start at 0 and the tests count pages from 1: index 1 is page 2. The dialog must
    // contain sPageControl1.
    static int page(Tfr_ReportEntry& e) { return e.findChild<QTabWidget*>("sPageControl1")->currentIndex() + 1; }
    // Takes a code the clerk may pick without writing reference data into the tests. The order by
    // id makes repeated calls give the same code, which the tests rely on when they compare it
    // later.
    static QString code(const QString& table) {
        return scalar("SELECT sandi FROM " + table + " WHERE selectable = 1 ORDER BY id LIMIT 1");
    }
};

// CR009-A begins with customer number and office, but both are read-only there, so the caret has
// to pass them and start in no_rekening. OP002-A lets the clerk type nomor_cif, so there the first
// field itself gets it.
TEST_F(EntryKeyboard, TypingStartsInTheFirstBoxThatTakesTyping) {
    const QList<QPair<const FormDescriptor*, QString>> cases{{&CR006Descriptor(), "no_rekening"},
                                                             {&CR009Descriptor(), "no_rekening"},
                                                             {&LQ003Descriptor(), "nomor_cif"},
                                                             {&OP002Descriptor(), "nomor_cif"}};
    for (const auto& [d, first] : cases) {
        SCOPED_TRACE(d->table.toStdString());
        auto e = open(*d);
        EXPECT_EQ(focused(), first);
        e->hide();
    }
}

// Boxes the clerk only reads are outside the Tab order and drawn as read-only, on every form.
TEST_F(EntryKeyboard, ReadOnlyAndDerivedBoxesAreSkippedAndLookReadOnly) {
    const QColor white(Qt::white);
    // These dialogs are built but not shown; focus policy and palette can be read without a window
    // on screen.
    for (const FormDescriptor* d : {&CR006Descriptor(), &CR009Descriptor(), &LQ003Descriptor(), &LQ005Descriptor(),
                                    &LQ006Descriptor(), &OP001Descriptor(), &OP002Descriptor(), &OP003Descriptor()}) {
        SCOPED_TRACE(d->table.toStdString());
        std::unique_ptr<Tfr_ReportEntry> e(CreateEntryDialog(*d, nullptr));
        e->PrepareNew(SessionDate);
        QStringList readOnly;
        // A box joins the list by its own readOnly flag or because its text is derived: the
        // description that goes with a code, and the customer's name beside the customer number.
        for (const EntryField& f : d->fields) {
            if (f.readOnly)
                readOnly << f.control;
            if (f.kind == FieldKind::Code)
                readOnly << DescriptionControl(f.control);
            if (f.kind == FieldKind::Customer)
                readOnly << "nama_cif";
        }
        for (const QString& control : readOnly) {
            QWidget* w = e->Field(control);
            // Stops the test here, because the checks below dereference the widget.
            ASSERT_NE(w, nullptr) << control.toStdString();
            EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << control.toStdString();
            EXPECT_NE(w->palette().color(QPalette::Base), white) << control.toStdString();
            // A field can be required and read-only at once, as nomor_cif is on CR009-A; the
            // read-only look must then win over the required colour.
            EXPECT_NE(w->palette().color(QPalette::Base), Tfr_template::RequiredColour()) << control.toStdString();
        }
    }
    // Tab walks CR009-A's first page over the boxes that take typing only.
    auto e = open(CR009Descriptor());
    // The starting box plus eight Tabs gives nine names, so the walk ends on plafon, the last box
    // of page 1.
    QStringList walk{focused()};
    for (int i = 0; i < 8; ++i) {
        Typed("", Qt::Key_Tab);
        walk << focused();
    }
    EXPECT_EQ(walk,
              QStringList({"no_rekening", "kode_kelompok_kredit", "sandi_jenis", "sandi_jenis_debitur",
                           "sandi_sektor_ekonomi", "sandi_kategori_usaha", "baki_debet", "jumlah_rekening", "plafon"}));
}

TEST_F(EntryKeyboard, F4OpensTheCodeLookup) {
    // Declared before the dialog, so it is destroyed after it and is still there while the dialog
    // goes.
    BoxPrompter prompter;
    auto e = open(CR009Descriptor());
    Typed("", Qt::Key_Tab); // kode_kelompok_kredit
    Typed("", Qt::Key_Tab);
    ASSERT_EQ(focused(), "sandi_jenis");
    const QString wanted = code("kivu_ref_jenis_kredit");
    QString table;
    // Registered before F4 is sent, because the lookup runs inside that key press; table is filled
    // by the time the key call returns.
    OnNextWindow<Tfr_MasterRefKIVU>([&](Tfr_MasterRefKIVU* l) {
        table = l->nm_table->text();
        QTest::keyClicks(l->searchBox, wanted);
        QTest::keyClick(l->searchBox, Qt::Key_Return);
        if (l->isVisible()) // not picked: the test fails below instead of waiting here
            Click(l->bt_close);
    });
    Typed("", Qt::Key_F4);
    EXPECT_TRUE(table.endsWith("kivu_ref_jenis_kredit")) << table.toStdString();
    EXPECT_EQ(e->text("sandi_jenis"), wanted);
    EXPECT_EQ(e->text("nm_sandi_jenis"),
              scalar("SELECT jenis_kredit FROM kivu_ref_jenis_kredit WHERE sandi = '" + wanted + "'"));
    EXPECT_TRUE(Tfr_template::HintOf(e->findChild<QPushButton*>("bt_sandi_jenis")).contains("F4"));
    // The caret is back in the code box, so the clerk can go on with Tab from there.
    EXPECT_EQ(focused(), "sandi_jenis");
}

// Tab or Enter from the last box of a page goes on to the next page; Shift+Tab comes back.
TEST_F(EntryKeyboard, PagesFollowTheTab) {
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
        auto e = open(CR009Descriptor());
        // Eight Tabs lead from no_rekening to plafon, the walk checked in the read-only test
        // above.
        for (int i = 0; i < 8; ++i)
            Typed("", Qt::Key_Tab);
        ASSERT_EQ(focused(), "plafon");
        Typed("", key);
        EXPECT_EQ(page(*e), 2) << key;
        EXPECT_EQ(focused(), "suku_bunga_persentase") << key;
        Typed("", Qt::Key_Backtab);
        EXPECT_EQ(page(*e), 1) << key;
        EXPECT_EQ(focused(), "plafon") << key;
        e->SetState(0);
        e->hide();
    }
}

// A Save refused for a missing field shows that field's page with the caret in it.
TEST_F(EntryKeyboard, RefusedSaveShowsThePageOfTheFirstMissingField) {
    BoxPrompter prompter;
    InsertCustomer("T901", "DEBITUR HALAMAN", "3201000000000901");
    InsertLoan("TR901", "T901", 42000000, true);
    auto e = open(CR009Descriptor());
    // The account fills page 1 whole.
    Typed("TR901", Qt::Key_Tab);
    ASSERT_EQ(page(*e), 1);
    // Nothing may have been reported yet, so that the last message read after Save is the refusal
    // and not one from the account fill.
    ASSERT_EQ(prompter.texts(), QStringList());
    // The clerk empties the credit kind on page 1, tabs on over page 2 to Save and presses Enter.
    Typed("", Qt::Key_Tab);
    ASSERT_EQ(focused(), "sandi_jenis");
    // The account fill has put a code here, so the whole text is selected before Delete; otherwise
    // only one character would go.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    Typed("", Qt::Key_Delete);
    // The limit of 30 keeps a broken Tab order from looping forever; the check after the loop then
    // shows where the focus stopped.
    for (int i = 0; i < 30 && focused() != "bt_save"; ++i)
        Typed("", Qt::Key_Tab);
    ASSERT_EQ(focused(), "bt_save");
    // Save is reached from page 2, so finding page 1 afterwards proves that the refusal switched
    // the page.
    ASSERT_EQ(page(*e), 2);
    Typed("", Qt::Key_Return);
    ASSERT_FALSE(prompter.messages().isEmpty());
    EXPECT_TRUE(prompter.messages().last().text.contains("masih kosong")) << prompter.last().toStdString();
    EXPECT_EQ(e->State(), 1);
    EXPECT_EQ(page(*e), 1);
    // Required boxes on page 2, such as sandi_jenis_agunan, are empty as well; the caret goes to
    // the first missing one in field order.
    EXPECT_EQ(focused(), "sandi_jenis");
    e->SetState(0);
}

// Tab leaves a date box in one step; the arrow keys still change the part under the caret.
TEST_F(EntryKeyboard, TabLeavesADateBoxInOneStep) {
    auto e = open(CR009Descriptor());
    // Eight Tabs reach plafon and the ninth crosses to page 2.
    for (int i = 0; i < 9; ++i)
        Typed("", Qt::Key_Tab);
    ASSERT_EQ(page(*e), 2);
    // The page check ends the walk if Tab leaves page 2 without meeting the date box.
    while (focused() != "tanggal_perubahan_kualitas" && page(*e) == 2)
        Typed("", Qt::Key_Tab);
    ASSERT_EQ(focused(), "tanggal_perubahan_kualitas");
    auto* date = qobject_cast<QDateEdit*>(QApplication::focusWidget());
    const QDate before = date->date();
    // The caret enters the box at the day, so Up moves the date by one day and not by a month or
    // year.
    Typed("", Qt::Key_Up);
    EXPECT_EQ(date->date(), before.addDays(1)) << "the day under the caret";
    Typed("", Qt::Key_Tab);
    EXPECT_EQ(focused(), "sandi_kualitas_lama");
    Typed("", Qt::Key_Backtab);
    EXPECT_EQ(focused(), "tanggal_perubahan_kualitas");
    Typed("", Qt::Key_Backtab);
    EXPECT_EQ(focused(), "sandi_perubahan_kualitas");
    e->SetState(0);
}

// A whole CR009-A row from the keyboard: the account fills what the core knows, the clerk types the rest,
// Tab carries over to the second page and on to Save, and Enter saves.
TEST_F(EntryKeyboard, CompleteCR009RowWithoutTheMouse) {
    BoxPrompter prompter;
    InsertCustomer("T900", "DEBITUR KUALITAS", "3201000000000009");
    InsertLoan("TR900", "T900", 42000000, true);
    auto e = open(CR009Descriptor());
    // QMap sorts by key, so this is no typing order: the loop below follows the Tab order and
    // looks up what belongs in the box it has reached.
    const QMap<QString, QString> typing{
        {"no_rekening", "TR900"},
        {"kode_kelompok_kredit", "KMK"},
        {"jumlah_rekening", "1"},
        {"plafon", "50000000"},
        {"sandi_jenis_agunan", code("kivu_ref_jenis_agunan")},
        {"nilai_agunan", "75000000"},
        {"sandi_perubahan_kualitas", code("kivu_ref_perubahan_kualitas")},
        {"sandi_kualitas_lama", code("kivu_ref_kualitas")},
        {"sandi_kualitas_baru", code("kivu_ref_kualitas")},
        {"sandi_penyebab_perubahan_kualitas", code("kivu_ref_penyebab_perubahan_kualitas")},
    };
    QStringList visited;
    // Ends when the focus returns to a box already seen, or after 40 steps, so a Tab cycle cannot
    // hang the test.
    for (int step = 0; step < 40 && !visited.contains(focused()); ++step) {
        const QString control = focused();
        visited << control;
        if (typing.contains(control))
            Typed(typing.value(control));
        // Kept out of the map because the typed digits differ from the value read back: 10122026
        // without separators becomes 10 December 2026.
        if (control == "tanggal_perubahan_kualitas")
            Typed("10122026");
        // Leaves before the Tab, so the step from the last box to Save can be checked on its own
        // below.
        if (control == "sandi_penyebab_perubahan_kualitas")
            break;
        Typed("", Qt::Key_Tab);
    }
    ASSERT_EQ(focused(), "sandi_penyebab_perubahan_kualitas") << visited.join(" ").toStdString();
    Typed("", Qt::Key_Tab);
    ASSERT_EQ(focused(), "bt_save");
    Typed("", Qt::Key_Return);
    EXPECT_EQ(prompter.texts(), QStringList()) << prompter.texts().join(" | ").toStdString();
    ASSERT_EQ(e->State(), 2);
    // The saved dialog is hidden but still owned by e, so its fields can be read below.
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(e->text("nomor_cif"), "T900") << "filled from the account";
    // Not typed by the test: this is the amount given to InsertLoan, brought in by the account
    // number.
    EXPECT_EQ(e->amount("baki_debet"), 42000000);
    EXPECT_EQ(e->amount("plafon"), 50000000);
    EXPECT_EQ(e->amount("nilai_agunan"), 75000000);
    EXPECT_EQ(e->date("tanggal_perubahan_kualitas"), QDate(2026, 12, 10));
    // Only codes and identifiers are compared as text; plafon and nilai_agunan were compared as
    // numbers above, whatever way their boxes format them.
    for (auto it = typing.begin(); it != typing.end(); ++it) {
        if (it.key().startsWith("sandi_") || it.key() == "kode_kelompok_kredit" || it.key() == "no_rekening") {
            EXPECT_EQ(e->text(it.key()), it.value()) << it.key().toStdString();
        }
    }
    for (const char* page2 : {"sandi_jenis_agunan", "nilai_agunan", "sandi_penyebab_perubahan_kualitas"})
        EXPECT_TRUE(visited.contains(page2)) << page2;
}
