/*
 * Drives the Tfr_ProgramSetting window through its buttons and fields, then checks what it leaves
 * in the INI file, in update.ini, in the profile list and in the session colours. A test first
 * points the program at files of its own, then builds a ScriptedPrompter and the window, and
 * queues an answer before the click that asks for it. The paths are global and the window loads
 * its fields while it is constructed, so they have to be set before that. Profile tests replace
 * openEditor to fill and save the editor from code; one test leaves it alone and meets the real
 * modal editor.
 */
#include "LoginFixture.h"
#include "ProfileFixtures.h"
#include "support/UnwritableFolder.h"

#include "core/Machine.h"
#include "login/Tfr_ProgramSetting.h"
#include "login/Tfr_SettingKoneksi.h"
#include "ui/ColourSelect.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace kivu;

using namespace profile_fixture;

namespace {

enum class Action { New, Edit, Delete };

// The editor as a clerk uses it: shown and active, a name typed, the test switched off, Save clicked.
std::function<void(Tfr_SettingKoneksi&)> typeAndSave(const QString& name, const QString& core, QStringList* shown) {
    // The name and core texts are captured by value, so the returned function can outlive this
    // call. The shown pointer is copied too, but the list it points to must still exist when the
    // editor opens.
    return [=](Tfr_SettingKoneksi& e) {
        e.show();
        QApplication::setActiveWindow(&e);
        // Recorded before anything is typed, so the list holds what the window loaded into the
        // editor, with the section name last.
        if (shown)
            *shown = QStringList{e.con_name->text(),     e.db_host->text(),     e.db_port->text(),
                                 e.db_username->text(),  e.db_password->text(), e.db_name_zotra->text(),
                                 e.db_name_core->text(), e.db_host_id->text(),  e.db_ip_vpn->text(),
                                 e.EditedProfileSection};
        // An empty name leaves the loaded one in place, which is how the edit case keeps "C".
        // Otherwise selectAll makes the typed text replace the old one instead of being added to
        // it.
        if (!name.isEmpty()) {
            e.con_name->selectAll();
            QTest::keyClicks(e.con_name, name);
        }
        if (!core.isEmpty()) {
            e.db_name_core->selectAll();
            QTest::keyClicks(e.db_name_core, core);
        }
        // The box starts checked, so one click clears it and Save tries no connection to the
        // made-up hosts. A second click would turn the test back on.
        Click(e.chk_test_koneksi);
        Click(e.bt_save);
    };
}

// Gives the texts from top to bottom. Slot numbers are the item data and don't show here, so a
// list with a gap looks like one without.
QStringList entries(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

} // namespace

// Gives each test a temporary folder and a counter that starts at zero, and remembers the suite's
// INI path so that it can be put back.
class ProgramSettingTest : public LoginSuite {
protected:
    void SetUp() override {
        LoginSuite::SetUp();
        ini_ = IniFilePath;
    }
    // The INI path outlives the test, so it is put back here, before dir_ is destroyed and deletes
    // the case files.
    void TearDown() override { SetProgramPaths(ProgramFolder, ini_); }
    // Points the program at a fresh INI file holding `text`.
    QString useIni(const QString& text) {
        // The counter gives case1.ini, case2.ini and so on, so a case in a loop doesn't find what
        // the case before it wrote.
        const QString file = dir_.filePath(QString("case%1.ini").arg(++cases_));
        WriteText(file, text);
        SetProgramPaths(ProgramFolder, file);
        return file;
    }
    QTemporaryDir dir_;
    QString ini_;
    int cases_ = 0;
};

TEST_F(ProgramSettingTest, ProfileActionsOnIniFixtures) {
    const QString config = "[Configuration]\nMaxKoneksi=5\n\n";
    // Two profiles more than MaxKoneksi allows in the list. Deleting slot 2 must still move slots
    // 6 and 7 down, although the list ends at slot 5.
    QString seven = config;
    for (int n = 1; n <= 7; ++n)
        seven += P(n, n, "P" + QString::number(n));
    // Has no Configuration section, so the list limit of 5 comes from the default. A new profile
    // goes to slot 7 and is saved but not listed, and the expected message says so.
    QString six;
    for (int n = 1; n <= 6; ++n)
        six += P(n, n, "P" + QString::number(n));
    // What Save writes for a new profile: the editor's preset values, the typed "baru" in capitals
    // and the typed "inti". UserName is written blank and there is no Password key. Cases that
    // land in another slot replace the section name.
    const QString newSlot4 = "[KONEKSI_04]\nName=BARU\nHost=localhost\nPort=3306\nUserName=\nDatabaseName=zotra\n"
                             "DatabaseCore=inti\nId=HO\nHostVPN=\nOnline=N\n";

    // One run of a button: the INI text before, the entry chosen, and the file, messages, list and
    // editor contents expected afterwards. An empty shown also states that no editor was opened.
    struct Case {
        const char* name;
        QString before;
        // This is the slot number, not the position in the list: with slots 1 and 3 filled, slot 3
        // is at index 1.
        int select; // slot of the entry chosen first
        Action action;
        QString after;
        QStringList messages;
        QStringList listAfter;
        QStringList shown = {}; // what the editor showed, when opened
    };
    // Delete moves the values of the following profiles into the slots before them. With A, B, C
    // in slots 1 to 3, deleting 2 puts C into slot 2, while the extra User=budi line stays with
    // the slot. A gap before the deleted slot is kept: 1, 3, 4 without 3 becomes 1, 3. New takes
    // the slot after the highest used one, so 1 and 3 give 4, not the free 2, and with slot 25
    // used it refuses before any editor opens.
    const Case cases[] = {
        {"delete the middle of three",
         P(1, 1, "A") + P(2, 2, "B", "User=budi") + P(3, 3, "C"),
         2,
         Action::Delete,
         P(1, 1, "A") + P(2, 3, "C", "User=budi"),
         {"Yakin menghapus koneksi B ?"},
         {"A", "C"}},
        {"delete across a gap",
         P(1, 1, "A") + P(3, 3, "C") + P(4, 4, "D"),
         3,
         Action::Delete,
         P(1, 1, "A") + P(3, 4, "D"),
         {"Yakin menghapus koneksi C ?"},
         {"A", "D"}},
        {"delete with seven profiles and MaxKoneksi 5",
         seven,
         2,
         Action::Delete,
         config + P(1, 1, "P1") + P(2, 3, "P3") + P(3, 4, "P4") + P(4, 5, "P5") + P(5, 6, "P6") + P(6, 7, "P7"),
         {"Yakin menghapus koneksi P2 ?"},
         {"P1", "P3", "P4", "P5", "P6"}},
        {"delete the empty first slot",
         P(2, 2, "B") + P(3, 3, "C"),
         1,
         Action::Delete,
         P(1, 2, "B") + P(2, 3, "C"),
         {"Yakin menghapus koneksi KONEKSI_01 Empty ?"},
         {"B", "C"}},
        {"new across a gap",
         P(1, 1, "A") + P(3, 3, "C"),
         1,
         Action::New,
         P(1, 1, "A") + P(3, 3, "C") + newSlot4,
         {},
         {"A", "C", "BARU"},
         {"NEW CONNECTION", "localhost", "3306", "", "", "zotra", "", "HO", "", "KONEKSI_04"}},
        {"new with six profiles",
         six,
         1,
         Action::New,
         six + QString(newSlot4).replace("KONEKSI_04", "KONEKSI_07"),
         {"Profil disimpan pada KONEKSI_07.\r\nDaftar ini memuat slot 01 s/d 05 (MaxKoneksi); daftar koneksi pada "
          "Login memuatnya."},
         {"P1", "P2", "P3", "P4", "P5"},
         {"NEW CONNECTION", "localhost", "3306", "", "", "zotra", "", "HO", "", "KONEKSI_07"}},
        {"new without any profile",
         config,
         1,
         Action::New,
         config + QString(newSlot4).replace("KONEKSI_04", "KONEKSI_01"),
         {},
         {"BARU"},
         {"NEW CONNECTION", "localhost", "3306", "", "", "zotra", "", "HO", "", "KONEKSI_01"}},
        {"new when slot 25 is taken",
         P(1, 1, "A") + P(25, 25, "Z"),
         1,
         Action::New,
         P(1, 1, "A") + P(25, 25, "Z"),
         {"Profil koneksi baru tidak dapat dibuat: slot terakhir KONEKSI_25 sudah terpakai.\r\nHapus dahulu profil "
          "yang tidak dipakai...!"},
         {"A"}},
        {"edit across a gap with blank account fields",
         P(1, 1, "A") + P(3, 3, "C"),
         3,
         Action::Edit,
         P(1, 1, "A") + P(3, 3, "C").replace("DatabaseCore=inti3", "DatabaseCore=inti"),
         {},
         {"A", "C"},
         {"C", "10.0.0.3", "3303", "", "", "kivu3", "inti3", "C3", "172.16.0.3", "KONEKSI_03"}},
    };
    for (const Case& c : cases) {
        const QString file = useIni(c.before);
        const QByteArray before = FileBytes(file);
        ScriptedPrompter prompter;
        Tfr_ProgramSetting w;
        int editors = 0;
        QStringList shown;
        // Stands in for the modal editor, so the click on New or Edit returns once the typing is
        // done. Only New types a name; both type "inti" as the core database.
        w.openEditor = [&](Tfr_SettingKoneksi& e) {
            ++editors;
            typeAndSave(c.action == Action::New ? "baru" : "", "inti", &shown)(e);
        };
        w.show();
        // The lookup goes by slot number. The assertion after it stops the whole test if the slot
        // isn't selected, since the click would then act on another profile.
        w.cb_backup_db->setCurrentIndex(w.cb_backup_db->findData(c.select));
        ASSERT_EQ(w.SelectedSlot(), c.select) << c.name;
        switch (c.action) {
        case Action::New:
            Click(w.bt_new);
            break;
        case Action::Edit:
            Click(w.bt_edit);
            break;
        case Action::Delete:
            // The answer must be waiting before the click, because the question is asked while the
            // click is being handled.
            prompter.answerYes();
            Click(w.bt_delete);
            break;
        }
        EXPECT_EQ(Render(SectionsOf(file)), Render(SectionsOfText(c.after))) << c.name;
        EXPECT_EQ(prompter.texts().join("|"), c.messages.join("|")) << c.name;
        EXPECT_EQ(entries(w.cb_backup_db).join("|"), c.listAfter.join("|")) << c.name;
        EXPECT_EQ(shown.join("|"), c.shown.join("|")) << c.name;
        if (c.action == Action::Edit) {
            // The enciphered account and password stay byte for byte.
            for (const char* key : {"UserName=", "Password="}) {
                // The search starts at the header of slot 3, otherwise it would find the account
                // lines of slot 1. The newline added in the check below keeps a longer value with
                // the same beginning from matching.
                const int at = before.indexOf("[KONEKSI_03]");
                const QByteArray line = before.mid(before.indexOf(key, at)).split('\n').first();
                EXPECT_TRUE(FileBytes(file).contains(line + "\n")) << c.name << " " << line.toStdString();
            }
        }
    }
}

TEST_F(ProgramSettingTest, AfterNewAndEditTheEntryOfItsSlotIsSelectedAndShown) {
    useIni(P(1, 1, "A") + P(3, 3, "C"));
    ScriptedPrompter prompter;
    Tfr_ProgramSetting w;
    w.show();
    EXPECT_EQ(w.con_host->text(), "10.0.0.1");
    w.openEditor = typeAndSave("baru", "inti", nullptr);
    Click(w.bt_new);
    EXPECT_EQ(w.SelectedSlot(), 4);
    EXPECT_EQ(w.cb_backup_db->currentText(), "BARU");
    EXPECT_EQ(w.con_host->text(), "localhost");
    EXPECT_EQ(w.con_db->text(), "zotra");
    EXPECT_EQ(w.con_host_id->text(), "HO");
    // Accepted with blank account: a blank UserName, no Password key at all.
    EXPECT_EQ(IniReadString(IniFilePath, "KONEKSI_04", "UserName", "<blank>"), "<blank>");
    // HasKey is needed to tell a missing key from a blank one. IniReadString can't: it gave the
    // default "<blank>" for UserName, which a new profile stores as an empty value.
    EXPECT_FALSE(IniFile(IniFilePath).HasKey("KONEKSI_04", "Password"));

    // A typed account is stored enciphered.
    w.cb_backup_db->setCurrentIndex(1);
    // The list now holds slots 1, 3 and 4, so index 1 is slot 3. The account fields open blank,
    // which is why typing without selectAll gives the whole value.
    w.openEditor = [](Tfr_SettingKoneksi& e) {
        e.show();
        QTest::keyClicks(e.db_username, "kivu");
        QTest::keyClicks(e.db_password, "Rahasia!");
        Click(e.chk_test_koneksi);
        Click(e.bt_save);
    };
    Click(w.bt_edit);
    EXPECT_EQ(w.SelectedSlot(), 3);
    EXPECT_EQ(DecryptText(IniReadString(IniFilePath, "KONEKSI_03", "UserName", "")), "kivu");
    EXPECT_EQ(DecryptText(IniReadString(IniFilePath, "KONEKSI_03", "Password", "")), "Rahasia!");

    // A cancelled editor writes nothing.
    const QByteArray before = FileBytes(IniFilePath);
    w.openEditor = [](Tfr_SettingKoneksi& e) {
        e.show();
        Click(e.bt_cancel);
    };
    Click(w.bt_edit);
    // Refuses the delete question, so the comparison below covers both a cancelled edit and a
    // refused delete.
    prompter.answerNo();
    Click(w.bt_delete);
    EXPECT_EQ(FileBytes(IniFilePath), before);
}

TEST_F(ProgramSettingTest, NewThroughTheModalEditor) {
    useIni(P(1, 1, "A"));
    ScriptedPrompter prompter;
    Tfr_ProgramSetting w;
    w.show();
    bool sawEditor = false;
    // Has to be queued before the click: the modal editor holds the click until it closes, so this
    // code can only run from the editor's own event loop. Saving closes the editor and lets the
    // click return.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* e = qobject_cast<Tfr_SettingKoneksi*>(top); e && e->isVisible()) {
                sawEditor = true;
                EXPECT_TRUE(e->isModal());
                typeAndSave("modal", "inti", nullptr)(*e);
            }
        }
    });
    Click(w.bt_new);
    // The checks inside the timer count for nothing if no editor was found, so this proves that
    // they ran.
    EXPECT_TRUE(sawEditor);
    EXPECT_EQ(IniReadString(IniFilePath, "KONEKSI_02", "Name", ""), "MODAL");
}

