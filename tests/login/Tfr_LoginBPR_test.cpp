/*
 * Drives the login window from typed name and password to the opened console and checks messages,
 * log lines, INI settings and database rows on the way. LoginWindow replaces the working-date
 * dialog and the console with recorders, so a whole login runs without either being shown. A login
 * registers the run in daftar_dblock before it asks for the working date, and many tests check
 * that a refusal or error afterwards takes that row away again. The INI file, the Session globals
 * and the connection outlive a window, so tests that change them put them back at their end.
 */
#include "LoginFixture.h"

#include "core/Errors.h"
#include "core/Ini.h"
#include "core/Machine.h"
#include "core/TextUtils.h"
#include "login/Tfr_GetSystemDate.h"
#include "login/Tfr_LoginBPR.h"
#include "ui/Skins.h"
#include "ui/TerminationSignals.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <unistd.h>

using namespace kivu;

namespace {

// Ends with a line break because the second failure's message is this text with the warning about
// blocking appended.
const QString kWrong = "Maaf, user dan password yang anda masukkan salah...!\r\nPeriksa kembali penulisan user dan "
                       "password anda !\r\n";

// A login window whose working-date dialog and console are observed instead of shown.
struct LoginWindow {
    // Declared before the signal spy, which takes its address while the members are initialised in
    // this order.
    Tfr_LoginBPR w;
    QSignalSpy ends{&w, &Tfr_LoginBPR::programEnds};
    QStringList consoleCaptions;
    bool acceptDate = true;
    int dateDialogs = 0;
    // Stays -1 if the date was never asked for, which sets that apart from asking with no row
    // registered.
    int registeredDuringDate = -1;

    // The two functions capture this object's address, so a LoginWindow must stay where it was
    // created and not be copied or moved.
    LoginWindow() {
        w.chooseWorkingDate = [this] {
            ++dateDialogs;
            // Counted while the date is being asked for, the one moment that shows whether
            // registration came first.
            registeredDuringDate = DbSuite::scalar("SELECT COUNT(*) FROM daftar_dblock").toInt();
            return acceptDate;
        };
        w.openConsole = [this](const QString& caption) {
            consoleCaptions << caption;
        };
        w.show();
    }
    // Name and password are written anew for each attempt, since the window empties the name after
    // a wrong password.
    void attempt(const QString& user, const QString& password) {
        w.log_user->setText(user);
        w.log_password->setText(password);
        Click(w.bt_ok);
    }
    // The window announces the program's end by a signal, so the test can observe it without the
    // test process quitting.
    bool ended() const { return !ends.isEmpty(); }
};

} // namespace

class LoginTest : public LoginSuite {};

TEST_F(LoginTest, WindowIsBuiltWithItsProfilesAndCaption) {
    // Slot 01 comes from the fixture and slot 03 is named here, while slot 02 gets settings but no
    // name. The list therefore holds two entries, and its second one belongs to the third slot.
    IniWriteString(IniFilePath, "KONEKSI_03", "Name", "Cabang Tiga");
    IniWriteString(IniFilePath, "KONEKSI_02", "DbUSSI", "lama");
    IniWriteString(IniFilePath, "KONEKSI_02", "Host", "lama"); // a slot without name goes as a whole
    IniWriteString(IniFilePath, "SID", "x", "y");
    for (const char* key : {"DbUSSI", "DbUSSI_SYS", "VANT_SYS", "DatabaseName", "Host"})
        IniWriteString(IniFilePath, "Configuration", key, "lama");
    IniWriteString(IniFilePath, "Configuration", "KoneksiDefault", "7");
    LoginWindow l;
    EXPECT_EQ(l.w.objectName(), "fr_LoginBPR");
    EXPECT_EQ(l.w.windowTitle(), "KIVU :: Aplikasi KIVU Ver." + AppVersion());
    EXPECT_EQ(l.w.ProductName->text(), "KIVU");
    EXPECT_EQ(l.w.Version->text(), "Versi " + AppVersion());
    ASSERT_EQ(l.w.cb_db->count(), 2);
    EXPECT_EQ(l.w.cb_db->itemText(1), "Cabang Tiga");
    EXPECT_EQ(l.w.cb_db->currentIndex(), 0); // 7 is outside the list
    EXPECT_EQ(l.w.SelectedProfileSlot(), 0);
    // The default "<gone>" comes back when the key is absent, whereas a key left behind with an
    // empty value would return an empty text.
    EXPECT_EQ(IniReadString(IniFilePath, "KONEKSI_02", "DbUSSI", "<gone>"), "<gone>");
    EXPECT_EQ(IniReadString(IniFilePath, "KONEKSI_02", "Host", "<gone>"), "<gone>");
    EXPECT_EQ(IniReadString(IniFilePath, "SID", "x", "<gone>"), "<gone>");
    for (const char* key : {"DbUSSI", "DbUSSI_SYS", "VANT_SYS", "DatabaseName", "Host"})
        EXPECT_EQ(IniReadString(IniFilePath, "Configuration", key, "<gone>"), "<gone>") << key;
    EXPECT_EQ(IniReadString(IniFilePath, "Configuration", "Location", ""), ProgramFolder);
    EXPECT_EQ(l.w.log_server->text(), TestServer::host());
    EXPECT_TRUE(l.w.log_password->echoMode() == QLineEdit::Password);
    l.w.log_password->setText("abc");
    EXPECT_EQ(l.w.log_password->displayText(), "***");
    EXPECT_EQ(Tfr_template::HintOf(l.w.log_password), "Password Case Sensitif");

    // The third slot's entry keeps its own slot although slot 02 is empty.
    l.w.cb_db->setCurrentIndex(1);
    // Slots count from 0, so KONEKSI_03 is slot 2 although its list index is 1. Using the list
    // index as the slot would connect to the wrong profile.
    EXPECT_EQ(l.w.SelectedProfileSlot(), 2);
    IniEraseSection(IniFilePath, "KONEKSI_03");
}

