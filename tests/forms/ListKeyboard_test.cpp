#include "FormsTestKit.h"
#include "ServerTools.h"

#include "forms/credit/CR009Descriptor.h"
#include "forms/credit/Tfr_FormKivuCR006.h"
#include "forms/framework/FormRegistry.h"
#include "forms/liquidity_operations/LQ003Descriptor.h"
#include "forms/liquidity_operations/OP002Descriptor.h"
#include "forms/logic/FormCatalog.h"

#include "core/Session.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

using namespace kivu;

// The list window and the lookup from the keyboard, the windows on a small screen, the calendar in Indonesian,
// and a lost connection in the list.
namespace {

class ListKeyboard : public FormsSuite {
protected:
    ListKeyboard() : FormsSuite({{"kivu_cr006", "kivu_lq003", "kivu_op002"}, false}) {}
    void SetUp() override {
        FormsSuite::SetUp();
        for (const char* cif : {"T0002", "T0004", "T0006"}) {
            exec(QString("DELETE FROM nasabah WHERE NASABAH_ID = '%1'").arg(cif));
            InsertCustomer(cif, QString("NASABAH ") + cif, "1");
            exec(QString("INSERT INTO kivu_lq003 VALUES ('D', '%1', 'NASABAH %1', '1', '1', 5)").arg(cif));
        }
    }
};

QString focused() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

void clickRow(QTableView* grid, int row) {
    const QModelIndex index = grid->model()->index(row, grid->horizontalHeader()->logicalIndex(0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    QTest::qWait(2);
}

// Tab and Shift+Tab leave the grid with the row still marked; Enter and F2 edit the row, Insert adds one,
// Delete asks; each button answers its Alt letter.
TEST_F(ListKeyboard, TheGridsKeysAndTheButtonsLetters) {
    ScriptedPrompter prompter;
    Tfr_ReportList list(LQ003Descriptor());
    ShowActive(&list);
    QTest::qWait(20);
    clickRow(list.rowsGrid, 1);
    ASSERT_EQ(focused(), "DBGrid1");
    ASSERT_EQ(list.CurrentRecord().value("no_cif").toString(), "T0004");

    Typed("", Qt::Key_Tab);
    EXPECT_EQ(focused(), "bt_import");
    EXPECT_EQ(list.rowsGrid->selectionModel()->selectedRows().value(0).row(), 1);
    const QPalette colours = list.rowsGrid->palette();
    EXPECT_EQ(colours.color(QPalette::Inactive, QPalette::Highlight),
              colours.color(QPalette::Active, QPalette::Highlight));
    Typed("", Qt::Key_Backtab);
    EXPECT_EQ(focused(), "DBGrid1");

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString mode; // the entry dialog opened: "1" Tambah, "2" Edit
    };
    const QList<Case> cases{
        {Qt::Key_Return, {}, "2"}, {Qt::Key_Enter, Qt::KeypadModifier, "2"}, {Qt::Key_F2, {}, "2"},
        {Qt::Key_Insert, {}, "1"}, {Qt::Key_T, Qt::AltModifier, "1"},        {Qt::Key_E, Qt::AltModifier, "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        QString mode, cif;
        OnNextWindow<Tfr_ReportEntry>([&](Tfr_ReportEntry* e) {
            mode = e->EntryMode;
            cif = e->text("nomor_cif");
            e->SetState(0);
            e->reject();
        });
        list.activateWindow(); // back from the dialog before, as the window manager gives it
        ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
        list.rowsGrid->setFocus();
        QTest::keyClick(list.rowsGrid, c.key, c.modifiers);
        EXPECT_TRUE(QTest::qWaitFor([&mode] { return !mode.isEmpty(); }, 1000)); // an Alt letter clicks later
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(cif, c.mode == "2" ? "T0004" : "");
        EXPECT_EQ(list.CurrentRecord().value("no_cif").toString(), "T0004");
    }
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.last().toStdString();

    prompter.answerNo();
    QTest::keyClick(list.rowsGrid, Qt::Key_Delete);
    EXPECT_EQ(prompter.texts(), QStringList({"Anda sudah yakin menghapus data ini ?"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_lq003"), "3");

    QStringList captions;
    for (QPushButton* b : {list.bt_import, list.bt_tambah, list.bt_edit, list.bt_delete, list.bt_close})
        captions << b->text();
    EXPECT_EQ(captions, QStringList({"&Import", "&Tambah", "&Edit", "&Delete", "&Close"}));
    list.hide();
}

// OP002-A's search finds an account by the number the file writes, as Tambah compares it.
TEST_F(ListKeyboard, SearchComparesTheWrittenForm) {
    exec("INSERT INTO kivu_op002 (no_rekening_bank, saldo_awal, saldo_akhir) VALUES ('001-X', 1, 1), "
         "('005.231.008277', 2, 2), ('009-Z', 3, 3)");
    ScriptedPrompter prompter;
    Tfr_ReportList list(OP002Descriptor());
    ShowActive(&list);
    for (const QString& typed : {QString("005231008277"), QString("005-231-008277")}) {
        SCOPED_TRACE(typed.toStdString());
        list.SelectRow(0);
        list.searchBox->clear();
        list.searchBox->setFocus();
        Typed(typed, Qt::Key_Return);
        EXPECT_EQ(list.CurrentRecord().value("no_rekening_bank").toString(), "005.231.008277");
    }
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.last().toStdString();
    list.hide();
}

// Enter right after the lookup opens picks the highlighted row.
TEST_F(ListKeyboard, LookupEnterPicksTheHighlightedRow) {
    ScriptedPrompter prompter;
    std::unique_ptr<Tfr_ReportEntry> e(CreateEntryDialog(CR009Descriptor(), nullptr));
    e->EntryMode = "1";
    e->PrepareNew(SessionDate);
    e->SetState(0);
    ShowActive(e.get());
    e->Field("sandi_jenis")->setFocus();
    QString highlighted;
    OnNextWindow<Tfr_MasterRefKIVU>([&](Tfr_MasterRefKIVU* l) {
        highlighted = l->PickedCode();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (l->isVisible())
            Click(l->bt_close);
    });
    Typed("", Qt::Key_F4);
    ASSERT_FALSE(highlighted.isEmpty());
    EXPECT_EQ(e->text("sandi_jenis"), highlighted);
    e->SetState(0);
}

// The pop-up calendar of a date box names months and days in Indonesian, its weeks starting on Monday.
TEST_F(ListKeyboard, CalendarSpeaksIndonesian) {
    std::unique_ptr<Tfr_ReportEntry> e(CreateEntryDialog(CR009Descriptor(), nullptr));
    e->PrepareNew(QDate(2026, 12, 16));
    e->SetState(0);
    ShowActive(e.get());
    e->findChild<QTabWidget*>("sPageControl1")->setCurrentIndex(1);
    auto* date = qobject_cast<QDateEdit*>(e->Field("tanggal_perubahan_kualitas"));
    ASSERT_NE(date, nullptr);
    QTest::qWait(5);
    // The arrow at the box's right end opens the calendar.
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 6, date->height() / 2));
    QCalendarWidget* calendar = date->calendarWidget();
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);
    auto* month = calendar->findChild<QToolButton*>("qt_calendar_monthbutton");
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), "Desember");
    auto* days = calendar->findChild<QTableView*>("qt_calendar_calendarview");
    ASSERT_NE(days, nullptr);
    QStringList header;
    for (int c = 0; c < days->model()->columnCount(); ++c)
        header << days->model()->index(0, c).data().toString();
    header.removeAll(QString());
    EXPECT_EQ(header.value(0), "Sen");
    EXPECT_EQ(header.value(6), "Min");
    QTest::keyClick(calendar, Qt::Key_Escape);
    e->SetState(0);
}

// Every list window and entry dialog opens inside a 1366×768 screen (beside a panel and a title bar) and can be
// made as small as it.
TEST_F(ListKeyboard, WindowsFitASmallScreen) {
    const QSize screen(1366, 768 - 40 - 30);
    ScriptedPrompter prompter;
    for (const CatalogForm& form : FormCatalog()) {
        SCOPED_TRACE(form.code.toStdString());
        Tfr_ReportList list(*form.descriptor);
        std::unique_ptr<Tfr_ReportEntry> e(CreateEntryDialog(*form.descriptor, nullptr));
        for (QWidget* w : {static_cast<QWidget*>(&list), static_cast<QWidget*>(e.get())}) {
            EXPECT_LE(w->width(), screen.width()) << w->objectName().toStdString();
            EXPECT_LE(w->height(), screen.height()) << w->objectName().toStdString();
            EXPECT_LE(w->minimumSizeHint().width(), screen.width()) << w->objectName().toStdString();
            EXPECT_LE(w->minimumSizeHint().height(), screen.height()) << w->objectName().toStdString();
        }
    }
}

// A connection lost under the list: rows, count, total and column widths stay as they were and the reason is told
// in Indonesian; once the server answers again the list reads as before, the widths kept.
TEST_F(ListKeyboard, ALostConnectionKeepsTheListWhole) {
    for (const auto& [account, office] : QList<QPair<QString, QString>>{{"R1", "001"}, {"R2", "002"}, {"R3", "002"}})
        exec("INSERT INTO kivu_cr006 (flag_detail, sandi_kantor, no_cif, no_rekening, jenis_kredit, baki_debet) "
             "VALUES ('D', '" +
             office + "', 'C', '" + account + "', '10', 1000)");
    ScriptedPrompter prompter;
    Tfr_FormKivuCR006 list;
    ShowActive(&list);
    QTest::qWait(350); // the totals follow the first paint
    auto widths = [&list] {
        QList<int> w;
        for (int c = 0; c < list.rowsGrid->model()->columnCount(); ++c)
            w << list.rowsGrid->columnWidth(c);
        return w;
    };
    const QList<int> before = widths();
    const QStringList rows = GridValues(list, "no_rekening");
    const QString count = list.jml_rec->text();
    const QString total = list.formTotal->text();
    ASSERT_EQ(rows.size(), 3);
    ASSERT_EQ(count, "3");

    KillDataModuleConnection();
    list.cb_kantor->setFocus();
    QTest::keyClick(list.cb_kantor, Qt::Key_Down); // another office
    ASSERT_EQ(prompter.messages().size(), 1);
    const QStringList lines = prompter.last().split("\r\n");
    EXPECT_EQ(lines.value(0), "Koneksi ke database terputus, perintah tidak dijalankan. Silakan ulangi.");
    EXPECT_TRUE(lines.value(1).startsWith("Pesan dari server: ")) << prompter.last().toStdString();
    EXPECT_FALSE(prompter.last().contains("QMYSQL")) << prompter.last().toStdString();
    EXPECT_EQ(prompter.messages().last().title, QCoreApplication::applicationName());
    EXPECT_EQ(GridValues(list, "no_rekening"), rows);
    EXPECT_EQ(list.jml_rec->text(), count);
    EXPECT_EQ(list.formTotal->text(), total);
    EXPECT_EQ(widths(), before);
    EXPECT_EQ(list.cb_kantor->currentData().toString(), "*"); // the office of the rows shown

    // The server answers again: the office's rows, the same widths.
    QTest::keyClick(list.cb_kantor, Qt::Key_Down);
    EXPECT_EQ(prompter.messages().size(), 1) << prompter.last().toStdString();
    EXPECT_LT(GridValues(list, "no_rekening").size(), 3);
    EXPECT_EQ(widths(), before);
    list.hide();
}

} // namespace
