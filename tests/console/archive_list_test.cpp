/*
 * Drives the archive picker with clicks and keys and compares what it lists, highlights and
 * returns with rows put straight into kivu_backup_log. Each test starts from an empty log, adds
 * the archives it needs and then opens the dialog, either directly or through Choose, which hands
 * back the picked archive or nothing. The prompter is made before the dialog so that messages can
 * be checked afterwards. Tests that depend on focus or on a fresh read activate the window first,
 * because activation makes the dialog read the log again.
 */
#include "ArchiveFixtures.h"
#include "console/Tfr_DaftarBackupZOTRA.h"
#include "console/logic/ArchiveListQuery.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

using namespace kivu;

namespace {

// Reads the dialog's query model and not the grid, so the codes come in the order the query
// returned them.
QStringList codes(Tfr_DaftarBackupZOTRA& list) {
    QStringList out;
    for (int r = 0; r < list.MyQDaftar()->rowCount(); ++r)
        out << list.MyQDaftar()->record(r).value("kode_arsip").toString();
    return out;
}

// Activation is asynchronous: without the wait, focus checks and key presses could run before the
// window is active.
void activate(QWidget* w) {
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

} // namespace

class ArchiveListTest : public DbSuite {
protected:
    void SetUp() override { exec("DELETE FROM kivu_backup_log"); }
    // All rows get the same dates, so a code such as 01092025 says nothing about the period stored
    // beside it.
    static void addArchives(const QStringList& codes) {
        for (const QString& c : codes)
            exec("INSERT INTO kivu_backup_log (kode_arsip, tgl_awal, tgl_laporan, created_by, last_created) VALUES ('" +
                 c + "', '2026-12-05', '2026-12-11', 1, '2026-12-16 10:11:12')");
    }
};

// With no archives, Pilih, Enter and a double-click do nothing; only Close ends the dialog.
TEST_F(ArchiveListTest, EmptyListPicksNothing) {
    ScriptedPrompter prompter;
    Tfr_DaftarBackupZOTRA list;
    list.show();
    activate(&list);
    EXPECT_EQ(list.objectName(), "fr_DaftarBackupZOTRA");
    EXPECT_EQ(list.windowTitle(), "Daftar Backup KIVU");
    Click(list.bt_pilih);
    list.searchBox->setFocus();
    // Typing makes Pilih the default button, so Enter in the search box presses it; with no rows
    // that press must change nothing.
    QTest::keyClicks(list.searchBox, "1");
    EXPECT_TRUE(list.bt_pilih->isDefault());
    QTest::keyClick(list.searchBox, Qt::Key_Return);
    QTest::mouseDClick(list.archivesGrid->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(Tfr_template::TagOf(&list), 0);
    Click(list.bt_close);
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(Tfr_template::TagOf(&list), 0);
    EXPECT_TRUE(prompter.messages().isEmpty());

    // Registered first because Choose returns only after the dialog has ended; Pilih leaves it
    // open, and Close gives the empty result.
    OnNextWindow<Tfr_DaftarBackupZOTRA>([](Tfr_DaftarBackupZOTRA* l) {
        Click(l->bt_pilih);
        Click(l->bt_close);
    });
    EXPECT_FALSE(Tfr_DaftarBackupZOTRA::Choose(nullptr).has_value());
}

// Listed by the code as text (day first), with the grid's titles; the first day stays out of sight.
TEST_F(ArchiveListTest, ListedByCodeText) {
    addArchives({"01092025", "08082025", "11122026", "04122026"});
    ScriptedPrompter prompter;
    Tfr_DaftarBackupZOTRA list;
    list.show();
    // Text order, not date order: 01092025 (1 September 2025) comes before 08082025 (8 August
    // 2025) because "01" sorts below "08".
    EXPECT_EQ(codes(list), (QStringList{"01092025", "04122026", "08082025", "11122026"}));
    QAbstractItemModel* shown = list.archivesGrid->model();
    QStringList titles;
    for (int c = 0; c < 5; ++c)
        titles << shown->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Kode Arsip", "Tanggal  Laporan", "Create by", "Last Created", "Last Update"}));
    EXPECT_TRUE(list.archivesGrid->isColumnHidden(5));
    EXPECT_EQ(list.archivesGrid->columnWidth(0), 138);
    // Row 0 is 01092025, so 11/12/2026 can come only from the stored tgl_laporan, not from the
    // code.
    EXPECT_EQ(shown->index(0, 1).data().toString(), "11/12/2026");
    EXPECT_EQ(shown->index(0, 3).data().toString(), "16/12/2026 10:11:12");
    EXPECT_TRUE(list.bt_search->isDefault());
}

// The search narrows to codes that contain the text; "%" and "_" stand for themselves; typing on the grid
// goes to the search box.
TEST_F(ArchiveListTest, SearchAndTypingOnTheGrid) {
    addArchives({"01092025", "08082025", "11122026", "04122026", "X%2025", "X_2025", "XY2025"});
    ScriptedPrompter prompter;
    Tfr_DaftarBackupZOTRA list;
    list.show();
    activate(&list);
    // Unescaped, "%" and "_" would each match all seven codes as LIKE wildcards. The empty text
    // must bring back the full list, where "%" sorts before "Y" and "Y" before "_".
    const QList<QPair<QString, QStringList>> searches{
        {"2026", {"04122026", "11122026"}},
        {"%", {"X%2025"}},
        {"_", {"X_2025"}},
        {"", {"01092025", "04122026", "08082025", "11122026", "X%2025", "XY2025", "X_2025"}}};
    for (const auto& [text, expected] : searches) {
        list.searchBox->setFocus();
        list.searchBox->selectAll();
        QTest::keyClick(list.searchBox, Qt::Key_Backspace);
        QTest::keyClicks(list.searchBox, text);
        EXPECT_EQ(codes(list), expected) << text.toStdString();
    }

    list.archivesGrid->setFocus();
    // The last search left the box empty, so these two keys make up its whole text. The cursor has
    // to end behind each new character, or the next one would land in front of it.
    QTest::keyClicks(list.archivesGrid, "08");
    EXPECT_EQ(list.searchBox->text(), "08");
    EXPECT_TRUE(list.searchBox->hasFocus());
    EXPECT_EQ(list.searchBox->cursorPosition(), 2);
    EXPECT_EQ(codes(list), QStringList{"08082025"});
    list.archivesGrid->setFocus();
    QTest::keyClicks(list.archivesGrid, "%.");
    EXPECT_EQ(list.searchBox->text(), "08") << "only blanks, digits and letters are typed from the grid";
    QTest::keyClick(list.archivesGrid, Qt::Key_Backspace);
    EXPECT_EQ(list.searchBox->text(), "0");
    EXPECT_TRUE(list.bt_pilih->isDefault());
    // "!" is the escape character and so is doubled itself; "%" becomes "!%", "_" becomes "!_",
    // and a bare "%" at each end makes it a contains match.
    EXPECT_EQ(ArchiveListQuery::ContainsPattern("a!%_b"), "%a!!!%!_b%");
}

// Arrows move the highlight (and make Pilih the default button) without leaving the search box; Enter then
// returns the highlighted archive. Ctrl+Delete deletes nothing.
TEST_F(ArchiveListTest, ArrowsThenEnterReturnTheHighlightedArchive) {
    addArchives({"01092025", "04122026", "08082025", "11122026"});
    // A period of its own, so the dates checked at the end can come only from the picked row.
    exec("UPDATE kivu_backup_log SET tgl_awal = '2025-08-02', tgl_laporan = '2025-08-08' WHERE kode_arsip = "
         "'08082025'");
    ScriptedPrompter prompter;
    OnNextWindow<Tfr_DaftarBackupZOTRA>([](Tfr_DaftarBackupZOTRA* l) {
        activate(l);
        l->searchBox->setFocus();
        // The highlight starts on row 0: three Downs reach row 3 (11122026) and one Up goes back
        // to row 2 (08082025).
        QTest::keyClick(l->searchBox, Qt::Key_Down);
        QTest::keyClick(l->searchBox, Qt::Key_Down);
        QTest::keyClick(l->searchBox, Qt::Key_Down);
        QTest::keyClick(l->searchBox, Qt::Key_Up);
        EXPECT_TRUE(l->bt_pilih->isDefault());
        EXPECT_TRUE(l->searchBox->hasFocus());
        QTest::keyClick(l->archivesGrid, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(codes(*l).size(), 4);
        l->searchBox->setFocus();
        QTest::keyClick(l->searchBox, Qt::Key_Return);
        if (l->isVisible())
            l->reject();
    });
    const std::optional<ArchiveChoice> chosen = Tfr_DaftarBackupZOTRA::Choose(nullptr);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->kodeArsip, "08082025");
    EXPECT_EQ(chosen->periodStart, QDate(2025, 8, 2));
    EXPECT_EQ(chosen->periodEnd, QDate(2025, 8, 8));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_backup_log"), "4");
}

// Every activation reads the list again; the highlighted archive stays highlighted, wherever it moved.
TEST_F(ArchiveListTest, SelectionSurvivesReactivation) {
    addArchives({"01092025", "04122026", "08082025"});
    ScriptedPrompter prompter;
    Tfr_DaftarBackupZOTRA list;
    QWidget other;
    list.show();
    other.show();
    activate(&list);
    list.searchBox->setFocus();
    QTest::keyClick(list.searchBox, Qt::Key_Down);
    ASSERT_EQ(list.Current().kodeArsip, "04122026");
    activate(&other);
    // 00012026 sorts first and pushes 04122026 from row 1 to row 2; keeping the row number instead
    // of the code would highlight 01092025.
    addArchives({"00012026"});
    activate(&list);
    EXPECT_EQ(codes(list), (QStringList{"00012026", "01092025", "04122026", "08082025"}));
    EXPECT_EQ(list.Current().kodeArsip, "04122026");
    EXPECT_EQ(list.archivesGrid->currentIndex().row(), 2);
}

// A list that cannot be read is told once, not at every activation.
TEST_F(ArchiveListTest, UnreadableListToldOnce) {
    ScriptedPrompter prompter;
    exec("RENAME TABLE kivu_backup_log TO kivu_backup_log_x");
    // The optional lets reset() give the table its name back at a chosen point; leaving the test
    // early does it too.
    std::optional<ScopedRepair> repair1(std::in_place,
                                        QStringList{"RENAME TABLE kivu_backup_log_x TO kivu_backup_log"});
    {
        Tfr_DaftarBackupZOTRA list;
        QWidget other;
        list.show();
        other.show();
        activate(&list);
        activate(&other);
        activate(&list);
        Click(list.bt_pilih);
        EXPECT_TRUE(list.isVisible());
    }
    repair1.reset();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].kind, 0);
    EXPECT_TRUE(prompter.messages()[0].text.contains("kivu_backup_log"));
}

// The grid fills its window: the last column takes the room left, no empty strip at the right.
TEST_F(ArchiveListTest, GridFillsTheWindowWidth) {
    addArchives({"11122026"});
    ScriptedPrompter prompter;
    Tfr_DaftarBackupZOTRA list;
    list.show();
    activate(&list);
    QHeaderView* header = list.archivesGrid->horizontalHeader();
    // Column 5 is hidden, so column 4 is the last visible one and has to stretch until the
    // sections add up to the viewport's width.
    EXPECT_EQ(header->length(), list.archivesGrid->viewport()->width());
    EXPECT_GE(list.archivesGrid->columnWidth(4), 175) << "Last Update keeps at least its width";
}