TEST_F(LoginTest, WithoutProfilesTheListHoldsTheEmptyFirstSlotWithDefaults) {
    IniEraseSection(IniFilePath, "KONEKSI_01");
    {
        // The inner scope destroys the window before the profile is written back, so the window
        // sees an INI file without profiles for its whole life.
        LoginWindow l;
        ASSERT_EQ(l.w.cb_db->count(), 1);
        EXPECT_EQ(l.w.cb_db->itemText(0), "KONEKSI_01 Empty");
        EXPECT_EQ(l.w.SelectedProfileSlot(), 0);
        EXPECT_EQ(l.w.log_server->text(), "localhost");
        EXPECT_EQ(l.w.log_port->text(), "3306");
        EXPECT_EQ(l.w.log_user->text(), OsUserName());
    }
    WriteTestProfile(IniFilePath, 1, "Test", databaseName());
}

TEST_F(LoginTest, KoneksiDefaultThatIsNoNumberIsReportedAndSkinSettingsAreRead) {
    IniWriteString(IniFilePath, "Configuration", "KoneksiDefault", "abc");
    IniWriteString(IniFilePath, "Configuration", "Skin", "Wood (internal)");
    IniWriteString(IniFilePath, "Configuration", "SkinAktif", "0");
    // Must exist before the window, because the unreadable number is reported while the window is
    // being built.
    ScriptedPrompter prompter;
    {
        LoginWindow l;
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages()[0].kind, 0);
        EXPECT_TRUE(prompter.last().contains("abc"));
        EXPECT_EQ(l.w.cb_db->currentIndex(), 0);
        EXPECT_EQ(CurrentSkinName(), "Wood (internal)");
        EXPECT_FALSE(SkinActive());
        prompter.clear();
        // A successful login writes the skin settings back to the INI file. It must store the
        // values read at the start, not its defaults.
        l.attempt(kClerk, kPassword);
        EXPECT_EQ(IniReadString(IniFilePath, "Configuration", "Skin", ""), "Wood (internal)");
        EXPECT_EQ(IniReadString(IniFilePath, "Configuration", "SkinAktif", ""), "0");
    }
    // Puts back the skin name and switch that the successful-login test expects to find.
    IniWriteString(IniFilePath, "Configuration", "Skin", "WLM (internal)");
    IniWriteString(IniFilePath, "Configuration", "SkinAktif", "1");
}

