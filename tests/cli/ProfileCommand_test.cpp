/*
 * Runs the profile subcommand of kivu-cli as a child process and checks its exit code, its output
 * and the INI file it leaves behind. Each test works on an INI file of its own, so the tests share
 * no state and can run in any order. runCli starts the tool and collects the result; gapFixture
 * and writeFile prepare a file with profiles already in it. Stored values are read back with
 * IniReadString, and account values go through DecryptText. Exit code 0 means done, 1 means not
 * carried out (slots used up, not confirmed, folder full), and 2 means the arguments were refused.
 */
#include "support/UnwritableFolder.h"

#include "core/Cipher.h"
#include "core/Ini.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivu;

namespace {

struct CliRun {
    int exitCode;
    QString err;
    QString out;
};

// A null envPassword leaves KIVU_DB_PASSWORD unset, while an empty but non-null string would set
// it to an empty value. The default argument is null, so tests that pass only input exercise the
// password from standard input.
CliRun runCli(const QStringList& args, const QByteArray& input, const QString& envPassword = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variable wins over standard input, so one inherited from the developer's shell would
    // silently replace the password each test supplies.
    env.remove("KIVU_DB_PASSWORD");
    if (!envPassword.isNull())
        env.insert("KIVU_DB_PASSWORD", envPassword);
    p.setProcessEnvironment(env);
    p.start(KIVU_BINARY_DIR "/bin/kivu-cli", QStringList{"profile"} + args);
    p.waitForStarted();
    p.write(input);
    // Signals end of input once the pending bytes are written; without it a tool reading to the
    // end of standard input would wait until the timeout.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    // A crashed run has no usable exit code, so it becomes -1, which matches none of the expected
    // 0, 1 or 2. The values are positional: standard error comes before standard output, as in
    // CliRun.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError()), QString::fromLocal8Bit(p.readAllStandardOutput())};
}

} // namespace

TEST(ProfileCommand, WritesAnEncipheredProfile) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("kivu.ini");
    // Slot 2 becomes section KONEKSI_02, padded to two digits. The newline ending the input is not
    // part of the password, but the space inside it is.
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
    // Each secret is checked from both sides: the stored text must not show the plain value, and
    // deciphering it must give that value back.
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
    // Neither --user nor --core was given: the user falls back to root and DatabaseCore to the
    // value of --database.
    EXPECT_EQ(DecryptText(IniReadString(ini, "KONEKSI_01", "UserName", "")), "root");
    EXPECT_EQ(IniReadString(ini, "KONEKSI_01", "DatabaseCore", ""), "kivu");
}

TEST(ProfileCommand, BadUsageExitsTwoAndWritesNothing) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("kivu.ini");
    // In turn: a slot above the highest one, 25; a missing --name; and a password given as an
    // argument, where process listings would show it.
    for (const QStringList& args :
         {QStringList{"--ini", ini, "--slot", "26", "--name", "x", "--database", "kivu"},
          QStringList{"--ini", ini, "--slot", "1", "--database", "kivu"},
          QStringList{"--ini", ini, "--slot", "1", "--name", "x", "--database", "kivu", "--password", "leak"}}) {
        const CliRun r = runCli(args, "pw\n");
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
    }
    // The file never existed, so one check after the loop covers all three runs.
    EXPECT_FALSE(QFile::exists(ini));
}

namespace {

// Returns void because ASSERT_TRUE needs it; a failed assertion leaves only this helper, and the
// calling test goes on. The file is flushed and closed when f goes out of scope, so a child
// process started afterwards sees all the bytes.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Slots 01, 03 and 04 named (02 is a gap), each with an enciphered account.
QByteArray gapFixture() {
    QByteArray text = "[Configuration]\nMaxKoneksi=5\n\n";
    for (const int slot : {1, 3, 4}) {
        const QByteArray n = QByteArray::number(slot);
        text += "[KONEKSI_0" + n + "]\nName=Kantor " + n + "\nHost=10.0.0." + n + "\nPort=330" + n +
                "\nUserName=" + EncryptText("akun" + n).toLatin1() + "\nPassword=" + EncryptText("sandi").toLatin1() +
                "\nDatabaseName=kivu" + n + "\n\n";
    }
    return text;
}

} // namespace

TEST(ProfileCommand, ListShowsEveryNamedSlotWithoutTheAccount) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("kivu.ini");
    // Slot 07 has a host but no name. A slot counts as used by its name, so this one must not be
    // listed.
    writeFile(ini, gapFixture() + "[KONEKSI_07]\nHost=tanpa-nama\n");
    const CliRun r = runCli({"list", "--ini", ini}, {});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "01\tKantor 1\t10.0.0.1\t3301\tkivu1\n03\tKantor 3\t10.0.0.3\t3303\tkivu3\n"
                     "04\tKantor 4\t10.0.0.4\t3304\tkivu4\n");
    // Looks for the enciphered user name. Should the key be missing, the read gives an empty
    // string, which every string contains, so the check fails instead of passing unnoticed.
    EXPECT_FALSE(r.out.contains(IniReadString(ini, "KONEKSI_01", "UserName", "")));

    // Without profiles: nothing listed, not the login's "KONEKSI_01 Empty".
    const CliRun empty = runCli({"list", "--ini", dir.filePath("none.ini")}, {});
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.out, "");
}

