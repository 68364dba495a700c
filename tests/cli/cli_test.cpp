#include "KivuCli.h"
#include "ReportTables.h"
#include "TestDatabase.h"
#include "core/Cipher.h"
#include "core/Ini.h"
#include "core/Session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

using namespace kivu;

// The built kivu-cli against the suite's database, logged in as the demo administrator.
class CliTest : public DbSuite {};

TEST_F(CliTest, PeriodPrintsCodesAndDates) {
    const CliRun r = RunKivuCli(QStringList{"period"} + AdminLogin());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Kode Sektor LJK: 01020101\nKode LJK: 602317\nTanggal Awal: 05/12/2026\n"
                     "Tanggal Laporan: 11/12/2026\n");
    // The session's instance registration is gone again.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM daftar_dblock WHERE key_name = 'LOGIN_KIVU_ADMIN'"), "0");

    // A working date given on the command line passes the date dialog's rules and is logged as the dialog does.
    const CliRun dated = RunKivuCli(QStringList{"period", "--date", "2026-12-14"} + AdminLogin());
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
    const CliRun r = RunKivuCli(QStringList{"export", "--folder", dir.path(), "--yes"} + AdminLogin());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("[11/11] 1000 kivu_lq006: 0 baris\n")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Proses telah selesai...!, Jangan lupa klik tombol Save Point")) << r.err.toStdString();
    for (const QString& code : ReportCodes()) {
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
        const CliRun r = RunKivuCli(c.args + AdminLogin(), c.password, c.input);
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_TRUE(r.err.contains(c.message)) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.name;
    }
    exec("INSERT INTO kivu_backup_log (kode_arsip, tgl_awal, tgl_laporan) VALUES "
         "('11122026','2026-12-05','2026-12-11')");
    const CliRun r = RunKivuCli(QStringList{"export", "--folder", dir.path(), "--yes"} + AdminLogin());
    exec("DELETE FROM kivu_backup_log");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Perhatian: Maaf, Status Kirim Data Pelaporan Tgl Laporan=11 Desember 2026 sudah "
                               "ada...! (Kode Arsip : 11122026)"))
        << r.err.toStdString();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // The maintenance lock refuses everyone, administrators included.
    exec("INSERT INTO parameter (id, `value`) VALUES ('LOCK_SYSTEM', 'YA') ON DUPLICATE KEY UPDATE `value` = 'YA'");
    const CliRun locked = RunKivuCli(QStringList{"period"} + AdminLogin());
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
        const CliRun r = RunKivuCli(QStringList{"period", "--ini", ini, "--user", "admin"} + c.profile);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.koneksiDefault.toStdString() << " " << c.profile.join(' ').toStdString();
        EXPECT_EQ(r.err.contains("Maaf, tidak dapat terhubung ke database !"), c.exitCode == 1) << r.err.toStdString();
    }
}

// A connection that fails keeps the login's sentence and adds the server's or the library's own reason on the next
// line: a closed port, a refused TLS handshake and a wrong password are told apart.
TEST_F(CliTest, AFailedConnectionSaysWhy) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("kivu.ini");
    ASSERT_TRUE(QFile::copy(IniFilePath, ini));
    struct Case {
        const char* name;
        int port;
        const char* sslMode;
        QString sslCa;
        const char* password;
        const char* reason;
    };
    QList<Case> cases{{"closed port", 1, "", {}, nullptr, "Can't connect to server on '127.0.0.1'"},
                      {"wrong password", TestServer::port(), "", {}, "salah", "Access denied for user"}};
    if (TestServer::tlsPort() != 0)
        cases.append(
            {"refused handshake", TestServer::tlsPort(), "VERIFY_CA", TestServer::otherCa(), nullptr, "TLS/SSL error"});
    for (const Case& c : cases) {
        WriteTestProfile(ini, 2, "Gagal", databaseName());
        IniWriteString(ini, "KONEKSI_02", "Port", QString::number(c.port));
        IniWriteString(ini, "KONEKSI_02", "SslMode", c.sslMode);
        IniWriteString(ini, "KONEKSI_02", "SslCa", c.sslCa);
        if (c.password)
            IniWriteString(ini, "KONEKSI_02", "Password", EncryptText(c.password));
        const CliRun r = RunKivuCli({"period", "--ini", ini, "--user", "admin", "--profile", "2"});
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_TRUE(r.err.contains("Maaf, tidak dapat terhubung ke database !\nPeriksa kembali seting user dan "
                                   "password database anda !\n" +
                                   QString(c.reason)))
            << c.name << ": " << r.err.toStdString();
    }
}