TEST_F(LoginTest, LoginNameIsLowerCasedAndCtrlKeysToggleHiddenControls) {
    LoginWindow l;
    l.w.log_password->clear();
    EXPECT_FALSE(l.w.bt_ok->isDefault());
    l.w.log_password->setText("x");
    EXPECT_TRUE(l.w.bt_ok->isDefault()); // Enter logs in once all four fields are filled
    l.w.log_user->clear();
    // Typed key by key, so the field's own handling of input is exercised; the text must be in
    // lower case before any login is tried.
    QTest::keyClicks(l.w.log_user, "UjiAdmin");
    EXPECT_EQ(l.w.log_user->text(), "ujiadmin");
    // isVisibleTo tells whether the control itself is hidden, regardless of whether the window is
    // on screen.
    EXPECT_FALSE(l.w.bt_config->isVisibleTo(&l.w));
    QTest::keyClick(l.w.log_user, Qt::Key_F6, Qt::ControlModifier);
    EXPECT_TRUE(l.w.bt_config->isVisibleTo(&l.w));
    QTest::keyClick(l.w.log_user, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_TRUE(l.w.titleStrip->isVisibleTo(&l.w));
    // The strip's close button hides the strip again.
    Click(l.w.titleStripClose);
    EXPECT_FALSE(l.w.titleStrip->isVisibleTo(&l.w));
}

TEST_F(LoginTest, SuccessfulLoginOpensTheConsoleWithItsCaption) {
    ScriptedPrompter prompter;
    LoginWindow l;
    l.attempt(kAdmin, kPassword);
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.last().toStdString();
    ASSERT_EQ(l.consoleCaptions.size(), 1);
    // The company name is read from the same database, so the caption check does not depend on the
    // test data's wording.
    const QString company = scalar("SELECT nama FROM setup ORDER BY id LIMIT 1");
    EXPECT_EQ(l.consoleCaptions[0],
              "KIVU :: Aplikasi KIVU Ver." + AppVersion() + " - " + company + " (" + databaseName() + ")");
    EXPECT_EQ(SessionCompanyName, company);
    EXPECT_EQ(SessionUser, kAdmin);
    EXPECT_EQ(SessionBranchCode, "T01");
    // A login also marks the user's row; flag is 1 from here on.
    EXPECT_EQ(scalar("SELECT flag FROM `user` WHERE `user` = 'ujiadmin'"), "1");
    EXPECT_TRUE(logLines("fr_LoginBPR").last().startsWith("Login Sukses : ujiadmin Tanggal System : "));
    // No user_password row: the kept expiry is simply empty.
    EXPECT_FALSE(l.w.Service().PasswordExpiry().isValid());
    EXPECT_TRUE(l.ended());
    // With the console opened, the button is disabled so that a second click cannot log in twice.
    EXPECT_FALSE(l.w.bt_ok->isEnabled());
    EXPECT_EQ(IniReadString(IniFilePath, "Configuration", "User", ""), kAdmin);
    EXPECT_EQ(IniReadString(IniFilePath, "Configuration", "Skin", ""), "WLM (internal)");
    EXPECT_EQ(IniReadString(IniFilePath, "Configuration", "SkinAktif", ""), "1");
}

TEST_F(LoginTest, PasswordExpiryIsKeptFromTheFirstCurrentRow) {
    // The working date is 5 December 2026. The row of 1 December has already lapsed and is
    // skipped, so the expiry kept is 30 June 2027.
    exec("INSERT INTO user_password (`user`, `password`, tgl_expired) VALUES "
         "('ujikasir', MD5('x'), '2026-12-01'), ('ujikasir', MD5('x'), '2027-06-30')");
    ScriptedPrompter prompter;
    LoginWindow l;
    l.acceptDate = true;
    l.attempt(kClerk, kPassword);
    ASSERT_EQ(l.consoleCaptions.size(), 1);
    EXPECT_EQ(l.w.Service().PasswordExpiry(), QDate(2027, 6, 30));
    EXPECT_EQ(l.w.Service().LoginDate(), QDate(2026, 12, 5));
}

TEST_F(LoginTest, RefusalsShowTheirMessageUnregisterAndEndWhenTheyMust) {
    struct Case {
        const char* name;
        const char* setup;
        const char* user;
        QString message;
        bool ends;
    };
    // Problems with the account end the program, while the maintenance lock and an outdated
    // version leave the window open for another try. The expiry case uses the working date itself,
    // 5 December 2026: an account counts as expired on its expiry day, and a missing expiry date
    // counts as expired too.
    const Case cases[] = {
        {"unknown user", "", "tidakada", "Maaf User Name tidak ditemukan...!", true},
        {"blocked", "UPDATE `user` SET flg_block = 'Y' WHERE `user` = 'ujikasir'", kClerk,
         "Maaf, User anda sudah di Blokir, \r\nanda tidak berhak menggunakan Aplikasi ini...!", true},
        {"expired on the working date", "UPDATE `user` SET tgl_expired = '2026-12-05' WHERE `user` = 'ujikasir'",
         kClerk, "Maaf, User anda telah expired, \r\nanda tidak berhak lagi menggunakan Aplikasi ini...!", true},
        {"no expiry", "UPDATE `user` SET tgl_expired = NULL WHERE `user` = 'ujikasir'", kClerk,
         "Maaf, User anda telah expired, \r\nanda tidak berhak lagi menggunakan Aplikasi ini...!", true},
        {"maintenance lock", "REPLACE INTO parameter (id, `value`) VALUES ('LOCK_SYSTEM', 'YA')", kClerk,
         "Maaf, Untuk sementara system tidak dapat diakses...!\r\nSedang Proses Maintenance Database", false},
        {"version", "REPLACE INTO parameter (id, `value`) VALUES ('LAST_VERSION_KIVU', CONCAT(@v, '0'))", kClerk,
         "Harap Update System ke Versi " + AppVersion() + "0...!", false},
    };
    for (const Case& c : cases) {
        SetUp();
        // The version case builds its stored value from this variable, so it must be set before
        // the case's statement runs on the same connection.
        exec("SET @v = '" + AppVersion() + "'");
        if (*c.setup)
            exec(c.setup);
        ScriptedPrompter prompter;
        // A new window per case keeps the end signal and the count of failures from carrying over.
        LoginWindow l;
        l.attempt(c.user, kPassword);
        EXPECT_EQ(prompter.last(), c.message) << c.name;
        // One message exactly: a refusal must stop the login there and not run into the next
        // check.
        EXPECT_EQ(prompter.messages().size(), 1) << c.name;
        EXPECT_EQ(l.ended(), c.ends) << c.name;
        EXPECT_TRUE(l.consoleCaptions.isEmpty()) << c.name;
        EXPECT_EQ(registrations(), 0) << c.name;
    }
}

TEST_F(LoginTest, ThirdWrongPasswordBlocksTheThirdNameAndEnds) {
    ScriptedPrompter prompter;
    LoginWindow l;
    l.attempt(kClerk, "salah");
    EXPECT_EQ(prompter.last(), kWrong);
    EXPECT_TRUE(l.w.log_user->text().isEmpty());
    l.attempt(kClerk, "salah");
    EXPECT_EQ(prompter.last(), kWrong + "Anda sudah melakukan kesalahan 2 kali...\r\nUntuk ke 3 kali User ID anda "
                                        "akan kami block...\r\nTerima kasih...");
    EXPECT_FALSE(l.ended());
    // Within one window the failures add up across names. This is the administrator's first
    // mistake but the window's third, so the administrator is blocked and the clerk, with two
    // failures, is not.
    l.attempt(kAdmin, "salah");
    EXPECT_EQ(prompter.last(), "Maaf User ID anda kami block...!\r\nKejadian ini telah kami catat di log\r\nHarap "
                               "hubungi Administrator\r\nTerima kasih...");
    EXPECT_TRUE(l.ended());
    EXPECT_EQ(scalar("SELECT flg_block FROM `user` WHERE `user` = 'ujiadmin'"), "Y");
    EXPECT_EQ(scalar("SELECT flg_block FROM `user` WHERE `user` = 'ujikasir'"), "N");
    const QStringList lines = logLines("fr_LoginBPR");
    // Stops the test if a line is missing, because the comparisons below index the list.
    ASSERT_EQ(lines.size(), 3);
    const QString tail = " Tanggal System : 05 Desember 2026 IP : " + LocalIpAddress() +
                         " OS User : " + CurrentUserName().toUpper().trimmed();
    EXPECT_EQ(lines[0], "Login Failed, ke : 1 : ujikasir" + tail);
    EXPECT_EQ(lines[1], "Login Failed, ke : 2 : ujikasir" + tail);
    EXPECT_EQ(lines[2], "Login Failed > 2, Block User : ujiadmin" + tail);
    EXPECT_EQ(registrations(), 0);
}

TEST_F(LoginTest, BlankPasswordAsksFirst) {
    ScriptedPrompter prompter;
    LoginWindow l;
    // Answers are queued before the click, since the question appears and is answered inside
    // attempt().
    prompter.answerNo();
    l.attempt(kClerk, "");
    // The question is the sole message: after No the password is not checked and no failure is
    // reported.
    EXPECT_EQ(prompter.texts(), QStringList{"Password masih kosong, lanjutkan ?"});
    prompter.answerYes();
    l.attempt(kClerk, "");
    // After Yes the blank password is checked like any other and fails as wrong.
    EXPECT_EQ(prompter.last(), kWrong);
}

TEST_F(LoginTest, MaintenanceLockLetsAnAdministratorChoose) {
    for (const bool unlock : {false, true}) {
        SetUp();
        setParameter("LOCK_SYSTEM", "YA");
        ScriptedPrompter prompter;
        // Must be set before the attempt. The answer decides whether the lock is lifted; the login
        // itself goes through either way.
        unlock ? prompter.answerYes() : prompter.answerNo();
        LoginWindow l;
        l.attempt(kAdmin, kPassword);
        EXPECT_EQ(prompter.texts(), QStringList({"Maaf, Untuk sementara system tidak dapat diakses...!\r\nSedang "
                                                 "Proses Maintenance Database",
                                                 "Non Aktifkan LOCK SYSTEM Sekarang ?"}));
        EXPECT_EQ(l.consoleCaptions.size(), 1);
        EXPECT_EQ(parameter("LOCK_SYSTEM"), unlock ? "TIDAK" : "YA");
    }
}

TEST_F(LoginTest, VersionRuleComparesTextAndRecordsANewerProgram) {
    struct Case {
        QString last;
        bool refused;
        QString stored;
    };
    // «1.0.0.1» sorts after «1.0.0.09» as text, so the older-looking stored text is replaced.
    const QString mine = AppVersion();
    const QString textOlder = mine.left(mine.lastIndexOf('.') + 1) + "0" + mine.mid(mine.lastIndexOf('.') + 1) + "9";
    // A stored text that sorts higher refuses the login and stays as it is, one that sorts lower
    // is overwritten with the program's version, and an equal one is left alone.
    const Case cases[] = {{mine + "0", true, mine + "0"}, {textOlder, false, mine}, {mine, false, mine}};
    for (const Case& c : cases) {
        SetUp();
        setParameter("LAST_VERSION_KIVU", c.last);
        ScriptedPrompter prompter;
        LoginWindow l;
        l.attempt(kClerk, kPassword);
        EXPECT_EQ(l.consoleCaptions.isEmpty(), c.refused) << c.last.toStdString();
        EXPECT_EQ(parameter("LAST_VERSION_KIVU"), c.stored) << c.last.toStdString();
    }
    SetUp();
    // With the check switched off, the same higher version that was refused above no longer stops
    // the login.
    setParameter("CEK_LAST_VERSION_KIVU", "TIDAK");
    setParameter("LAST_VERSION_KIVU", mine + "0");
    ScriptedPrompter prompter;
    LoginWindow l;
    l.attempt(kClerk, kPassword);
    EXPECT_EQ(l.consoleCaptions.size(), 1);
}

TEST_F(LoginTest, InstanceLimitStopsWithoutRegisteringAgain) {
    setParameter("MAX_LIMIT_PC", "1");
    // The earlier run is entered for the clerk, so the limit of one is already used up when the
    // clerk logs in.
    SessionUserId = scalar("SELECT user_id FROM `user` WHERE `user` = 'ujikasir'");
    // A false result means that the limit was not hit and the run was registered.
    ASSERT_FALSE(dm_bpr1().RegisterInstance("LOGIN_KIVU_UJIKASIR"));
    ScriptedPrompter prompter;
    LoginWindow l;
    // Blanks and capitals must not lead past the limit: the name has to be matched with the
    // registered run after trimming and lower-casing.
    l.attempt(" UjiKasir ", kPassword);
    // The refusal names the run that holds the limit.
    EXPECT_TRUE(
        prompter.last().startsWith("Penggunaan Aplikasi melebihi jumlah yang ditetapkan (max 1/PC)...!\r\n"
                                   "Program yang masih berjalan dengan user ini di komputer ini:\r\n- komputer " +
                                   ComputerNameOf() + ", user " + OsUserName().toUpper().trimmed() + ", sejak "))
        << prompter.last().toStdString();
    // The one row left is the earlier run's. The refused login neither added its own nor removed
    // the other's.
    EXPECT_EQ(registrations(), 1);
    EXPECT_FALSE(l.ended());
    // The limit is checked before the working date, so the user is not asked for a date in vain.
    EXPECT_EQ(l.dateDialogs, 0);
}

TEST_F(LoginTest, RefusedWorkingDateEndsTheProgramAndUnregisters) {
    ScriptedPrompter prompter;
    LoginWindow l;
    l.acceptDate = false;
    SessionUserId.clear(); // as in a fresh program
    l.attempt(kClerk, kPassword);
    EXPECT_EQ(l.dateDialogs, 1);
    // The row existed while the date was asked for, so the zero below shows that it was removed
    // and not that it was never written.
    EXPECT_EQ(l.registeredDuringDate, 1);
    EXPECT_TRUE(l.ended());
    EXPECT_EQ(registrations(), 0);
    EXPECT_TRUE(l.consoleCaptions.isEmpty());
}

TEST_F(LoginTest, EscInTheRealDateDialogEndsTheProgram) {
    ScriptedPrompter prompter;
    // Used without LoginWindow, so the real date dialog opens.
    Tfr_LoginBPR w;
    QSignalSpy ends(&w, &Tfr_LoginBPR::programEnds);
    bool sawDialog = false;
    // Queued before the click because Click does not return while the dialog is open. The timer
    // fires in the dialog's own event loop and presses Esc there; sawDialog proves that it met the
    // dialog and did not run too early.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<Tfr_GetSystemDate*>(top); d && d->isVisible()) {
                sawDialog = true;
                QTest::keyClick(d->tgl, Qt::Key_Escape);
            }
        }
    });
    w.log_user->setText(kClerk);
    w.log_password->setText(kPassword);
    w.show();
    Click(w.bt_ok);
    EXPECT_TRUE(sawDialog);
    EXPECT_FALSE(ends.isEmpty());
    EXPECT_EQ(registrations(), 0);
}

