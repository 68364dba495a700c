#include "LoginFixture.h"

#include "core/Cipher.h"
#include "core/Ini.h"
#include "login/Tfr_SettingKoneksi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTest>

using namespace kivu;

namespace {

// The editor shown and active, as the clerk sees it.
struct Editor {
    Tfr_SettingKoneksi e;
    Editor() {
        e.show();
        QApplication::setActiveWindow(&e);
    }
    // The test server's settings; the account as given.
    void fillServer(const QString& database, const QString& account, const QString& password) {
        e.con_name->setText("UJI");
        e.db_host->setText(TestServer::host());
        e.db_port->setText(QString::number(TestServer::port()));
        e.db_host_id->setText("HO");
        e.db_name_zotra->setText(database);
        e.db_name_core->setText(database);
        e.db_username->setText(account);
        e.db_password->setText(password);
    }
};

} // namespace

// The test server offers no TLS: the editor's Test says the connection runs in clear.
const QString kOpenedInClear = "Koneksi berhasil...!\r\nKoneksi tidak terenkripsi: data terkirim tanpa TLS.";

class SettingKoneksiTest : public LoginSuite {};

TEST_F(SettingKoneksiTest, FieldsCarryTheirCaptionsHintsCaseRulesAndMasks) {
    Editor ed;
    Tfr_SettingKoneksi& e = ed.e;
    EXPECT_EQ(e.objectName(), "fr_SettingKoneksi");
    EXPECT_EQ(e.windowTitle(), "Setting Koneksi Database");
    struct Field {
        QLineEdit* edit;
        const char* label;
        const char* hint;
        const char* typed;
        const char* shown;
        int tag;
    };
    const Field fields[] = {
        {e.con_name, "Connection Name", "Nama Koneksi", "Cabang Baru", "CABANG BARU", 1},
        {e.db_host, "Host Server", "IP Server", "Server.BPR", "server.bpr", 1},
        {e.db_port, "Port", "Port Database Server", "33a0b6", "3306", 1},
        {e.db_host_id, "Host ID", "Server ID", "ho", "HO", 1},
        {e.db_ip_vpn, "Host IP VPN", "IP VPN Server", "vpn.bpr", "VPN.BPR", 0},
        {e.db_username, "User Name", "Nama User Database", "Kivu", "Kivu", 0},
        {e.db_password, "Password", "Password Database", "RaHa", "RaHa", 0},
        {e.db_name_zotra, "Database Zotra", "Nama Database Zotra", "KIVU", "kivu", 1},
        {e.db_name_core, "Database Core", "Nama Database Core", "XQT_Online", "xqt_online", 1},
    };
    for (const Field& f : fields) {
        const auto* label = e.findChild<QLabel*>("lbl_" + f.edit->objectName());
        ASSERT_NE(label, nullptr) << f.label;
        EXPECT_EQ(label->text(), f.label);
        EXPECT_EQ(Tfr_template::HintOf(f.edit), f.hint) << f.label;
        EXPECT_EQ(Tfr_template::TagOf(f.edit), f.tag) << f.label;
        f.edit->setFocus();
        QTest::keyClicks(f.edit, f.typed);
        EXPECT_EQ(f.edit->text(), f.shown) << f.label;
    }
    EXPECT_EQ(e.db_username->displayText(), "****");
    EXPECT_EQ(e.db_password->displayText(), "****");
    // Letters the program puts in follow the case rule too.
    e.con_name->setText("kantor pusat");
    EXPECT_EQ(e.con_name->text(), "KANTOR PUSAT");
    EXPECT_TRUE(e.chk_online->isChecked());
    EXPECT_EQ(e.chk_online->text(), "Online");
    EXPECT_TRUE(e.chk_test_koneksi->isChecked());
    EXPECT_EQ(e.chk_test_koneksi->text(), "Test Connection");
    EXPECT_EQ(e.bt_test->text(), "Test");
    EXPECT_EQ(e.bt_save->text(), "Save");
    EXPECT_EQ(e.bt_cancel->text(), "Cancel");
}

