#include "FormsTestKit.h"

#include "forms/credit/CR009Descriptor.h"
#include "forms/framework/FormWidgets.h"
#include "forms/liquidity_operations/OP001Descriptor.h"
#include "forms/logic/FormCatalog.h"
#include "forms/logic/FormStatements.h"
#include "forms/logic/WeekReview.h"

#include "core/Session.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTabWidget>
#include <QTableView>

using namespace kivu;

// A figure on screen is the figure stored: whatever way it reached the box (middle button, Tab across a page,
// the Indonesian way of writing thousands, an old row with more decimals).
namespace {

const QDate kEnd(2026, 12, 11);

class AmountFigures : public FormsSuite {
protected:
    AmountFigures() : FormsSuite({AllFormTables(), true, kEntryDay}) {}
};

QString focused() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

QLineEdit* lineOf(QWidget* w) {
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line;
    return w ? w->findChild<QLineEdit*>() : nullptr;
}

// The X11 selection holds the text (the clipboard something else) where the platform has a selection; without
// one (the offscreen platform) the middle button pastes the clipboard. Then a real middle-button click at the
// box's middle.
void middlePaste(QWidget* box, const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection()) {
        clipboard->setText("999", QClipboard::Clipboard);
        clipboard->setText(text, QClipboard::Selection);
    } else {
        clipboard->setText(text, QClipboard::Clipboard);
    }
    QLineEdit* line = lineOf(box);
    ASSERT_NE(line, nullptr);
    QTest::mouseClick(line, Qt::MiddleButton, {}, QPoint(line->width() / 2, line->height() / 2));
    QTest::qWait(2);
}

void clickAt(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    QTest::qWait(2);
}

QPushButton* buttonOf(QWidget* w, const char* name) {
    return w->findChild<QPushButton*>(name);
}

// Runs the list window's Tambah (or Edit); `act` works in the shown dialog.
void entry(Tfr_ReportList& list, bool edit, const std::function<void(Tfr_ReportEntry*)>& act) {
    bool ran = false;
    OnNextWindow<Tfr_ReportEntry>([&](Tfr_ReportEntry* e) {
        ShowActive(e);
        act(e);
        ran = true;
        if (e->isVisible())
            e->SetState(0), e->reject();
    });
    list.show(); // the clerk works in the open list
    if (edit)
        Click(list.bt_edit);
    else
        Click(list.bt_tambah);
    EXPECT_TRUE(ran);
}

QString stored(const FormDescriptor& d, const QString& column) {
    return DbSuite::scalar("SELECT COALESCE(MAX(CONCAT(`" + column + "`)), '') FROM " + d.table);
}