TEST_F(LoginTest, ErrorsAfterRegistrationAreShownAndUnregistered) {
    // The date dialog is replaced in this window, so the unreadable closing date has to surface in
    // the login's own steps.
    setParameter("SYS_TANGGAL_TUTUP_TRANSAKSIT01", "bukan tanggal");
    ScriptedPrompter prompter;
    LoginWindow l;
    l.attempt(kClerk, kPassword);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].kind, 0); // the error box
    EXPECT_TRUE(prompter.last().contains("bukan tanggal"));
    EXPECT_EQ(registrations(), 0);
    // An error of this kind leaves the window open for another attempt, unlike a console that
    // fails to open.
    EXPECT_FALSE(l.ended());
}

TEST_F(LoginTest, ConsoleThatFailsToOpenLeavesNoRegistration) {
    ScriptedPrompter prompter;
    LoginWindow l;
    // Takes the place of the recorder that LoginWindow installed. The exception leaves the login
    // after its last step, when the run is already registered.
    l.w.openConsole = [](const QString&) {
        throw KivuError("console gagal");
    };
    l.attempt(kClerk, kPassword);
    EXPECT_EQ(prompter.last(), "console gagal");
    EXPECT_EQ(registrations(), 0);
    EXPECT_TRUE(l.ended());
}