TEST_F(SettingKoneksiTest, SaveChecksTheRequiredFieldsInOrder) {
    ScriptedPrompter prompter;
    Editor ed;
    Tfr_SettingKoneksi& e = ed.e;
    ed.fillServer("kivu", "", "");
    e.chk_test_koneksi->setChecked(false);
    // Blank one field at a time, in the order of the check; each time the first blank one is focused.
    for (QLineEdit* blank : {e.con_name, e.db_host, e.db_port, e.db_name_zotra, e.db_name_core, e.db_host_id}) {
        const QString kept = blank->text();
        blank->setText("   ");
        prompter.clear();
        Click(e.bt_save);
        EXPECT_EQ(prompter.texts(), QStringList{"Semua field harap di isi dengan benar...!"})
            << blank->objectName().toStdString();
        EXPECT_EQ(prompter.messages()[0].kind, 2);
        EXPECT_EQ(QApplication::focusWidget(), blank) << blank->objectName().toStdString();
        EXPECT_TRUE(e.isVisible());
        blank->setText(kept);
    }
    // Two blank: the first in the check's order is the one focused (db_name_core before db_host_id).
    e.db_host_id->clear();
    e.db_name_core->clear();
    Click(e.bt_save);
    EXPECT_EQ(QApplication::focusWidget(), e.db_name_core);
    e.db_host_id->setText("HO");
    e.db_name_core->setText("kivu");

    // Empty VPN host and account fields are fine; without the test box no connection is tried.
    prompter.clear();
    e.db_ip_vpn->clear();
    Click(e.bt_save);
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.last().toStdString();
    EXPECT_EQ(Tfr_template::TagOf(&e), 2);
    EXPECT_FALSE(e.isVisible());
    EXPECT_TRUE(e.TestConnectionName().isEmpty());
}

TEST_F(SettingKoneksiTest, ConnectionTestUsesItsOwnConnectionAndTheStoredAccount) {
    ScriptedPrompter prompter;
    {
        Editor ed;
        Tfr_SettingKoneksi& e = ed.e;
        ed.fillServer(databaseName(), TestServer::user(), TestServer::password());
        Click(e.bt_test);
        EXPECT_EQ(prompter.texts(), QStringList{kOpenedInClear});
        EXPECT_EQ(prompter.messages()[0].kind, 1);
        const QString name = e.TestConnectionName();
        EXPECT_FALSE(name.isEmpty());
        EXPECT_NE(name, Tdm_bpr1::kName);
        EXPECT_TRUE(QSqlDatabase::connectionNames().contains(name));
        EXPECT_TRUE(QSqlDatabase::database(name, false).isOpen());

        prompter.clear();
        e.db_password->setText("salah");
        Click(e.bt_test);
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.messages()[0].kind, 1);
        // The server's reason follows, so a wrong password is told from an unreachable host.
        EXPECT_TRUE(prompter.last().startsWith("Koneksi gagal, harap periksa kembali...!\r\n"))
            << prompter.last().toStdString();
        EXPECT_TRUE(prompter.last().contains("Access denied")) << prompter.last().toStdString();
        prompter.clear();
        e.db_password->setText(TestServer::password());
        e.db_port->setText("1");
        Click(e.bt_test);
        EXPECT_TRUE(prompter.last().startsWith("Koneksi gagal, harap periksa kembali...!\r\n"))
            << prompter.last().toStdString();
        EXPECT_TRUE(prompter.last().contains("connect")) << prompter.last().toStdString();
        EXPECT_FALSE(prompter.last().contains("Access denied")) << prompter.last().toStdString();
        e.db_port->setText(QString::number(TestServer::port()));
        // The program's own connection is untouched.
        EXPECT_TRUE(dm_bpr1().IsConnected());
        EXPECT_EQ(dm_bpr1().QueryScalar("SELECT COUNT(*) FROM " + Tdm_bpr1::Table("user") + " WHERE `user` = ?",
                                        {QString(kAdmin)}),
                  "1");

        // Blank account fields: the stored, deciphered account of the edited profile (slot 01 is the test server's).
        prompter.clear();
        e.db_username->clear();
        e.db_password->clear();
        e.EditedProfileSection = "KONEKSI_01";
        Click(e.bt_test);
        EXPECT_EQ(prompter.texts(), QStringList{kOpenedInClear});
        // A profile with nothing stored uses an empty account, which the server refuses.
        prompter.clear();
        e.EditedProfileSection = "KONEKSI_09";
        Click(e.bt_test);
        EXPECT_TRUE(prompter.last().startsWith("Koneksi gagal, harap periksa kembali...!\r\n"))
            << prompter.last().toStdString();

        // Closing the dialog removes the test connection.
        prompter.answerYes(); // it was changed: "Batalkan perubahan data ?" comes first
        Click(e.bt_cancel);
        EXPECT_FALSE(e.isVisible());
        EXPECT_FALSE(QSqlDatabase::connectionNames().contains(name));
    }
    EXPECT_EQ(dm_bpr1().QueryScalar("SELECT 1"), "1");
}

