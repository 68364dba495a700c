/*
 * Drives the real login window with simulated keys and clicks to test how connection settings are
 * edited and what happens when the INI file cannot be written. A scripted prompter collects the
 * messages, and callbacks on the windows stand in for the editor, date and console steps.
 */
#include "LoginFixture.h"
#include "support/UnwritableFolder.h"

#include "core/Ini.h"
#include "login/Tfr_LoginBPR.h"
#include "login/Tfr_ProgramSetting.h"
#include "login/Tfr_SettingKoneksi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace kivu;

class LoginSettingsTest : public LoginSuite {};

TEST_F(LoginSettingsTest, CtrlF6ShowsTheSettingButtonWhoseWindowChangesTheLoginList) {
    ScriptedPrompter prompter;
    Tfr_LoginBPR login;
    login.show();
    QApplication::setActiveWindow(&login);
    ASSERT_EQ(login.cb_db->count(), 1);
    EXPECT_FALSE(login.bt_config->isVisible());
    QTest::keyClick(login.log_password, Qt::Key_F6, Qt::ControlModifier);
    ASSERT_TRUE(login.bt_config->isVisible());

    bool sawSettings = false;
    // The click on bt_config further down blocks in the modal window's own event loop, so the code
    // that operates that window is queued beforehand and runs inside that loop.
    QTimer::singleShot(0, [&] {
        auto* settings = qobject_cast<Tfr_ProgramSetting*>(QApplication::activeModalWidget());
        if (!settings)
            return;
        sawSettings = settings->objectName() == "fr_ProgramSetting";
        // Replaces the way the editor is opened: fills in a second profile, switches the
        // connection test off and saves.
        settings->openEditor = [](Tfr_SettingKoneksi& e) {
            e.show();
            e.con_name->selectAll();
            QTest::keyClicks(e.con_name, "cabang");
            e.db_name_core->setText("inti");
            e.chk_test_koneksi->setChecked(false);
            Click(e.bt_save);
        };
        Click(settings->bt_new);
        Click(settings->bt_cancel); // profiles are written already
    });
    Click(login.bt_config);
    EXPECT_TRUE(sawSettings);
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.last().toStdString();
    ASSERT_EQ(login.cb_db->count(), 2);
    EXPECT_EQ(login.cb_db->itemText(1), "CABANG");
    // The list was reloaded with the new profile, but the selection stays on the first.
    EXPECT_EQ(login.cb_db->currentIndex(), 0);
    EXPECT_EQ(login.SelectedProfileSlot(), 0);
    // The INI file outlives the test; a leftover second profile would break the count of 1
    // expected at the start.
    IniEraseSection(IniFilePath, "KONEKSI_02");
}

// A full or read-only INI folder: the start, the attempt and the end each say so; the file stays as it was
// and the login itself goes on.
TEST_F(LoginSettingsTest, UnwritableIniFolderIsToldAndTheOldFileStays) {
    const QByteArray old = FileBytes(IniFilePath) + "\n[SID]\nx=1\n"; // the start wants to erase [SID]
    ForEachUnwritableFolder({{"kivu.ini", old}}, [&](UnwritableFolder& unwritable, const std::string& how) {
        // Called again for each kind of unwritable folder, because the login of the previous round
        // has left its traces in the database.
        SetUp();
        ScriptedPrompter prompter;
        QStringList consoles;
        {
            Tfr_LoginBPR login;
            login.chooseWorkingDate = [] {
                return true;
            };
            login.openConsole = [&](const QString& caption) {
                consoles << caption;
            };
            // The start alone has already warned once, before the window is shown.
            ASSERT_EQ(prompter.messages().size(), 1) << how;
            login.show();
            login.log_user->setText(kClerk);
            login.log_password->setText(kPassword);
            Click(login.bt_ok);
        }
        EXPECT_EQ(consoles.size(), 1) << how;
        const QString warning = "Setting tidak dapat disimpan ke berkas " + unwritable.file("kivu.ini") + " !\r\n";
        // The block above has closed the window by now, which adds the third message.
        ASSERT_EQ(prompter.messages().size(), 3) << how << " " << prompter.texts().join(" | ").toStdString();
        for (const ScriptedPrompter::Message& m : prompter.messages()) {
            EXPECT_EQ(m.kind, 2) << how;
            EXPECT_TRUE(m.text.startsWith(warning)) << m.text.toStdString();
        }
        // Byte for byte the old content, with the [SID] section still in it.
        EXPECT_EQ(unwritable.content("kivu.ini"), old) << how;
        // No temporary or backup file may be left beside it either.
        EXPECT_EQ(unwritable.names(), QStringList{"kivu.ini"}) << how;
    });
}