// A scheduled run's password: a file only its owner may read, or one line on standard input.
TEST_F(CliTest, PasswordFromAPrivateFileOrStandardInput) {
    QTemporaryDir dir;
    const QString file = dir.filePath("kivu.pass");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("admin123\n");
    f.close();
    struct Case {
        QFile::Permissions mode;
        int exitCode;
    };
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
    const QList<Case> cases{
        {owner, 0}, {QFile::ReadOwner, 0}, {owner | QFile::ReadGroup, 1}, {owner | QFile::ReadOther, 1}};
    const QString failures = "SELECT COUNT(*) FROM user_log";
    for (const Case& c : cases) {
        ASSERT_TRUE(QFile::setPermissions(file, c.mode));
        const QString before = scalar(failures);
        const CliRun r = RunKivuCli(QStringList{"period", "--password-file", file} + AdminLogin(), QString());
        EXPECT_EQ(r.exitCode, c.exitCode) << int(c.mode) << r.err.toStdString();
        if (c.exitCode == 1) {
            EXPECT_TRUE(r.err.contains("hanya dapat dibaca pemiliknya")) << r.err.toStdString();
            EXPECT_EQ(scalar(failures), before) << "refused before any login was tried";
        }
    }
    const CliRun missing =
        RunKivuCli(QStringList{"period", "--password-file", dir.filePath("tidak-ada")} + AdminLogin(), QString());
    EXPECT_EQ(missing.exitCode, 1);
    const CliRun piped = RunKivuCli(QStringList{"period"} + AdminLogin(), QString(), "admin123\n");
    EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
}