TEST_F(ProgramSettingTest, ColoursAndUpdateFileAreWrittenOnSaveAndAppliedAtOnce) {
    // A colour value is red + 256 * green + 65536 * blue. Pure blue is 255 * 65536 = 16711680,
    // pure red is 255, and 166 + 202 * 256 + 240 * 65536 = 15780518.
    EXPECT_EQ(ColourOfValue(16711680), QColor(0, 0, 255)) << "pure blue";
    EXPECT_EQ(ValueOfColour(QColor(255, 0, 0)), 255);
    EXPECT_EQ(ValueOfColour(QColor(166, 202, 240)), 15780518);

    const QString file = useIni("[Configuration]\nColorGridOddBg=12345\nColorGridRow=3\nWebHost=update.bpr.id\n");
    // Comes after useIni so that the colours are read from this test's file.
    ReadGridColours();
    // The program folder is shared with other tests. Without this, an update.ini left there could
    // pass for the one that Save has to write.
    QFile::remove(ProgramFolder + "update.ini");
    ScriptedPrompter prompter;
    Tfr_ProgramSetting w;
    EXPECT_EQ(w.windowTitle(), "Program Setting");
    EXPECT_EQ(w.ColorGridOddBg->Value(), 12345);
    EXPECT_EQ(w.ColorGridSelectedBg->Value(), 16711680);
    EXPECT_EQ(w.ColorGridSelectedBg->Colour(), QColor(Qt::blue));
    EXPECT_EQ(w.ColorGridMinFront->Value(), 32768);
    EXPECT_EQ(w.ColorGridRow->text(), "3");
    EXPECT_EQ(w.nm_versi->text(), AppVersion());
    EXPECT_TRUE(w.nm_versi->isReadOnly());
    EXPECT_EQ(w.nm_domain->text(), "update.bpr.id");
    EXPECT_EQ(w.nm_file_setup->text(), "KestrandiSetup.zip");
    EXPECT_EQ(w.nm_ip_sms->text(), "");

    w.show();
    prompter.colourAnswer(255); // red
    Click(w.ColorGridOddFront);
    prompter.colourAnswer(16711680); // pure blue
    Click(w.ColorGridOddBg);
    prompter.colourCancel();
    Click(w.ColorGridMaxFront);
    EXPECT_EQ(prompter.colourCaptions(), QStringList({"Kombinasi Warna Huruf", "Warna Latar", "Warna Item Max Stock"}));
    // Each dialog starts from the current value of its box: the default 0, the stored 12345 and
    // the default 255. The last one is cancelled, so 255 is also what Save writes for
    // ColorGridMaxFront.
    EXPECT_EQ(prompter.colourInitials(), QList<int>({0, 12345, 255}));
    EXPECT_EQ(w.ColorGridOddBg->Colour(), QColor(0, 0, 255));
    w.ColorGridRow->selectAll();
    QTest::keyClicks(w.ColorGridRow, "4");
    w.nm_ip_sms->setText("10.1.1.1");
    Click(w.bt_ok);

    EXPECT_FALSE(w.isVisible());
    // Tag 2 marks a window closed by a successful save; the cancel and failure tests check that it
    // is not set.
    EXPECT_EQ(Tfr_template::TagOf(&w), 2);
    const IniFile ini(file);
    EXPECT_EQ(ini.Read("Configuration", "ColorGridOddFront", ""), "255");
    EXPECT_EQ(ini.Read("Configuration", "ColorGridOddBg", ""), "16711680");
    // Save writes values the file didn't have as well: this colour and FileSetup were missing and
    // are stored with their defaults.
    EXPECT_EQ(ini.Read("Configuration", "ColorGridSelectedFront", ""), "16777215");
    EXPECT_EQ(ini.Read("Configuration", "ColorGridSelectedBg", ""), "16711680");
    EXPECT_EQ(ini.Read("Configuration", "ColorGridMinFront", ""), "32768");
    EXPECT_EQ(ini.Read("Configuration", "ColorGridMaxFront", ""), "255");
    EXPECT_EQ(ini.Read("Configuration", "ColorGridRow", ""), "4");
    EXPECT_EQ(ini.Read("Configuration", "WebHost", ""), "update.bpr.id");
    EXPECT_EQ(ini.Read("Configuration", "FileSetup", ""), "KestrandiSetup.zip");
    EXPECT_EQ(ini.Read("Configuration", "ServerPusat", ""), "10.1.1.1");
    EXPECT_EQ(SessionGridColours.oddBg, "16711680") << "applied at once";
    EXPECT_EQ(SessionGridColours.row, "4");
    EXPECT_EQ(Render(SectionsOf(ProgramFolder + "update.ini")),
              "[VANTBPR] 1=KestrandiSetup.zip JumlahFiles=1 Version=" + AppVersion() + "\n");
    QFile::remove(ProgramFolder + "update.ini");
}

