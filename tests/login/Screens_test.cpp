/*
 * Takes pictures of the login, program setting and connection editor windows, once with the skin
 * and once without, and checks nothing about them. It works on a copy of the INI file with two
 * added branch profiles, so the pictures show a filled list and the suite's own file stays as it
 * was. The skin and the paths are global and are set back at the end.
 */
#include "LoginFixture.h"
#include "ProfileFixtures.h"

#include "login/Tfr_LoginBPR.h"
#include "login/Tfr_ProgramSetting.h"
#include "login/Tfr_SettingKoneksi.h"
#include "ui/Skins.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Pictures of the settings windows for a person to look at: runs only when KIVU_LOGIN_SHOTS names a folder
// (under a real display, e.g. Xvfb).
class LoginScreens : public LoginSuite {};

void shoot(QWidget* w, const QString& name) {
    // Gives the window time to be laid out and painted before it is grabbed.
    QTest::qWait(300);
    QApplication::processEvents();
    w->grab().save(QDir(qEnvironmentVariable("KIVU_LOGIN_SHOTS")).filePath(name));
}

TEST_F(LoginScreens, SettingWindows) {
    if (qEnvironmentVariableIsEmpty("KIVU_LOGIN_SHOTS"))
        GTEST_SKIP() << "set KIVU_LOGIN_SHOTS to a folder to take the pictures";
    using namespace profile_fixture;
    const QString ini = IniFilePath;
    QTemporaryDir dir;
    const QString file = dir.filePath("kivu.ini");
    QFile::copy(ini, file);
    SetProgramPaths(ProgramFolder, file);
    // The changes are saved before the loop, because the windows read the file and not this
    // object.
    IniFile f(file);
    f.Write("KONEKSI_02", "Name", "CABANG SLEMAN");
    f.Write("KONEKSI_02", "Host", "10.20.1.5");
    f.Write("KONEKSI_02", "DatabaseName", "kivu_sleman");
    f.Write("KONEKSI_02", "DatabaseCore", "xqt_sleman");
    f.Write("KONEKSI_02", "Id", "CB01");
    f.Write("KONEKSI_02", "HostVPN", "172.16.2.5");
    f.Write("KONEKSI_03", "Name", "CABANG BANTUL");
    f.Save();

    for (const bool skin : {true, false}) {
        IniWriteString(file, "Configuration", "SkinAktif", skin ? "1" : "0"); // the login applies it
        const QString suffix = skin ? "" : "-noskin";
        ScriptedPrompter prompter;
        Tfr_LoginBPR login;
        login.show();
        QApplication::setActiveWindow(&login);
        QTest::keyClick(login.log_password, Qt::Key_F6, Qt::ControlModifier);
        shoot(&login, "login-setting-button" + suffix + ".png");

        Tfr_ProgramSetting settings;
        settings.show();
        // Picks the second entry, so the fields show the branch profile written above.
        settings.cb_backup_db->setCurrentIndex(1);
        shoot(&settings, "program-setting" + suffix + ".png");

        Tfr_SettingKoneksi editor;
        // Slot 4 is the next one after the profiles in slots 2 and 3, as for a new connection.
        editor.EditedProfileSection = "KONEKSI_04";
        ProfileInput p;
        p.name = "new connection";
        p.host = "localhost";
        p.port = "3306";
        p.databaseName = "zotra";
        p.id = "HO";
        editor.Fill(p);
        editor.db_username->setText("kivu");
        editor.db_password->setText("rahasia");
        editor.show();
        shoot(&editor, "setting-koneksi" + suffix + ".png");
    }
    // The last pass ran without the skin, and later tests in the same process would otherwise
    // inherit that.
    ApplySkin(DefaultSkinName(), true);
    SetProgramPaths(ProgramFolder, ini);
}

} // namespace
