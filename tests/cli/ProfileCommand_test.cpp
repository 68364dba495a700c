#include "core/Cipher.h"
#include "core/Ini.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct CliRun {
    int exitCode;
    QString err;
};

CliRun runCli(const QStringList& args, const QByteArray& input, const QString& envPassword = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("KIVU_DB_PASSWORD");
    if (!envPassword.isNull())
        env.insert("KIVU_DB_PASSWORD", envPassword);
    p.setProcessEnvironment(env);
    p.start(KIVU_BINARY_DIR "/bin/kivu-cli", QStringList{"profile"} + args);
    p.waitForStarted();
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
}

} // namespace

TEST(ProfileCommand, WritesAnEncipheredProfile) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("kivu.ini");
    const CliRun r = runCli({"--ini", ini, "--slot", "2", "--name", "Cabang Sleman", "--host", "10.1.2.3", "--port",
                             "3307", "--user", "kivu", "--database", "kivu", "--core", "core_db"},
                            "s3cret pass\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(IniReadString(ini, "KONEKSI_02", "Name", ""), "Cabang Sleman");
    EXPECT_EQ(IniReadString(ini, "KONEKSI_02", "Host", ""), "10.1.2.3");
    EXPECT_EQ(IniReadString(ini, "KONEKSI_02", "Port", ""), "3307");
    EXPECT_EQ(IniReadString(ini, "KONEKSI_02", "DatabaseName", ""), "kivu");
    EXPECT_EQ(IniReadString(ini, "KONEKSI_02", "DatabaseCore", ""), "core_db");
    const QString user = IniReadString(ini, "KONEKSI_02", "UserName", "");
    const QString password = IniReadString(ini, "KONEKSI_02", "Password", "");
    EXPECT_NE(user, "kivu");
    EXPECT_FALSE(password.contains("s3cret"));
    EXPECT_EQ(DecryptText(user), "kivu");
    EXPECT_EQ(DecryptText(password), "s3cret pass");
}

TEST(ProfileCommand, PasswordFromTheEnvironmentWins) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("kivu.ini");
    const CliRun r =
        runCli({"--ini", ini, "--slot", "1", "--name", "Pusat", "--database", "kivu"}, "from stdin\n", "from env");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(DecryptText(IniReadString(ini, "KONEKSI_01", "Password", "")), "from env");
    EXPECT_EQ(DecryptText(IniReadString(ini, "KONEKSI_01", "UserName", "")), "root");
    EXPECT_EQ(IniReadString(ini, "KONEKSI_01", "DatabaseCore", ""), "kivu");
}

TEST(ProfileCommand, BadUsageExitsTwoAndWritesNothing) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("kivu.ini");
    for (const QStringList& args :
         {QStringList{"--ini", ini, "--slot", "26", "--name", "x", "--database", "kivu"},
          QStringList{"--ini", ini, "--slot", "1", "--database", "kivu"},
          QStringList{"--ini", ini, "--slot", "1", "--name", "x", "--database", "kivu", "--password", "leak"}}) {
        const CliRun r = runCli(args, "pw\n");
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
    }
    EXPECT_FALSE(QFile::exists(ini));
}