TEST_F(ProgramSettingTest, StoredColourThatIsNoNumberTakesItsDefault) {
    useIni("[Configuration]\nColorGridOddFront=hitam\nColorGridOddBg=merah\nColorGridSelectedBg=-5\n"
           "ColorGridMaxFront=99999999\nColorGridMinFront=255\n");
    ReadGridColours();
    ScriptedPrompter prompter;
    Tfr_ProgramSetting w; // opens instead of stopping at the first bad value
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.last().toStdString();
    // Two values are words, -5 is below zero and 99999999 is above the largest colour, 16777215.
    // Each falls back to the default of its own field, so one bad entry doesn't affect the others.
    EXPECT_EQ(w.ColorGridOddFront->Value(), 0);
    EXPECT_EQ(w.ColorGridOddBg->Value(), 15780518);
    EXPECT_EQ(w.ColorGridSelectedBg->Value(), 16711680);
    EXPECT_EQ(w.ColorGridMaxFront->Value(), 255);
    EXPECT_EQ(w.ColorGridMinFront->Value(), 255) << "a good value stays";
}

TEST_F(ProgramSettingTest, CancelWritesNothing) {
    const QString file = useIni("[Configuration]\nColorGridRow=2\n\n" + P(1, 1, "A"));
    const QByteArray before = FileBytes(file);
    QFile::remove(ProgramFolder + "update.ini");
    ScriptedPrompter prompter;
    Tfr_ProgramSetting w;
    w.show();
    prompter.colourAnswer(255);
    Click(w.ColorGridSelectedBg);
    QTest::keyClicks(w.ColorGridRow, "5");
    QTest::keyClicks(w.nm_domain, "x.id");
    Click(w.bt_cancel);
    EXPECT_FALSE(w.isVisible());
    EXPECT_NE(Tfr_template::TagOf(&w), 2);
    EXPECT_EQ(FileBytes(file), before);
    EXPECT_FALSE(QFile::exists(ProgramFolder + "update.ini"));
    // Red was picked in the box, but the session keeps the default blue: a picked colour reaches
    // the grids through Save alone.
    EXPECT_EQ(SessionGridColours.selectedBg, "16711680");
}