TEST_F(LoginTest, AnotherProfileChosenForTheNextAttemptIsConnected) {
    WriteTestProfile(IniFilePath, 2, "Kedua", databaseName());
    IniWriteString(IniFilePath, "KONEKSI_02", "Port", "1"); // nothing listens there
    ScriptedPrompter prompter;
    LoginWindow l;
    // This attempt connects through the first profile. The next one must not reuse that connection
    // after the choice has changed.
    l.attempt(kClerk, "salah");
    EXPECT_EQ(prompter.last(), kWrong);
    l.w.cb_db->setCurrentIndex(1);
    l.attempt(kClerk, kPassword);
    EXPECT_EQ(prompter.messages().last().title, "Perhatian");
    // The login's sentence, then the library's own reason: a closed port is no password problem.
    EXPECT_TRUE(prompter.last().startsWith(
        "Maaf, tidak dapat terhubung ke database !\r\nPeriksa kembali seting user dan password database anda !\r\n"
        "Can't connect to server on '127.0.0.1'"))
        << prompter.last().toStdString();
    // Returning to the working profile must connect again after the failure, not keep the broken
    // state.
    l.w.cb_db->setCurrentIndex(0);
    l.attempt(kClerk, kPassword);
    EXPECT_EQ(l.consoleCaptions.size(), 1);
    IniEraseSection(IniFilePath, "KONEKSI_02");
    // The chosen profile is held in a global, which would otherwise point later tests at the
    // erased slot.
    SessionProfileIndex = 0;
}