// The middle button pastes as Ctrl+V does: it replaces a figure the clerk has not typed in, and a text that is
// not one amount is refused with Ctrl+V's message.
TEST_F(AmountFigures, MiddleButtonPastesAsCtrlV) {
    struct Case {
        QString before; // typed first, then Tab ("" as Tambah shows it)
        QString pasted;
        QString stored;
        QString message;
    };
    const QList<Case> cases{{"", "2500000", "2500000", ""},
                            {"1.50", "1500000", "1500000", ""},
                            {"1.50", "Rp 100", "1.5", "Saldo Akhir Hari: \"Rp 100\" bukan angka yang sah."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        exec("DELETE FROM kivu_op001");
        ScriptedPrompter prompter;
        Tfr_ReportList list(OP001Descriptor());
        entry(list, false, [&](Tfr_ReportEntry* e) {
            e->setText("sandi_kantor", "002");
            QWidget* box = e->Field("saldo_akhir");
            clickAt(lineOf(box));
            if (!c.before.isEmpty())
                Typed(c.before, Qt::Key_Tab), clickAt(lineOf(box));
            middlePaste(box, c.pasted);
            Typed("", Qt::Key_Tab);
            EXPECT_EQ(e->text("saldo_akhir"), FormSql::FormatExactAmount(c.stored.toDouble()));
            clickAt(buttonOf(e, "bt_save"));
        });
        EXPECT_EQ(stored(OP001Descriptor(), "saldo_akhir"), c.stored);
        if (c.message.isEmpty())
            EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.last().toStdString();
        else
            EXPECT_TRUE(prompter.texts().value(0).startsWith(c.message)) << prompter.last().toStdString();
    }
}

// Entering an amount box by a page change (Tab from the last box of a page, Shift+Tab from the first) selects
// its figure as Tab within a page does: what is typed replaces it.
TEST_F(AmountFigures, APageChangeSelectsTheFigure) {
    InsertCustomer("T0001", "SITI", "3310");
    InsertLoan("TR-P1", "T0001", 1000, true);
    ScriptedPrompter prompter;
    Tfr_ReportList list(CR009Descriptor());
    list.PeriodStart = QDate(2026, 12, 5);
    list.PeriodEnd = kEnd;
    entry(list, false, [&](Tfr_ReportEntry* e) {
        auto* pages = e->findChild<QTabWidget*>("sPageControl1");
        Typed("TR-P1", Qt::Key_Tab);
        for (int i = 0; i < 10 && focused() != "plafon"; ++i)
            Typed("", Qt::Key_Tab);
        ASSERT_EQ(focused(), "plafon");
        Typed("17.50", Qt::Key_Tab);
        ASSERT_EQ(pages->currentIndex(), 1);
        ASSERT_EQ(focused(), "suku_bunga_persentase");
        Typed("17.50", Qt::Key_Backtab);
        ASSERT_EQ(focused(), "plafon");
        Typed("900", Qt::Key_Tab); // entered by Shift+Tab across the page
        ASSERT_EQ(focused(), "suku_bunga_persentase");
        Typed("12", Qt::Key_Tab); // entered by Tab across the page
        EXPECT_EQ(e->text("plafon"), "900.00");
        EXPECT_EQ(e->text("suku_bunga_persentase"), "12.00");
        for (const EntryField& f : CR009Descriptor().fields)
            if (f.kind == FieldKind::Code && e->text(f.control).isEmpty())
                e->setText(f.control, TypicalEntry(CR009Descriptor(), f));
        e->setText("kode_kelompok_kredit", "KMK");
        clickAt(buttonOf(e, "bt_save"));
    });
    EXPECT_EQ(stored(CR009Descriptor(), "plafon"), "900");
    EXPECT_EQ(stored(CR009Descriptor(), "suku_bunga_persentase"), "12");
}

// "1.500.000" is thousands written the Indonesian way; any other text that is not one amount stays as typed,
// marked, with no message while typing, and Save refuses it naming the field.
TEST_F(AmountFigures, IndonesianThousandsAndTextsThatAreNoAmount) {
    struct Case {
        QString typed;
        QString shown;  // after Tab
        QString stored; // empty: Save refused
    };
    const QList<Case> cases{{"1.500.000", "1,500,000.00", "1500000"},
                            {"-12.345.678", "-12,345,678.00", "-12345678"},
                            {"1.500.000,50", "1.500.000,50", ""},
                            {"1.50.000", "1.50.000", ""},
                            {"1.500,50", "1.500,50", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        exec("DELETE FROM kivu_op001");
        ScriptedPrompter prompter;
        Tfr_ReportList list(OP001Descriptor());
        entry(list, false, [&](Tfr_ReportEntry* e) {
            e->setText("sandi_kantor", "002");
            auto* box = qobject_cast<AmountEdit*>(e->Field("saldo_awal"));
            clickAt(lineOf(box));
            Typed(c.typed + "7"); // a key after the text still goes into the box: no message took it
            Typed("", Qt::Key_Backspace);
            EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.last().toStdString();
            Typed("", Qt::Key_Tab);
            EXPECT_EQ(focused(), "debet");
            EXPECT_EQ(e->text("saldo_awal"), c.shown);
            const bool wrong = c.stored.isEmpty();
            EXPECT_EQ(box->property("amountWrong").toBool(), wrong);
            EXPECT_EQ(lineOf(box)->toolTip().contains("1,500,000.00"), wrong);
            EXPECT_EQ(Tfr_template::HintOf(box), "Saldo Awal Hari");
            clickAt(buttonOf(e, "bt_save"));
            if (wrong) {
                EXPECT_EQ(prompter.texts().value(0).section("\r\n", 0, 0),
                          "Saldo Awal Hari: \"" + c.typed + "\" bukan angka yang sah !");
                EXPECT_TRUE(e->isVisible());
            }
        });
        EXPECT_EQ(stored(OP001Descriptor(), "saldo_awal"), c.stored);
    }
}

// A stored figure with more decimals than two (an old row, an import) shows whole in the list and in Edit, goes
// back unchanged, and the week's review names it.
TEST_F(AmountFigures, MoreDecimalsThanTwoAreShownAndNamed) {
    exec("INSERT INTO kivu_op001 (flag_detail, sandi_kantor, tanggal, saldo_awal, debet, kredit, saldo_akhir) "
         "VALUES ('D', '002', '2026-12-11', 0.0025, 1.5, 1.5, 0.0025)");
    ScriptedPrompter prompter;
    Tfr_ReportList list(OP001Descriptor());
    list.PeriodStart = QDate(2026, 12, 5);
    list.PeriodEnd = kEnd;
    list.FormActivate();
    const int column = list.MainQuery()->record().indexOf("saldo_akhir");
    EXPECT_EQ(list.rowsGrid->model()->index(0, column).data().toString(), "0.0025");
    entry(list, true, [&](Tfr_ReportEntry* e) {
        EXPECT_EQ(e->text("saldo_akhir"), "0.0025");
        EXPECT_EQ(e->text("debet"), "1.50");
        clickAt(lineOf(e->Field("kredit")));
        Typed("1.5", Qt::Key_Tab);
        clickAt(buttonOf(e, "bt_save"));
    });
    EXPECT_EQ(stored(OP001Descriptor(), "saldo_akhir"), "0.0025");
    EXPECT_EQ(stored(OP001Descriptor(), "saldo_awal"), "0.0025");

    WeekReview review(QDate(2026, 12, 5), kEnd);
    const QList<ReviewFinding> found = review.CheckRows("0011", OP001Descriptor());
    QStringList lines;
    for (const ReviewFinding& f : found)
        lines << f.column + " " + f.SeverityText() + " " + f.problem;
    EXPECT_EQ(lines, QStringList({"saldo_awal perlu dicek Saldo Awal Hari 0.0025 memiliki lebih dari 2 desimal",
                                  "saldo_akhir perlu dicek Saldo Akhir Hari 0.0025 memiliki lebih dari 2 desimal"}));
}

// The clerk's walk through one Tambah and one Edit of every form: the first amount box pasted with the middle
// button, the second typed as "1.500.000", the others typed; every page crossed by Tab and back by Shift+Tab
// (typing into each box entered by a page change). The row stored holds exactly the figures on screen.
TEST_F(AmountFigures, TambahAndEditOfEveryFormStoreWhatTheScreenShows) {
    InsertCustomer("T0001", "SITI", "3310");
    InsertLoan("TR-W1", "T0001", 1000, true);
    for (const CatalogForm& form : FormCatalog()) {
        const FormDescriptor& d = *form.descriptor;
        SCOPED_TRACE(form.code.toStdString());
        ScriptedPrompter prompter;
        Tfr_ReportList list(d);
        list.PeriodStart = QDate(2026, 12, 5);
        list.PeriodEnd = kEnd;
        list.FormActivate();
        for (const bool edit : {false, true}) {
            SCOPED_TRACE(edit ? "Edit" : "Tambah");
            QHash<QString, QString> intended; // column -> the figure put in
            QHash<QString, QString> shown;    // column -> the box's text when saved
            entry(list, edit, [&](Tfr_ReportEntry* e) {
                auto* pages = e->findChild<QTabWidget*>("sPageControl1");
                if (!edit) { // the texts and codes first, as the other tests type them
                    for (const EntryField& f : d.fields) {
                        if (f.readOnly || f.kind == FieldKind::Date || f.kind == FieldKind::Amount ||
                            !e->text(f.control).isEmpty())
                            continue;
                        const QString text = TypicalEntry(d, f);
                        if (text.isEmpty())
                            continue;
                        pages->setCurrentIndex(f.page - 1);
                        clickAt(lineOf(e->Field(f.control)));
                        Typed(text, Qt::Key_Tab);
                    }
                }
                pages->setCurrentIndex(0);
                QWidget* first = nullptr;
                for (const EntryField& f : d.fields)
                    if (!first && f.page == 1 && !f.readOnly && f.kind != FieldKind::Date)
                        first = e->Field(f.control);
                ASSERT_NE(first, nullptr);
                clickAt(lineOf(first));
                int n = 0;
                for (int step = 0; step < 60 && focused() != "bt_save"; ++step) {
                    const EntryField* f = d.field(focused());
                    if (f && f->kind == FieldKind::Amount) {
                        // Tambah pastes into the first box and types thousands into the second, Edit the other
                        // way round: a form with one amount box gets both.
                        const bool pasted = n == (edit ? 1 : 0);
                        const QString figure = pasted  ? QString(edit ? "1500000" : "2500000")
                                               : n < 2 ? QString(edit ? "3.000.000" : "1.500.000")
                                                       : QString::number(n) + (edit ? ".5" : ".25");
                        if (pasted)
                            middlePaste(e->Field(f->control), figure);
                        else
                            Typed(figure);
                        intended[f->column] = n++ < 2 ? QString(figure).remove('.') : figure; // thousands
                    }
                    Typed("", Qt::Key_Tab);
                }
                ASSERT_EQ(focused(), "bt_save");
                EXPECT_GE(n, 1);
                // Back over every page; a box entered by the page change takes a new figure.
                int page = pages->currentIndex();
                for (int step = 0; step < 60 && pages->currentIndex() > 0; ++step) {
                    Typed("", Qt::Key_Backtab);
                    const EntryField* f = d.field(focused());
                    if (pages->currentIndex() != page && f && f->kind == FieldKind::Amount) {
                        Typed("12");
                        intended[f->column] = "12";
                    }
                    page = pages->currentIndex();
                }
                EXPECT_EQ(pages->currentIndex(), 0);
                clickAt(buttonOf(e, "bt_save"));
                EXPECT_FALSE(e->isVisible());
                for (const EntryField& f : d.fields)
                    if (f.kind == FieldKind::Amount && !f.column.isEmpty())
                        shown[f.column] = e->text(f.control);
            });
            EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.last().toStdString();
            ASSERT_EQ(scalar("SELECT COUNT(*) FROM " + d.table), "1");
            for (auto it = intended.cbegin(); it != intended.cend(); ++it)
                EXPECT_EQ(stored(d, it.key()), it.value()) << it.key().toStdString();
            for (const EntryField& f : d.fields) {
                if (f.kind != FieldKind::Amount || f.column.isEmpty())
                    continue;
                const double value = stored(d, f.column).toDouble();
                EXPECT_EQ(shown.value(f.column),
                          f.readOnly ? FormSql::FormatAmount(value) : FormSql::FormatExactAmount(value))
                    << f.column.toStdString();
            }
        }
    }
}

} // namespace