TEST(ProfileCommand, NewTakesTheSlotAfterTheHighestNamedOne) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("kivu.ini");
    writeFile(ini, gapFixture());
    const QByteArray before = FileBytes(ini);
    CliRun r = runCli({"new", "--ini", ini, "--name", "Cabang Baru", "--host", "10.9.9.9", "--user", "kivu",
                       "--database", "kivu", "--online"},
                      "rahasia\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The highest named slot is 4, so the new profile gets 5 although 2 is free.
    EXPECT_EQ(r.out, "05\tCabang Baru\n");
    EXPECT_EQ(IniReadString(ini, "KONEKSI_05", "Name", ""), "Cabang Baru");
    EXPECT_EQ(IniReadString(ini, "KONEKSI_05", "Host", ""), "10.9.9.9");
    EXPECT_EQ(IniReadString(ini, "KONEKSI_05", "Port", ""), "3306");
    EXPECT_EQ(DecryptText(IniReadString(ini, "KONEKSI_05", "UserName", "")), "kivu");
    EXPECT_EQ(DecryptText(IniReadString(ini, "KONEKSI_05", "Password", "")), "rahasia");
    EXPECT_EQ(IniReadString(ini, "KONEKSI_05", "Id", ""), "HO");
    EXPECT_EQ(IniReadString(ini, "KONEKSI_05", "Online", ""), "Y");
    EXPECT_EQ(IniReadString(ini, "KONEKSI_02", "Name", "<blank>"), "<blank>") << "a gap is not filled";
    const QString original = dir.filePath("before.ini");
    writeFile(original, before);
    for (const char* section : {"KONEKSI_01", "KONEKSI_03", "KONEKSI_04"})
        for (const char* key : {"Name", "UserName", "Password"})
            EXPECT_EQ(IniReadString(ini, section, key, ""), IniReadString(original, section, key, "<none>"));

    // Slot 25 taken: said so, exit 1, nothing written.
    IniWriteString(ini, "KONEKSI_25", "Name", "Terakhir");
    const QByteArray full = FileBytes(ini);
    r = runCli({"new", "--ini", ini, "--name", "Lagi", "--database", "kivu"}, "\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("KONEKSI_25 sudah terpakai")) << r.err.toStdString();
    EXPECT_EQ(FileBytes(ini), full);
}

TEST(ProfileCommand, DeleteMovesTheLaterSlotsDown) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("kivu.ini");
    writeFile(ini, gapFixture());
    // Taken before the delete, since slot 4's section is gone afterwards. Comparing the enciphered
    // text shows that the value is moved as it stands.
    const QString user4 = IniReadString(ini, "KONEKSI_04", "UserName", "");

    // Not confirmed: nothing happens.
    CliRun r = runCli({"delete", "--ini", ini, "--slot", "3"}, "n\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Yakin menghapus koneksi Kantor 3 ?")) << r.err.toStdString();
    EXPECT_EQ(IniReadString(ini, "KONEKSI_03", "Name", ""), "Kantor 3");

    // With --yes no question is asked, so no input is needed. Slot 1 lies below the deleted one
    // and stays; slot 4 becomes slot 3.
    r = runCli({"delete", "--ini", ini, "--slot", "3", "--yes"}, {});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(IniReadString(ini, "KONEKSI_01", "Name", ""), "Kantor 1");
    EXPECT_EQ(IniReadString(ini, "KONEKSI_03", "Name", ""), "Kantor 4");
    EXPECT_EQ(IniReadString(ini, "KONEKSI_03", "UserName", ""), user4) << "moved byte for byte";
    // The section itself must be gone; an emptied one left behind would still be found here.
    EXPECT_FALSE(IniFile(ini).HasSection("KONEKSI_04"));
    // Slots start at 1, so 0 is a usage error (2), unlike the unconfirmed delete above (1).
    EXPECT_EQ(runCli({"delete", "--ini", ini, "--slot", "0", "--yes"}, {}).exitCode, 2);
}

TEST(ProfileCommand, AFullFolderFailsWithExitOneAndKeepsTheFile) {
    const QByteArray old = gapFixture();
    UnwritableFolder folder(UnwritableFolder::Full, {{"kivu.ini", old}});
    ASSERT_TRUE(folder.ok());
    const QString ini = folder.file("kivu.ini");
    // One command for each way of changing the file: writing a given slot, adding one and deleting
    // one.
    const QList<QStringList> commands{
        {"--ini", ini, "--slot", "2", "--name", "Baru", "--database", "kivu"},
        {"new", "--ini", ini, "--name", "Baru", "--database", "kivu"},
        {"delete", "--ini", ini, "--slot", "1", "--yes"},
    };
    for (const QStringList& args : commands) {
        const CliRun r = runCli(args, "pw\n");
        EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString() << " via " << folder.how().toStdString();
        EXPECT_TRUE(r.err.contains("Setting tidak dapat disimpan ke berkas " + ini)) << r.err.toStdString();
        // The old content must survive each command, which also gives the next one the same
        // starting point. The folder listing after it catches a temporary file left behind.
        EXPECT_EQ(folder.content("kivu.ini"), old) << args.join(' ').toStdString();
        EXPECT_EQ(folder.names(), QStringList{"kivu.ini"});
    }
}