// Check Update answers: the versions it found and where updates come from, or why it could not look.
TEST_F(LoginTest, CheckUpdateTellsWhatItFoundOrWhyItCouldNotLook) {
    WriteTestProfile(IniFilePath, 2, "Kedua", databaseName());
    IniWriteString(IniFilePath, "KONEKSI_02", "Port", "1");
    ScriptedPrompter prompter;
    LoginWindow l;
    l.w.cb_db->setCurrentIndex(1);
    Click(l.w.bt_cek_update);
    ASSERT_EQ(prompter.messages().size(), 1);
    // Kind 2 is the warning, used when something needs attention; kind 1 below merely informs.
    EXPECT_EQ(prompter.messages()[0].kind, 2);
    EXPECT_TRUE(
        prompter.last().startsWith("Maaf, tidak dapat terhubung ke database !\r\nUpdate tidak dapat diperiksa."))
        << prompter.last().toStdString();
    EXPECT_TRUE(prompter.last().contains("connect")) << "the reason follows";

    struct Case {
        const char* lastVersion; // nullptr: not recorded
        const char* webHost;
        int kind;
        const char* says;
    };
    // The cases cover a recorded version below the program's, one above it and none at all. The
    // host is independent of that: if empty, the text says that no update address is set,
    // otherwise it names the address and the file.
    const Case cases[] = {
        {"0.9.0.0", "", 1, "Program sudah versi terbaru."},
        {"9.9.9.9", "update.bpr.co.id", 2, "Harap Update System ke Versi 9.9.9.9...!"},
        {nullptr, "", 1, "Versi terbaru belum tercatat di database."},
    };
    l.w.cb_db->setCurrentIndex(0);
    Click(l.w.bt_cek_update); // connects, so the cases can set the parameter
    for (const Case& c : cases) {
        prompter.clear();
        // Deleted for each case first, so the case without a version really finds no row instead
        // of the previous case's.
        dm_bpr1().ExecSqlRaise("DELETE FROM " + Tdm_bpr1::Table("parameter") + " WHERE id = 'LAST_VERSION_KIVU'");
        if (c.lastVersion)
            dm_bpr1().WriteParameter("LAST_VERSION_KIVU", c.lastVersion);
        IniWriteString(IniFilePath, "Configuration", "WebHost", c.webHost);
        Click(l.w.bt_cek_update);
        ASSERT_EQ(prompter.messages().size(), 1) << c.says;
        EXPECT_EQ(prompter.messages()[0].kind, c.kind) << c.says;
        const QString text = prompter.last();
        EXPECT_TRUE(text.startsWith("Versi program ini: " + AppVersion())) << text.toStdString();
        EXPECT_TRUE(text.contains(c.says)) << text.toStdString();
        EXPECT_TRUE(text.contains(*c.webHost ? "Update diambil dari update.bpr.co.id, file KestrandiSetup.zip."
                                             : "Alamat update belum diatur"))
            << text.toStdString();
    }
    // The last case ran without a row, so a count of zero shows that the check did not store the
    // program's own version as a login would.
    EXPECT_EQ(dm_bpr1().QueryScalar("SELECT COUNT(*) FROM " + Tdm_bpr1::Table("parameter") +
                                    " WHERE id = 'LAST_VERSION_KIVU'"),
              "0")
        << "looking stores nothing";
    // Checking for updates connects but logs nobody in: the session's user is untouched while its
    // database is the connected one.
    EXPECT_EQ(SessionUser, "x");
    EXPECT_EQ(SessionDatabase, databaseName());
    EXPECT_FALSE(l.ended());
    IniDeleteKey(IniFilePath, "Configuration", "WebHost");
    IniEraseSection(IniFilePath, "KONEKSI_02");
    SessionProfileIndex = 0;
}

// Wrong passwords count per name over separate runs (each window is a run): the third in a row blocks the
// name with the usual log line; a successful login starts the count again.
TEST_F(LoginTest, WrongPasswordsCountOverSeparateRuns) {
    ScriptedPrompter prompter;
    const QString tail = " Tanggal System : 05 Desember 2026 IP : " + LocalIpAddress() +
                         " OS User : " + CurrentUserName().toUpper().trimmed();
    {
        // Closing the scope ends the run, so any count that survives into the next window must
        // come from the database.
        LoginWindow first;
        first.attempt(kClerk, "salah");
        EXPECT_EQ(prompter.last(), kWrong);
    }
    {
        LoginWindow success; // a right password in between starts the count again
        success.attempt(kClerk, kPassword);
        EXPECT_EQ(success.consoleCaptions.size(), 1);
        exec("DELETE FROM daftar_dblock"); // the console (not opened here) removes its registration
    }
    exec("UPDATE user_log SET waktu = waktu - INTERVAL 1 MINUTE"); // the later runs come later
    // The failure before the successful login must not count. If it did, the second run here would
    // already be the third failure and end the program.
    for (int run = 1; run <= 3; ++run) {
        LoginWindow l;
        l.attempt(kClerk, "salah");
        EXPECT_EQ(l.ended(), run == 3) << run;
    }
    EXPECT_EQ(prompter.last(), "Maaf User ID anda kami block...!\r\nKejadian ini telah kami catat di log\r\nHarap "
                               "hubungi Administrator\r\nTerima kasih...");
    EXPECT_EQ(scalar("SELECT flg_block FROM `user` WHERE `user` = 'ujikasir'"), "Y");
    QStringList lines = logLines("fr_LoginBPR");
    // One failure, one success and three more failures. The number in the log starts at 1 again
    // after the success.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "Login Failed, ke : 1 : ujikasir" + tail);
    EXPECT_TRUE(lines[1].startsWith("Login Sukses : ujikasir"));
    EXPECT_EQ(lines[2], "Login Failed, ke : 1 : ujikasir" + tail);
    EXPECT_EQ(lines[3], "Login Failed, ke : 2 : ujikasir" + tail);
    EXPECT_EQ(lines[4], "Login Failed > 2, Block User : ujikasir" + tail);
    {
        LoginWindow fourth; // blocked now, even with the right password
        fourth.attempt(kClerk, kPassword);
        EXPECT_EQ(prompter.last(),
                  "Maaf, User anda sudah di Blokir, \r\nanda tidak berhak menggunakan Aplikasi ini...!");
    }
    // Once an administrator lifts the block, the name has its three tries again.
    exec("UPDATE `user` SET flg_block = 'N' WHERE `user` = 'ujikasir'");
    {
        // The log has not been cleared, so the failures that led to the block are still there and
        // must no longer count.
        LoginWindow l;
        l.attempt(kClerk, "salah");
        EXPECT_EQ(prompter.last(), kWrong);
        EXPECT_FALSE(l.ended());
    }
    EXPECT_EQ(registrations(), 0);
}

