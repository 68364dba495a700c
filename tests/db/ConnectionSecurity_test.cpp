#include "TestDatabase.h"
#include "core/Ini.h"
#include "core/Session.h"
#include "db/ConnectionSecurity.h"
#include "db/Tdm_bpr1.h"

#include <QFile>
#include <QSqlQuery>

using namespace kivu;

namespace {

class Tls : public DbSuite {
protected:
    void SetUp() override {
        if (TestServer::tlsPort() == 0)
            GTEST_SKIP() << "no TLS test server (KIVU_TEST_TLS_PORT)";
    }
    void TearDown() override {
        IniEraseSection(IniFilePath, "KONEKSI_02");
        SessionProfileIndex = 0;
        dm_bpr1().Connect();
        dm_bpr1().SetDatabase(databaseName());
    }
    // Slot 02: the given port with the TLS keys; no schema, so either server takes it.
    static void profile(int port, const QString& mode, const QString& ca) {
        WriteTestProfile(IniFilePath, 2, "TLS", "");
        IniWriteString(IniFilePath, "KONEKSI_02", "Port", QString::number(port));
        IniWriteString(IniFilePath, "KONEKSI_02", "SslMode", mode);
        IniWriteString(IniFilePath, "KONEKSI_02", "SslCa", ca);
        SessionProfileIndex = 1;
    }
    static QString serverCipher() {
        QSqlQuery q = dm_bpr1().Query("SHOW SESSION STATUS LIKE 'Ssl_cipher'");
        return q.next() ? q.value(1).toString() : QString("?");
    }
};

} // namespace

// Against a server with require_secure_transport=ON and a certificate made at test time: each mode opens an
// encrypted session as the server itself reports it, or is refused with the library's reason.
TEST_F(Tls, EveryModeAgainstAServerThatTakesOnlyEncryptedConnections) {
    struct Case {
        const char* mode;
        QString ca;
        const char* refusal; // nullptr: opens encrypted; else the library's or the server's reason
    };
    const QList<Case> cases{
        {"", {}, nullptr}, // a local server: PREFERRED, and this one offers TLS
        {"PREFERRED", {}, nullptr},
        {"REQUIRED", {}, nullptr},
        {"required", TestServer::tlsCa(), nullptr},
        {"VERIFY_CA", TestServer::tlsCa(), nullptr},
        {"VERIFY_CA", TestServer::otherCa(), "certificate"},
        {"REQUIRED", TestServer::otherCa(), "certificate"},
        {"DISABLED", {}, "Access denied"}, // the server refuses a session in clear
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.ca.toStdString());
        profile(TestServer::tlsPort(), c.mode, c.ca);
        try {
            dm_bpr1().Connect();
            EXPECT_EQ(c.refusal, nullptr);
            EXPECT_FALSE(serverCipher().isEmpty());
            EXPECT_EQ(serverCipher(), SessionCipher(dm_bpr1().Connection()));
        } catch (const DbError& e) {
            ASSERT_NE(c.refusal, nullptr) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.refusal, Qt::CaseInsensitive)) << e.message().toStdString();
            EXPECT_FALSE(dm_bpr1().IsConnected());
        }
    }
}

// A server that offers no TLS (the main test server): a profile that requires it is refused before any statement,
// one that only prefers it (a local host without the key, as every existing INI) keeps working in clear.
TEST_F(Tls, AServerWithoutTlsIsRefusedOnlyWhenTheProfileRequiresIt) {
    for (const char* mode : {"REQUIRED", "VERIFY_CA"}) {
        profile(TestServer::port(), mode, TestServer::tlsCa());
        try {
            dm_bpr1().Connect();
            ADD_FAILURE() << mode << ": opened in clear";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains("tidak menawarkan koneksi terenkripsi")) << e.message().toStdString();
            EXPECT_FALSE(dm_bpr1().IsConnected());
        }
    }
    for (const char* mode : {"", "PREFERRED", "DISABLED"}) {
        profile(TestServer::port(), mode, {});
        dm_bpr1().Connect();
        EXPECT_TRUE(serverCipher().isEmpty()) << mode;
    }
}

TEST(TlsSettingsRules, ModesDefaultsAndProblems) {
    struct Case {
        const char* text;
        const char* host;
        bool known;
        TlsSettings::Mode mode;
    };
    using M = TlsSettings::Mode;
    const QList<Case> cases{{"", "127.0.0.1", true, M::Preferred},
                            {"", "localhost", true, M::Preferred},
                            {"", "", true, M::Preferred},
                            {" ", "10.0.0.5", true, M::Required},
                            {"", "db.bpr.local", true, M::Required},
                            {"verify_ca", "10.0.0.5", true, M::VerifyCa},
                            {"DISABLED", "10.0.0.5", true, M::Disabled},
                            {"ya", "10.0.0.5", false, M::Preferred}};
    for (const Case& c : cases) {
        TlsSettings::Mode mode = M::Preferred;
        EXPECT_EQ(TlsSettings::ParseMode(c.text, c.host, mode), c.known) << c.text << " " << c.host;
        if (c.known) {
            EXPECT_EQ(mode, c.mode) << c.text << " " << c.host;
        }
    }
    TlsSettings tls;
    tls.mode = M::VerifyCa;
    EXPECT_FALSE(tls.Problem().isEmpty()) << "VERIFY_CA needs a CA file";
    tls.ca = "/etc/kivu/ca;x.pem";
    EXPECT_FALSE(tls.Problem().isEmpty()) << "a ';' would end the driver's option";
    tls.ca = "/etc/kivu/ca.pem";
    EXPECT_TRUE(tls.Problem().isEmpty());
    EXPECT_EQ(tls.ConnectOptions(), "SSL_CA=/etc/kivu/ca.pem");
    tls.mode = M::Disabled;
    EXPECT_EQ(tls.ConnectOptions(), "");
}