TEST_F(CliTest, BadUsageExitsWithTwo) {
    QTemporaryDir dir;
    const QList<QStringList> cases{{"export"},
                                   {"export", "--folder", dir.path(), "--bogus"},
                                   {"export", "--folder", dir.filePath("missing")},
                                   {"period", "--profile", "99"},
                                   {"period", "--date", "11-12-2026"},
                                   {"period", "--date", "0226-12-14"},
                                   {"period", "--date", "20261-12-14"},
                                   {"period", "stray"},
                                   {"nothing"}};
    for (const QStringList& args : cases) {
        const CliRun r = RunKivuCli(args + AdminLogin());
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << args.join(' ').toStdString();
    }
    // The INI file must be a regular file.
    const CliRun folderAsIni = RunKivuCli({"period", "--ini", dir.path(), "--user", "admin"});
    EXPECT_EQ(folderAsIni.exitCode, 2);
    EXPECT_TRUE(folderAsIni.err.startsWith("Berkas INI bukan berkas biasa: ")) << folderAsIni.err.toStdString();
    // A profile's port is 1..65535, and its INI file a regular file.
    const QString ini = dir.filePath("baru.ini");
    const QStringList profile{"profile", "--slot", "1", "--name", "X", "--database", "d"};
    for (const QStringList& extra : QList<QStringList>{{"--ini", ini, "--port", "0"},
                                                       {"--ini", ini, "--port", "65536"},
                                                       {"--ini", ini, "--port", "33o6"},
                                                       {"--ini", dir.path(), "--port", "3306"}}) {
        const CliRun r = RunKivuCli(profile + extra, "admin123", "rahasia\n");
        EXPECT_EQ(r.exitCode, 2) << extra.join(' ').toStdString();
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

namespace {

// A kivu-cli run that the test can signal while it works.
class RunningCli {
public:
    RunningCli(const QStringList& args, const QString& password) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KIVU_PASSWORD", password);
        p_.setProcessEnvironment(env);
        p_.start(KIVU_BINARY_DIR "/bin/kivu-cli", args);
        EXPECT_TRUE(p_.waitForStarted(10000));
        p_.closeWriteChannel();
    }
    // Waits (at most 30 s) until the standard error holds `text`.
    bool waitForError(const QString& text) {
        QElapsedTimer t;
        t.start();
        while (!err_.contains(text) && t.elapsed() < 30000 && p_.state() == QProcess::Running) {
            p_.waitForReadyRead(100);
            err_ += QString::fromLocal8Bit(p_.readAllStandardError());
        }
        return err_.contains(text);
    }
    void signal(int number) { ::kill(pid_t(p_.processId()), number); }
    // The exit status (-1 when it did not end normally) once the run is over.
    int finish() {
        EXPECT_TRUE(p_.waitForFinished(60000));
        err_ += QString::fromLocal8Bit(p_.readAllStandardError());
        return p_.exitStatus() == QProcess::NormalExit ? p_.exitCode() : -1;
    }
    const QString& err() const { return err_; }

private:
    QProcess p_;
    QString err_;
};

QString lq003Rows(int count) {
    const QString digits = "(SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 "
                           "UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL "
                           "SELECT 9)";
    return "INSERT INTO kivu_lq003 (flag_detail, no_cif, nama_nasabah, jenis_dpk, nominal) SELECT 'D', n, "
           "CONCAT('NASABAH ', n), 'T', n FROM (SELECT a.d + 10 * b.d + 100 * c.d + 1000 * e.d + 10000 * f.d + "
           "100000 * g.d AS n FROM " +
           digits + " a, " + digits + " b, " + digits + " c, " + digits + " e, " + digits + " f, " + digits +
           " g) s WHERE n < " + QString::number(count);
}

qint64 abortedClients() {
    return DbSuite::scalar("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = "
                           "'ABORTED_CLIENTS'")
        .toLongLong();
}

} // namespace

// Ctrl-C or SIGTERM while the export writes a form of 400000 rows: no ".txt" or ".ready" of that form (nor of any
// other, nothing was in place yet), no temporary file, no header row; the instance registration is gone, so
// interrupted runs never lock the user out, and the tool exits with 128 + the signal's number.
TEST_F(CliTest, InterruptedExportLeavesNoSubmissionFileAndNoRegistration) {
    exec("DELETE FROM kivu_header");
    exec(lq003Rows(400000));
    struct Case {
        int signal;
        bool whileWriting; // else at once when the form begins (its rows are still being read)
    };
    for (const Case c : {Case{SIGINT, true}, Case{SIGTERM, false}}) {
        SCOPED_TRACE(c.signal == SIGINT ? "SIGINT while writing" : "SIGTERM while reading");
        QTemporaryDir dir;
        RunningCli cli(QStringList{"export", "--folder", dir.path(), "--yes"} + AdminLogin(), "admin123");
        ASSERT_TRUE(cli.waitForError("[8/11] 0800 kivu_lq003")) << cli.err().toStdString();
        if (c.whileWriting) {
            // The temporary name carries the run.
            auto part = [&] {
                const QStringList parts = QDir(dir.path()).entryList({"01020101.602317.0800.20261211.txt.*.part"});
                return parts.isEmpty() ? QString() : dir.filePath(parts.first());
            };
            QElapsedTimer t;
            t.start();
            while (QFileInfo(part()).size() < 100000 && t.elapsed() < 30000)
                QTest::qWait(10);
            ASSERT_GE(QFileInfo(part()).size(), 100000) << "the form's lines were not being written";
        }
        cli.signal(c.signal);
        EXPECT_EQ(cli.finish(), 128 + c.signal) << cli.err().toStdString();
        EXPECT_TRUE(cli.err().contains("Proses Export Form 0800 GAGAL...!\nDihentikan oleh "))
            << cli.err().toStdString();
        EXPECT_FALSE(cli.err().contains("Proses telah selesai"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM daftar_dblock"), "0");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_header WHERE periode_data = '20261211'"), "0");
    }
    exec("TRUNCATE TABLE kivu_lq003");
    // Two interrupted runs in a day did not use up the workstation's two instances.
    const CliRun r = RunKivuCli(QStringList{"period"} + AdminLogin());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

// Runs ended by SIGKILL (a power cut, the task manager) leave their registrations and the temporary files of the
// form they were writing. Their rows no longer count: after two such ends a third run is admitted and removes them.
// The next export into the folder removes the temporary files, names and national IDs among them.
TEST_F(CliTest, KilledRunsLeaveNeitherTheLimitNorTheirFiles) {
    exec("DELETE FROM kivu_header");
    exec("DELETE FROM daftar_dblock");
    exec("REPLACE INTO parameter (id, `value`) VALUES ('MAX_LIMIT_PC', '2')");
    exec(lq003Rows(400000));
    QTemporaryDir dir;
    auto parts = [&] {
        return QDir(dir.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden);
    };
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        RunningCli cli(QStringList{"export", "--folder", dir.path(), "--yes"} + AdminLogin(), "admin123");
        ASSERT_TRUE(cli.waitForError("[8/11] 0800 kivu_lq003")) << cli.err().toStdString();
        QElapsedTimer t;
        t.start();
        auto written = [&] {
            const QStringList p = QDir(dir.path()).entryList({"01020101.602317.0800.20261211.txt.*.part"});
            return p.isEmpty() ? 0 : QFileInfo(dir.filePath(p.first())).size();
        };
        while (written() < 100000 && t.elapsed() < 30000)
            QTest::qWait(10);
        ASSERT_GE(written(), 100000) << "the form's lines were not being written";
        cli.signal(SIGKILL);
        EXPECT_EQ(cli.finish(), -1);
        // The killed run's row stays; the second run's registration removed the first's.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM daftar_dblock"), "1");
    }
    EXPECT_GE(parts().size(), 4) << parts().join(' ').toStdString();

    const CliRun third = RunKivuCli(QStringList{"period"} + AdminLogin());
    EXPECT_EQ(third.exitCode, 0) << third.err.toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM daftar_dblock"), "0");

    exec("TRUNCATE TABLE kivu_lq003");
    const CliRun next = RunKivuCli(QStringList{"export", "--folder", dir.path(), "--yes"} + AdminLogin());
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
    EXPECT_EQ(parts(), QStringList{});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 22);
}