// The password is compared as the core stores it (the MD5 of its Windows code-page bytes): a character that code
// page cannot hold cannot match, where it would otherwise turn into "?".
TEST_F(LoginTest, PasswordOutsideTheCodePageNeverMatches) {
    // Both texts are two UTF-16 units long, the second as a surrogate pair. A careless conversion
    // would turn either into two question marks and match the hash stored below.
    for (const QString& password : {QString::fromUtf8("\u5BC6\u7801"), QString::fromUtf8("\U0001F600")}) {
        SetUp();
        exec("UPDATE `user` SET `password` = MD5(REPEAT('?', 2)) WHERE `user` = 'ujikasir'"); // what "??" hashes to
        ScriptedPrompter prompter;
        LoginWindow l;
        l.attempt(kClerk, password);
        EXPECT_EQ(prompter.last(), kWrong) << password.toStdString();
        EXPECT_TRUE(l.consoleCaptions.isEmpty()) << password.toStdString();
    }
    // Characters of the code page keep working: the stored hash is that of their single bytes.
    SetUp();
    // The bytes are the UTF-8 form of the password typed below. MySQL's latin1 is code page 1252,
    // which holds the accented letter and the euro sign in one byte each, so the hash covers three
    // bytes.
    exec(
        "UPDATE `user` SET `password` = MD5(CONVERT(_utf8mb4 X'C3A920E282AC' USING latin1)) WHERE `user` = 'ujikasir'");
    ScriptedPrompter prompter;
    LoginWindow l;
    l.attempt(kClerk, QString::fromUtf8("\u00E9 \u20AC"));
    EXPECT_EQ(l.consoleCaptions.size(), 1) << prompter.last().toStdString();
}

// The user row is found ignoring letter case only: an accented name is another name.
TEST_F(LoginTest, LoginNameIgnoresCaseButNotAccents) {
    {
        ScriptedPrompter prompter;
        LoginWindow l;
        l.attempt(QString::fromUtf8("\u00FAjikasir"), kPassword); // "újikasir"
        EXPECT_EQ(prompter.texts(), QStringList{"Maaf User Name tidak ditemukan...!"});
        // An accented name counts as an unknown user, which ends the program as in the table of
        // refusals.
        EXPECT_TRUE(l.ended());
        EXPECT_TRUE(l.consoleCaptions.isEmpty());
        EXPECT_EQ(registrations(), 0);
    }
    SetUp();
    ScriptedPrompter prompter;
    LoginWindow l;
    l.w.log_user->setText("UJIKASIR");
    l.w.log_password->setText(kPassword);
    l.w.show();
    Click(l.w.bt_ok);
    EXPECT_EQ(l.consoleCaptions.size(), 1) << prompter.last().toStdString();
    // The session takes the id of the stored lower-case row, although the name was entered in
    // capitals.
    EXPECT_EQ(SessionUserId, scalar("SELECT user_id FROM `user` WHERE `user` = 'ujikasir'"));
}

namespace {
// Kept outside the test because Qt's message handler is a plain function and cannot capture a
// local list.
QStringList monitored;
void keepMonitorLines(QtMsgType, const QMessageLogContext& context, const QString& text) {
    // Other categories are dropped, so unrelated Qt messages cannot disturb the count or the last
    // line.
    if (QByteArray(context.category) == "kivu.sql")
        monitored << text;
}
} // namespace