// The editor's TLS fields reach the test connection, and Test says whether the session is encrypted. The TLS
// server takes encrypted connections only; its certificate was made at test time.
TEST_F(SettingKoneksiTest, TestTellsWhetherTheConnectionIsEncrypted) {
    if (TestServer::tlsPort() == 0)
        GTEST_SKIP() << "no TLS test server (KIVU_TEST_TLS_PORT)";
    ScriptedPrompter prompter;
    Editor ed;
    Tfr_SettingKoneksi& e = ed.e;
    ed.fillServer("", TestServer::user(), TestServer::password());
    e.db_port->setText(QString::number(TestServer::tlsPort()));
    struct Case {
        int downs; // Down presses after Home in the mode box: 0 the host's default, 1 DISABLED … 4 VERIFY_CA
        QString ca;
        const char* says;
    };
    const QList<Case> cases{
        {3, {}, "Koneksi berhasil...!\r\nKoneksi terenkripsi (TLS, "},
        {0, {}, "Koneksi berhasil...!\r\nKoneksi terenkripsi (TLS, "}, // this machine: PREFERRED
        {4, TestServer::tlsCa(), "Koneksi berhasil...!\r\nKoneksi terenkripsi (TLS, "},
        {4, TestServer::otherCa(), "Koneksi gagal, harap periksa kembali...!\r\nTLS/SSL error"},
        {1, {}, "Koneksi gagal, harap periksa kembali...!\r\nAccess denied"},
    };
    for (const Case& c : cases) {
        prompter.clear();
        e.cb_ssl_mode->setFocus();
        QTest::keyClick(e.cb_ssl_mode, Qt::Key_Home);
        for (int i = 0; i < c.downs; ++i)
            QTest::keyClick(e.cb_ssl_mode, Qt::Key_Down);
        e.db_ssl_ca->setFocus();
        e.db_ssl_ca->selectAll();
        QTest::keyClick(e.db_ssl_ca, Qt::Key_Delete);
        QTest::keyClicks(e.db_ssl_ca, c.ca);
        Click(e.bt_test);
        ASSERT_EQ(prompter.messages().size(), 1) << c.downs;
        EXPECT_TRUE(prompter.last().startsWith(c.says)) << c.downs << ": " << prompter.last().toStdString();
    }
    // What the editor hands over to be stored.
    EXPECT_EQ(e.Input().sslMode, "DISABLED");
}

TEST_F(SettingKoneksiTest, SaveTestsFirstWhenAskedAndPortMustBeANumber) {
    ScriptedPrompter prompter;
    Editor ed;
    Tfr_SettingKoneksi& e = ed.e;
    ed.fillServer(databaseName(), TestServer::user(), "salah");
    Click(e.bt_save);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.last().startsWith("Koneksi gagal, harap periksa kembali...!\r\n"))
        << prompter.last().toStdString();
    EXPECT_TRUE(e.isVisible());
    EXPECT_NE(Tfr_template::TagOf(&e), 2);

    // A port that is blank or no number: an Indonesian warning, the caret back in the port, no connection tried.
    for (const char* port : {"", "33.06", "99999"}) {
        prompter.clear();
        e.db_port->setFocus();
        e.db_port->selectAll();
        QTest::keyClick(e.db_port, Qt::Key_Delete);
        QTest::keyClicks(e.db_port, port);
        Click(e.bt_test);
        ASSERT_EQ(prompter.messages().size(), 1) << port;
        EXPECT_EQ(prompter.messages()[0].kind, 2) << port;
        EXPECT_EQ(prompter.last(), "Port harus diisi angka...!") << port;
        EXPECT_EQ(QApplication::focusWidget(), e.db_port) << port;
    }

    prompter.clear();
    e.db_port->setText(QString::number(TestServer::port()));
    e.db_password->setText(TestServer::password());
    Click(e.bt_save);
    EXPECT_EQ(prompter.texts(), QStringList{kOpenedInClear});
    EXPECT_EQ(Tfr_template::TagOf(&e), 2);
    EXPECT_FALSE(e.isVisible());
    EXPECT_TRUE(e.TestConnectionName().isEmpty());
}

TEST_F(SettingKoneksiTest, ClosingAChangedDialogAsksFirst) {
    ScriptedPrompter prompter;
    Editor ed;
    Tfr_SettingKoneksi& e = ed.e;
    EXPECT_EQ(Tfr_template::TagOf(&e), 0);
    e.con_name->setFocus();
    QTest::keyClicks(e.con_name, "baru");
    EXPECT_EQ(Tfr_template::TagOf(&e), 1);
    prompter.answerNo();
    Click(e.bt_cancel);
    EXPECT_EQ(prompter.texts(), QStringList{"Batalkan perubahan data ?"});
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.con_name->text(), "BARU");
    prompter.answerYes();
    QTest::keyClick(e.con_name, Qt::Key_Escape);
    EXPECT_EQ(prompter.texts().size(), 2);
    EXPECT_FALSE(e.isVisible());

    // Unchanged: closes without a question.
    prompter.clear();
    Editor fresh;
    fresh.e.con_name->setText("ISI"); // the opener's filling
    Tfr_template::SetTag(&fresh.e, 0);
    Click(fresh.e.bt_cancel);
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_FALSE(fresh.e.isVisible());
}