// Every run closes its connection, whatever its end: the server counts no aborted client.
// (Other test programs share the server and may abort clients meanwhile, hence a few tries.)
TEST_F(CliTest, EveryRunClosesItsConnection) {
    QTemporaryDir dir;
    const QList<QPair<QStringList, QString>> runs{
        {QStringList{"period"} + AdminLogin(), "admin123"},
        {{"period", "--ini", IniFilePath, "--user", "tidakada"}, "x"},
        {QStringList{"export", "--folder", dir.path()} + AdminLogin(), "admin123"}};
    for (const auto& [args, password] : runs) {
        bool clean = false;
        for (int attempt = 0; attempt < 4 && !clean; ++attempt) {
            const qint64 before = abortedClients();
            RunKivuCli(args, password, "n\n");
            clean = abortedClients() == before;
        }
        EXPECT_TRUE(clean) << args.join(' ').toStdString();
    }
}

// Wrong passwords are counted over separate runs: the third blocks the name with the login window's log line,
// and the fourth run meets the block.
TEST_F(CliTest, LoginTriedFourTimesFromSeparateRuns) {
    exec("DELETE FROM `user` WHERE `user` = 'ujicli'");
    exec("INSERT INTO `user` (`user`, `password`, nama, `level`, kd_cabang, flg_block, tgl_expired, user_code) "
         "SELECT 'ujicli', MD5('Rahasia1'), 'Uji CLI', 2, kd_cabang, 'N', tgl_expired, 2 FROM `user` WHERE "
         "`user` = 'admin'");
    const QStringList args{"period", "--ini", IniFilePath, "--user", "ujicli"};
    const QString wrong = "Maaf, user dan password yang anda masukkan salah...!\nPeriksa kembali penulisan user dan "
                          "password anda !\n";
    const QStringList expected{
        wrong, wrong + "Anda sudah melakukan kesalahan 2 kali...\nUntuk ke 3 kali User ID anda akan kami block...",
        "Maaf User ID anda kami block...!\nKejadian ini telah kami catat di log\nHarap hubungi Administrator"};
    for (int i = 0; i < 3; ++i) {
        const CliRun r = RunKivuCli(args, "salah");
        EXPECT_EQ(r.exitCode, 1) << i;
        EXPECT_TRUE(r.err.contains(expected[i])) << i << ": " << r.err.toStdString();
    }
    const CliRun fourth = RunKivuCli(args, "Rahasia1");
    EXPECT_EQ(fourth.exitCode, 1);
    EXPECT_TRUE(fourth.err.contains("Maaf, User anda sudah di Blokir, \nanda tidak berhak menggunakan Aplikasi ini"))
        << fourth.err.toStdString();
    EXPECT_EQ(scalar("SELECT flg_block FROM `user` WHERE `user` = 'ujicli'"), "Y");
    QStringList lines;
    TestServer::runQuery("SELECT ket FROM `" + databaseName() +
                             "`.user_log WHERE `user` = 'ujicli' AND kd_menu = 'fr_LoginBPR' ORDER BY waktu, ket",
                         &lines);
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    for (const char* line :
         {"Login Failed, ke : 1 : ujicli Tanggal System : ", "Login Failed, ke : 2 : ujicli Tanggal System : ",
          "Login Failed > 2, Block User : ujicli Tanggal System : "})
        EXPECT_EQ(lines.filter(line).size(), 1) << line; // one second can hold all three: no order by time
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM daftar_dblock"), "0");
}

// The terminal gets every value that refused an export, not only the first twenty.
TEST_F(CliTest, RefusedExportPrintsEveryProblem) {
    exec("DELETE FROM kivu_lq003");
    exec(lq003Rows(26)
             .replace("CONCAT('NASABAH ', n)", "CONCAT('A|', n)")
             .replace("SELECT 'D', n,", "SELECT 'D', n + 1,"));
    QTemporaryDir dir;
    const CliRun r = RunKivuCli(QStringList{"export", "--folder", dir.path(), "--yes"} + AdminLogin());
    exec("DELETE FROM kivu_lq003");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Export All dibatalkan, belum ada file yang ditulis: 26 nilai")) << r.err.toStdString();
    EXPECT_EQ(r.err.count("kolom nama_nasabah: berisi tanda \"|\""), 26);
    EXPECT_FALSE(r.err.contains("masalah lainnya"));
    EXPECT_TRUE(r.err.contains("Form 0800 (kivu_lq003), no_cif=26, kolom nama_nasabah"));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}