// The statement monitor shows the login's statements without their values: no name, no password hash.
TEST_F(LoginTest, StatementMonitorKeepsLoginValuesSecret) {
    IniWriteString(IniFilePath, "Configuration", "MonitorDB", "1");
    monitored.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMonitorLines);
    {
        ScriptedPrompter prompter;
        LoginWindow l;
        l.attempt(kClerk, "salah");
        l.attempt(kClerk, kPassword);
        EXPECT_EQ(l.consoleCaptions.size(), 1);
        // Statements outside the login still show their values.
        dm_bpr1().QueryScalar("SELECT ?", {"terlihat"});
    }
    // Restored before the expectations, so a failing one cannot leave the test's handler
    // installed.
    qInstallMessageHandler(previous);
    // The monitor is a state of the shared connection, so deleting the INI key alone would leave
    // it on for later tests.
    dm_bpr1().SetMonitor(false);
    IniDeleteKey(IniFilePath, "Configuration", "MonitorDB");
    // Guards the checks below, which would pass on an empty list if the monitor had recorded
    // nothing.
    ASSERT_GT(monitored.size(), 10);
    const QString all = monitored.join('\n');
    // Both the plain passwords and their hashes are looked for, ignoring case because a hash may
    // be written in either.
    for (const QString& secret : {Md5Hex("salah"), Md5Hex(kPassword), QString("salah"), QString(kPassword)})
        EXPECT_FALSE(all.contains(secret, Qt::CaseInsensitive)) << secret.toStdString();
    // The last line is left out. In the others, a bracketed value list must end in the note that
    // the values are hidden.
    for (const QString& line : monitored.mid(0, monitored.size() - 1))
        EXPECT_FALSE(line.contains(" [") && !line.contains("nilai tersembunyi]")) << line.toStdString();
    EXPECT_TRUE(monitored.last().endsWith(" [terlihat]")) << monitored.last().toStdString();
}

// A profile whose database account cannot be deciphered asks for it again instead of connecting without one.
TEST_F(LoginTest, UndecipherableProfileAsksForTheCredentialsAgain) {
    WriteTestProfile(IniFilePath, 2, "Kunci Lama", databaseName());
    IniWriteString(IniFilePath, "KONEKSI_02", "Password", "00112233445566778899AABBCCDDEEFF00112233445566778899");
    // Starts without a connection, so IsConnected below tells whether the attempt made one.
    dm_bpr1().Disconnect();
    ScriptedPrompter prompter;
    LoginWindow l;
    l.w.cb_db->setCurrentIndex(1);
    l.attempt(kClerk, kPassword);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].title, "Perhatian");
    // The message names the profile's section and asks for its credentials, instead of blaming the
    // user's own password.
    EXPECT_EQ(prompter.last(), "Maaf, user dan password database profil KONEKSI_02 tidak dapat dibaca (disimpan "
                               "dengan kunci lain?).\r\nMasukkan kembali user dan password database profil ini.");
    EXPECT_FALSE(dm_bpr1().IsConnected());
    EXPECT_FALSE(l.ended());
    IniEraseSection(IniFilePath, "KONEKSI_02");
    SessionProfileIndex = 0;
    // Later tests expect the shared connection to be open.
    dm_bpr1().Connect();
}

// The log's time has whole seconds: wrong passwords in the same second as the last success still count, so
// success, three wrong and the right one meets the block.
TEST_F(LoginTest, FailuresInTheSameSecondAsTheLastSuccessCount) {
    ScriptedPrompter prompter;
    // Gives all log rows one and the same time. It is called again after each attempt because a
    // new row arrives with the current time.
    auto oneSecond = [] {
        exec("UPDATE user_log SET waktu = '2026-12-05 10:00:00'");
    };
    {
        LoginWindow success;
        success.attempt(kClerk, kPassword);
        EXPECT_EQ(success.consoleCaptions.size(), 1);
        exec("DELETE FROM daftar_dblock"); // the console (not opened here) removes its registration
    }
    oneSecond();
    for (int run = 1; run <= 3; ++run) {
        LoginWindow l;
        l.attempt(kClerk, "salah");
        oneSecond();
        // If rows with the success's own time were left out, no failure would count and the third
        // run would not end.
        EXPECT_EQ(l.ended(), run == 3) << run;
    }
    EXPECT_EQ(scalar("SELECT flg_block FROM `user` WHERE `user` = 'ujikasir'"), "Y");
    LoginWindow right;
    right.attempt(kClerk, kPassword);
    EXPECT_EQ(right.consoleCaptions.size(), 0);
    EXPECT_EQ(prompter.last(), "Maaf, User anda sudah di Blokir, \r\nanda tidak berhak menggunakan Aplikasi ini...!");
}

// A desktop logout's SIGTERM (or SIGINT, SIGHUP) while the console is open: the run's registration is removed and
// the program's event loops end with 128 + the signal's number.
TEST_F(LoginTest, TerminationSignalsRemoveTheRegistration) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        ScriptedPrompter prompter;
        LoginWindow l;
        QEventLoop program;
        // Created before the login, so the handler is in place when the signal arrives. It ends
        // the inner loop with a status that names the signal: SIGTERM is 15 and gives 143.
        TerminationSignals onSignal([&](int s) { program.exit(128 + s); });
        int registeredWhileOpen = -1, status = -1;
        // Stands in for an open console by running an event loop inside the call, so the login is
        // still under way when the signal comes.
        l.w.openConsole = [&](const QString&) {
            registeredWhileOpen = registrations();
            // The timer fires once the loop below is running. A signal handled before that would
            // call exit on a loop not yet started, and the loop would then wait forever.
            QTimer::singleShot(0, [signal] { ::kill(::getpid(), signal); });
            status = program.exec();
        };
        l.attempt(kAdmin, kPassword);
        EXPECT_EQ(registeredWhileOpen, 1);
        EXPECT_EQ(status, 128 + signal);
        // One row while the console was open and none now: the registration goes away once the
        // loop has ended by the signal.
        EXPECT_EQ(registrations(), 0);
    }
}
