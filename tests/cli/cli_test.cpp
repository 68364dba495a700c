#include "TestDatabase.h"
#include "core/Ini.h"
#include "core/Session.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

const QStringList kCodes{"0000", "0001", "0002", "0003", "0011", "0012", "0100", "0800", "0900", "0901", "1000"};

} // namespace

// The built kivu-cli against the suite's database, logged in as the demo administrator.
class CliTest : public DbSuite {
protected:
    static CliRun run(const QStringList& args, const QString& password = "admin123", const QByteArray& input = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KIVU_PASSWORD", password);
        p.setProcessEnvironment(env);
        p.start(KIVU_BINARY_DIR "/bin/kivu-cli", args);
        EXPECT_TRUE(p.waitForStarted(10000));
        p.write(input);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
    }
    static QStringList login() { return {"--ini", IniFilePath, "--user", "admin"}; }
};

TEST_F(CliTest, PeriodPrintsCodesAndDates) {
    const CliRun r = run(QStringList{"period"} + login());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Kode Sektor LJK: 01020101\nKode LJK: 602317\nTanggal Awal: 05/12/2026\n"
                     "Tanggal Laporan: 11/12/2026\n");
    // The session's instance registration is gone again.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM daftar_dblock WHERE key_name = 'LOGIN_KIVU_ADMIN'"), "0");

    // A working date given on the command line passes the date dialog's rules and is logged as the dialog does.
    const CliRun dated = run(QStringList{"period", "--date", "2026-12-14"} + login());
    EXPECT_EQ(dated.exitCode, 0) << dated.err.toStdString();
    EXPECT_EQ(dated.out, r.out);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM user_log WHERE kd_menu = 'fr_GetSystemDate' AND ket LIKE "
                     "'Login Tgl System Sukses : admin Tgl System : 14 Desember 2026 %'"),
              "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM user_log WHERE kd_menu = 'fr_LoginBPR' AND ket LIKE "
                     "'Login Sukses : admin Tanggal System : 14 Desember 2026 %'"),
              "1");
}

TEST_F(CliTest, ExportWritesElevenHeaderOnlyPairs) {
    QTemporaryDir dir;
    const CliRun r = run(QStringList{"export", "--folder", dir.path(), "--yes"} + login());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("[11/11] 1000 kivu_lq006: 0 baris\n")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Proses telah selesai...!, Jangan lupa klik tombol Save Point")) << r.err.toStdString();
    for (const QString& code : kCodes) {
        for (const char* ext : {"txt", "ready"}) {
            QFile f(dir.filePath("01020101.602317." + code + ".20261211." + ext));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            EXPECT_EQ(f.readAll(), "H|01020101|602317|A|20261211|0\r\n") << f.fileName().toStdString();
        }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 22);
}

// Refusals end with status 1 and the program's message; nothing is written.
TEST_F(CliTest, RefusalsExitWithOne) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QStringList args;
        QString password;
        QByteArray input;
        QString message;
    };
    const QList<Case> cases{
        {"declined",
         {"export", "--folder", dir.path()},
         "admin123",
         "n\n",
         "Konfirmasi: Pastikan Anda sudah memilih Kode Jenis Laporan dengan benar, Lanjutkan ? [y/T] "},
        {"wrong password",
         {"export", "--folder", dir.path(), "--yes"},
         "salah",
         {},
         "Maaf, user dan password yang anda masukkan salah...!\nPeriksa kembali penulisan user dan password anda !"},
        {"sunday",
         {"period", "--date", "2026-12-13"},
         "admin123",
         {},
         "Tanggal 13 Desember 2026 merupakan hari minggu...!"}};
    for (const Case& c : cases) {
        const CliRun r = run(c.args + login(), c.password, c.input);
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_TRUE(r.err.contains(c.message)) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.name;
    }
    exec("INSERT INTO kivu_backup_log (kode_arsip, tgl_awal, tgl_laporan) VALUES "
         "('11122026','2026-12-05','2026-12-11')");
    const CliRun r = run(QStringList{"export", "--folder", dir.path(), "--yes"} + login());
    exec("DELETE FROM kivu_backup_log");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Perhatian: Maaf, Status Kirim Data Pelaporan Tgl Laporan=11 Desember 2026 sudah "
                               "ada...! (Kode Arsip : 11122026)"))
        << r.err.toStdString();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // The maintenance lock refuses everyone, administrators included.
    exec("INSERT INTO parameter (id, `value`) VALUES ('LOCK_SYSTEM', 'YA') ON DUPLICATE KEY UPDATE `value` = 'YA'");
    const CliRun locked = run(QStringList{"period"} + login());
    exec("UPDATE parameter SET `value` = 'TIDAK' WHERE id = 'LOCK_SYSTEM'");
    EXPECT_EQ(locked.exitCode, 1);
    EXPECT_TRUE(locked.err.startsWith("Maaf, Untuk sementara system tidak dapat diakses...!\n"))
        << locked.err.toStdString();
}

// Without --profile the login window's default entry (KoneksiDefault, a list position) is used; --profile names a slot.
TEST_F(CliTest, ProfileChoice) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("kivu.ini");
    ASSERT_TRUE(QFile::copy(IniFilePath, ini));
    WriteTestProfile(ini, 2, "Cabang", "kivu_tidak_ada");
    struct Case {
        QString koneksiDefault;
        QStringList profile;
        int exitCode;
    };
    const QList<Case> cases{
        {"0", {}, 0}, {"1", {}, 1}, {"7", {}, 0}, {"1", {"--profile", "1"}, 0}, {"0", {"--profile", "2"}, 1}};
    for (const Case& c : cases) {
        IniWriteString(ini, "Configuration", "KoneksiDefault", c.koneksiDefault);
        const CliRun r = run(QStringList{"period", "--ini", ini, "--user", "admin"} + c.profile);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.koneksiDefault.toStdString() << " " << c.profile.join(' ').toStdString();
        EXPECT_EQ(r.err.contains("Maaf, tidak dapat terhubung ke database !"), c.exitCode == 1) << r.err.toStdString();
    }
}

TEST_F(CliTest, BadUsageExitsWithTwo) {
    QTemporaryDir dir;
    const QList<QStringList> cases{{"export"},
                                   {"export", "--folder", dir.path(), "--bogus"},
                                   {"export", "--folder", dir.filePath("missing")},
                                   {"period", "--profile", "99"},
                                   {"period", "--date", "11-12-2026"},
                                   {"period", "stray"},
                                   {"nothing"}};
    for (const QStringList& args : cases) {
        const CliRun r = run(args + login());
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << args.join(' ').toStdString();
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}