// A line break in any value would write a section or key of its own into the INI file: refused, file unchanged.
TEST(ProfileCommand, ALineBreakInAnyValueIsRefused) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("kivu.ini");
    const QByteArray before = gapFixture();
    writeFile(ini, before);
    // The cases cover \n, \r\n and a lone \r, in different options and in both writing commands.
    // Stored as it stands, the first name would open a section KONEKSI_05 with a Name of its own.
    const QList<QStringList> cases{
        {"--ini", ini, "--slot", "2", "--name", "Jahat\n[KONEKSI_05]\nName=x", "--database", "kivu"},
        {"--ini", ini, "--slot", "2", "--name", "Jahat", "--database", "kivu\r\nDatabaseName=evil"},
        {"--ini", ini, "--slot", "2", "--name", "Jahat", "--host", "h\rx", "--database", "kivu"},
        {"new", "--ini", ini, "--name", "Jahat\nDatabaseName=evil", "--database", "kivu"},
        {"new", "--ini", ini, "--name", "Jahat", "--database", "kivu", "--vpn", "v\nHost=evil"},
    };
    for (const QStringList& args : cases) {
        const CliRun r = runCli(args, "pw\n");
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("tidak boleh berisi ganti baris")) << r.err.toStdString();
        // Compares the raw bytes, since reading single keys would miss an added section or line.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before) << args.join(' ').toStdString();
    }
}

// TLS belongs to the profile: the mode and the files (by their absolute name) go into the slot's keys.
TEST(ProfileCommand, TlsOptionsAreStoredWithTheProfile) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("kivu.ini");
    // An empty file is enough here, but it has to exist: a missing one is refused further down.
    QFile ca(dir.filePath("ca.pem"));
    ASSERT_TRUE(ca.open(QIODevice::WriteOnly));
    ca.close();
    const QStringList base{"--ini", ini, "--slot", "3", "--name", "Pusat", "--host", "10.0.0.5", "--database", "kivu"};
    const CliRun r = runCli(base + QStringList{"--ssl-mode", "verify_ca", "--ssl-ca", ca.fileName()}, "x\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The mode was given in lower case and is stored in upper case.
    EXPECT_EQ(IniReadString(ini, "KONEKSI_03", "SslMode", ""), "VERIFY_CA");
    EXPECT_EQ(IniReadString(ini, "KONEKSI_03", "SslCa", ""), ca.fileName());
    // Written again without TLS options: the keys go, the host's default applies (no stale file stays behind).
    ASSERT_EQ(runCli(base, "x\n").exitCode, 0);
    // Getting the default "?" back shows that the key holds no value from the first run.
    EXPECT_EQ(IniReadString(ini, "KONEKSI_03", "SslMode", "?"), "?");
    EXPECT_EQ(IniReadString(ini, "KONEKSI_03", "SslCa", "?"), "?");

    // In turn: an unknown mode, VERIFY_CA without a CA file, a CA file that does not exist, and an
    // empty mode.
    const QList<QStringList> bad{{"--ssl-mode", "WAJIB"},
                                 {"--ssl-mode", "VERIFY_CA"},
                                 {"--ssl-ca", dir.filePath("tidak-ada.pem")},
                                 {"--ssl-mode", ""}};
    for (const QStringList& options : bad) {
        const CliRun refused = runCli(base + options, "x\n");
        EXPECT_EQ(refused.exitCode, 2) << options.join(' ').toStdString();
        EXPECT_TRUE(refused.err.contains("--ssl-")) << refused.err.toStdString();
    }
    const CliRun added = runCli(
        {"new", "--ini", ini, "--name", "Cabang", "--host", "10.0.0.6", "--database", "kivu", "--ssl-mode", "REQUIRED"},
        "x\n");
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    // Slot 3 is the only named slot after the refused runs, so the new profile lands in 4.
    EXPECT_EQ(IniReadString(ini, "KONEKSI_04", "SslMode", ""), "REQUIRED");
}

// A fresh account has no configuration folder yet: the profile makes it, private to its owner.
TEST(ProfileCommand, AMissingConfigurationFolderIsMadePrivate) {
    QTemporaryDir home;
    // Both .config and kivu are missing, so two levels have to be made.
    const QString ini = home.filePath(".config/kivu/kivu.ini");
    const CliRun r = runCli({"--ini", ini, "--slot", "1", "--name", "Pusat", "--database", "kivu"}, "x\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(IniReadString(ini, "KONEKSI_01", "Name", ""), "Pusat");
    // Both new levels are checked, and no group or other bit may be set: 0700 passes, 0755 fails.
    // The owner's own bits are not tested.
    for (const QString& folder : {home.filePath(".config"), home.filePath(".config/kivu")})
        EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                     QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                  QFile::Permissions())
            << folder.toStdString();
}