TEST_F(ProgramSettingTest, RowFieldTakesDigitsOneLeadingMinusAndOneDecimalPoint) {
    useIni("");
    ScriptedPrompter prompter;
    Tfr_ProgramSetting w;
    w.show();
    QApplication::setActiveWindow(&w);
    struct Case {
        const char* typed;
        const char* result;
    };
    // The filter judges one key at a time and drops the refused ones, so the rest of the text
    // still arrives. In "1.5.2" the second point is dropped and the 2 is kept, giving "1.52"; in
    // "1-" the minus comes too late and is lost.
    const Case cases[] = {{"12", "12"},   {"1a2b", "12"},    {"-1", "-1"},     {"1-", "1"}, {"--1", "-1"},
                          {"1.5", "1.5"}, {"1.5.2", "1.52"}, {"-1.5", "-1.5"}, {" +x,", ""}};
    for (const Case& c : cases) {
        w.ColorGridRow->clear();
        w.ColorGridRow->setFocus();
        QTest::keyClicks(w.ColorGridRow, c.typed);
        EXPECT_EQ(w.ColorGridRow->text(), c.result) << c.typed;
    }
    // A "-" is refused anywhere but at the start; Backspace works.
    w.ColorGridRow->setText("15");
    // With the caret between 1 and 5 the minus is refused. At position 0 the same key is accepted
    // and gives "-15".
    w.ColorGridRow->setCursorPosition(1);
    QTest::keyClicks(w.ColorGridRow, "-");
    EXPECT_EQ(w.ColorGridRow->text(), "15");
    w.ColorGridRow->setCursorPosition(0);
    QTest::keyClicks(w.ColorGridRow, "-");
    EXPECT_EQ(w.ColorGridRow->text(), "-15");
    w.ColorGridRow->end(false);
    QTest::keyClick(w.ColorGridRow, Qt::Key_Backspace);
    EXPECT_EQ(w.ColorGridRow->text(), "-1");
    QTest::keyClick(w.ColorGridRow, Qt::Key_V, Qt::ControlModifier); // no pasting past the filter
    EXPECT_EQ(w.ColorGridRow->text(), "-1");
}

TEST_F(ProgramSettingTest, FullOrReadOnlyFolderWarnsAndKeepsTheOldFiles) {
    const QByteArray old = ("[Configuration]\nColorGridRow=2\nWebHost=lama.id\n\n" + P(1, 1, "A")).toLatin1();
    const QMap<QString, QByteArray> files{{"kivu.ini", old}, {"update.ini", "[VantBPR]\n1=lama.zip\n"}};
    // Runs the same checks for each kind of folder that refuses writing, and how names the kind in
    // a failure.
    ForEachUnwritableFolder(files, [&](UnwritableFolder& unwritable, const std::string& how) {
        ScriptedPrompter prompter;
        Tfr_ProgramSetting w;
        w.show();
        w.nm_domain->setText("baru.id");
        Click(w.bt_ok);
        // Ends this run of the lambda if the count is wrong, so the index below stays inside the
        // list.
        ASSERT_EQ(prompter.messages().size(), 1) << how;
        EXPECT_EQ(prompter.messages()[0].kind, 2) << how;
        EXPECT_TRUE(prompter.last().startsWith("Setting tidak dapat disimpan ke berkas " + unwritable.file("kivu.ini")))
            << prompter.last().toStdString();
        EXPECT_TRUE(w.isVisible()) << "the window stays open for another try or Cancel";
        EXPECT_NE(Tfr_template::TagOf(&w), 2);

        // Profile actions tell the same and change nothing either.
        w.openEditor = typeAndSave("baru", "inti", nullptr);
        Click(w.bt_new);
        prompter.answerYes();
        Click(w.bt_delete);
        // The four messages are the failed Save, the failed New, the delete question and the
        // failed Delete. Index 2 is the question, which is why only 1 and 3 are checked as
        // warnings.
        EXPECT_EQ(prompter.messages().size(), 4) << how;
        EXPECT_EQ(prompter.messages()[1].kind, 2);
        EXPECT_EQ(prompter.messages()[3].kind, 2);
        EXPECT_EQ(unwritable.content("kivu.ini"), old) << how;
        EXPECT_EQ(unwritable.content("update.ini"), "[VantBPR]\n1=lama.zip\n") << how;
        // Also shows that no temporary file is left behind by the failed attempts.
        EXPECT_EQ(unwritable.names(), QStringList({"kivu.ini", "update.ini"})) << how;
        EXPECT_EQ(entries(w.cb_backup_db), QStringList{"A"});
    });
}

TEST_F(ProgramSettingTest, UpdateFileThatCannotBeWrittenPutsTheIniFileBack) {
    // The INI file is writable, the program folder (update.ini) is not.
    const QString file = useIni("[Configuration]\nWebHost=lama.id\n");
    const QByteArray before = FileBytes(file);
    UnwritableFolder unwritable(UnwritableFolder::ReadOnly, {});
    ASSERT_TRUE(unwritable.ok());
    // Separates the two targets: the INI file stays in the writable case folder while update.ini
    // would go to the read-only one. Only the second write can fail, which is what makes restoring
    // the first necessary.
    SetProgramPaths(unwritable.path(), file);
    ScriptedPrompter prompter;
    Tfr_ProgramSetting w;
    w.show();
    w.nm_domain->setText("baru.id");
    Click(w.bt_ok);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.last().startsWith("Setting tidak dapat disimpan ke berkas " + unwritable.file("update.ini")))
        << prompter.last().toStdString();
    EXPECT_EQ(FileBytes(file), before);
    EXPECT_NE(Tfr_template::TagOf(&w), 2);
}
