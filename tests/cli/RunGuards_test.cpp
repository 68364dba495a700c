#include "KivuCli.h"
#include "ServerTools.h"
#include "TestDatabase.h"
#include "core/Cipher.h"
#include "core/Ini.h"
#include "core/Machine.h"
#include "core/Session.h"
#include "db/Tdm_bpr1.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace kivu;

// Runs of kivu-cli that meet each other or a hostile setting: many at once, a database account without some
// right, a name or a file that is too large.
class RunGuardsTest : public DbSuite {
protected:
    // The memory limit of the large import run, and a file far larger.
    static constexpr qint64 kLimitKb = 160 * 1024; // the tool alone reserves about 80 MB
    static constexpr qint64 kFileBytes = qint64(256) << 20;

    void SetUp() override {
        exec("DELETE FROM daftar_dblock");
        exec("REPLACE INTO parameter (id, `value`) VALUES ('MAX_LIMIT_PC', '2')");
    }
    static void addCliUser() {
        exec("DELETE FROM `user` WHERE `user` = 'ujicli'");
        exec("INSERT INTO `user` (`user`, `password`, nama, `level`, kd_cabang, flg_block, tgl_expired, user_code) "
             "SELECT 'ujicli', MD5('Rahasia1'), 'Uji CLI', 2, kd_cabang, 'N', tgl_expired, 2 FROM `user` WHERE "
             "`user` = 'admin'");
        exec("DELETE FROM user_log WHERE `user` = 'ujicli'");
    }
};

namespace {

// A kivu-cli run started beside others; its standard input stays open until Answer.
class WaitingCli {
public:
    explicit WaitingCli(const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KIVU_PASSWORD", "admin123");
        p_.setProcessEnvironment(env);
        p_.start(KIVU_BINARY_DIR "/bin/kivu-cli", args);
    }
    // Until the run asks its question (true) or ends without one (false); at most a minute.
    bool Asks() {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000) {
            err_ += QString::fromLocal8Bit(p_.readAllStandardError());
            if (err_.contains("Konfirmasi:"))
                return true;
            if (p_.state() == QProcess::NotRunning)
                return false;
            p_.waitForReadyRead(50);
        }
        ADD_FAILURE() << "the run neither asked nor ended: " << err_.toStdString();
        return false;
    }
    void Answer(const QByteArray& answer) {
        p_.write(answer);
        p_.waitForBytesWritten(10000);
        p_.closeWriteChannel();
    }
    int Finish() {
        if (p_.state() != QProcess::NotRunning) {
            EXPECT_TRUE(p_.waitForFinished(60000));
        }
        err_ += QString::fromLocal8Bit(p_.readAllStandardError());
        return p_.exitStatus() == QProcess::NormalExit ? p_.exitCode() : -1;
    }
    const QString& Err() const { return err_; }
    void Signal(int number) { ::kill(pid_t(p_.processId()), number); }
    qint64 Pid() const { return p_.processId(); }

private:
    QProcess p_;
    QString err_;
};

// Whether the process holds a flock on the file (from /proc/locks, without touching the lock itself).
bool HoldsFlock(qint64 pid, const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    QFile locks("/proc/locks");
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inode = ":" + QByteArray::number(quint64(st.st_ino)) + " ";
    for (const QByteArray& line : locks.readAll().split('\n'))
        if (line.contains("FLOCK") && line.contains(" " + QByteArray::number(pid) + " ") && line.contains(inode))
            return true;
    return false;
}

// A database account that may do everything in the suite's database except `right` on `table`, and a profile
// (slot 9 of its own INI file) that connects as it.
class AccountWithout {
public:
    AccountWithout(const QString& right, const QString& table) {
        user_ = QString("kivu_n%1").arg(QCoreApplication::applicationPid());
        const QString db = DbSuite::databaseName();
        const QString account = "'" + user_ + "'@'127.0.0.1'";
        QStringList rights{"SELECT", "INSERT", "UPDATE", "DELETE", "EXECUTE", "CREATE TEMPORARY TABLES"};
        rights.removeAll(right);
        QString script = "DROP USER IF EXISTS " + account + ";\nCREATE USER " + account + " IDENTIFIED BY 'Rahasia" +
                         user_ + "';\nGRANT " + rights.join(", ") + " ON `" + db + "`.* TO " + account + ";\n";
        QStringList tables;
        TestServer::runQuery("SELECT table_name FROM information_schema.tables WHERE table_schema = '" + db +
                                 "' AND table_type = 'BASE TABLE'",
                             &tables);
        for (const QString& t : tables)
            if (t != table)
                script += "GRANT " + right + " ON `" + db + "`.`" + t + "` TO " + account + ";\n";
        QString error;
        EXPECT_TRUE(TestServer::runScript({}, script.toUtf8(), &error)) << error.toStdString();
        ini_ = dir_.filePath("kivu.ini");
        QFile::copy(IniFilePath, ini_);
        WriteTestProfile(ini_, 9, "Terbatas", db);
        IniWriteString(ini_, "KONEKSI_09", "UserName", EncryptText(user_));
        IniWriteString(ini_, "KONEKSI_09", "Password", EncryptText("Rahasia" + user_));
    }
    ~AccountWithout() { TestServer::runScript({}, ("DROP USER IF EXISTS '" + user_ + "'@'127.0.0.1';").toUtf8()); }
    QStringList Login(const QString& name) const { return {"--ini", ini_, "--profile", "9", "--user", name}; }

private:
    QTemporaryDir dir_;
    QString user_;
    QString ini_;
};

} // namespace

// Ten runs started together, ten times, with a limit of two per workstation: exactly two get in while all are
// running, and once all have ended no registration is left behind.
TEST_F(RunGuardsTest, TenRunsAtOnceKeepTheInstanceLimit) {
    QTemporaryDir dir;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<WaitingCli>> runs;
        for (int i = 0; i < 10; ++i)
            runs.push_back(std::make_unique<WaitingCli>(QStringList{"import", "--folder", dir.path()} + AdminLogin()));
        int admitted = 0;
        for (auto& run : runs)
            admitted += run->Asks() ? 1 : 0;
        EXPECT_EQ(admitted, 2);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM daftar_dblock"), "2");
        for (auto& run : runs)
            run->Answer("t\n");
        int refused = 0;
        for (auto& run : runs) {
            const int status = run->Finish();
            EXPECT_EQ(status, 1) << run->Err().toStdString();
            refused += run->Err().contains("melebihi jumlah yang ditetapkan (max 2/PC)") ? 1 : 0;
        }
        EXPECT_EQ(refused, 8);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM daftar_dblock"), "0");
    }
}

// An account that may not set the block, or may not log a failure, cannot be used to guess without limit: every
// attempt is refused with the right it lacks, and the right password does not get in either.
TEST_F(RunGuardsTest, TheLockoutNeedsItsRights) {
    addCliUser();
    struct Case {
        const char* right;
        const char* table;
        QString message;
    };
    for (const Case& c : {Case{"UPDATE", "user", "tidak berhak memblokir user di tabel user (hak UPDATE)"},
                          Case{"INSERT", "user_log", "tidak berhak mencatat login di tabel user_log (hak INSERT)"}}) {
        SCOPED_TRACE(c.right);
        AccountWithout account(c.right, c.table);
        for (const char* password : {"salah", "salah", "salah", "salah", "Rahasia1"}) {
            const CliRun r = RunKivuCli(QStringList{"period"} + account.Login("ujicli"), password);
            EXPECT_EQ(r.exitCode, 1) << password << ": " << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(c.message)) << password << ": " << r.err.toStdString();
            EXPECT_FALSE(r.out.contains("Tanggal Laporan")) << password;
        }
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM daftar_dblock"), "0");
    }
    // With every right the same name still logs in: nothing was blocked or counted meanwhile.
    const CliRun r = RunKivuCli({"period", "--ini", IniFilePath, "--user", "ujicli"}, "Rahasia1");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

// A name longer than the user table holds is an unknown name, however long: never a database error.
TEST_F(RunGuardsTest, ATooLongLoginNameIsUnknown) {
    exec("DELETE FROM vant_logbin");
    for (const int length : {31, 95, 70000}) {
        const CliRun r = RunKivuCli({"period", "--ini", IniFilePath, "--user", QString(length, 'a')});
        EXPECT_EQ(r.exitCode, 1) << length;
        EXPECT_TRUE(r.err.contains("Maaf User Name tidak ditemukan")) << length << ": " << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("Data too long")) << length;
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM vant_logbin"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM daftar_dblock"), "0");
}

// Import All of a file far larger than the memory the run may take: the files are streamed, never held.
TEST_F(RunGuardsTest, ImportOfAFileLargerThanItsMemoryLimit) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under an address-space limit";
#endif
    exec("DELETE FROM kivu_lq003");
    QTemporaryDir dir;
    const QString txt = dir.filePath("01020101.602317.0800.20261211.txt");
    {
        QFile f(txt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("H|01020101|602317|A|20261211|2\r\nD|C1|SATU||T|1\r\n");
        // Blank lines are skipped but still read: the file is large, its rows few.
        const QByteArray blanks = (QByteArray(4000, ' ') + "\r\n").repeated(256);
        for (qint64 written = 0; written < kFileBytes; written += blanks.size())
            ASSERT_EQ(f.write(blanks), blanks.size());
        f.write("D|C2|DUA||T|2\r\n");
    }
    ASSERT_EQ(::link(QFile::encodeName(txt).constData(),
                     QFile::encodeName(dir.filePath("01020101.602317.0800.20261211.ready")).constData()),
              0);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KIVU_PASSWORD", "admin123");
    p.setProcessEnvironment(env);
    p.start("/bin/sh", QStringList{"-c", QString("ulimit -v %1 && exec \"$0\" \"$@\"").arg(kLimitKb),
                                   KIVU_BINARY_DIR "/bin/kivu-cli", "import", "--folder", dir.path(), "--yes"} +
                           AdminLogin());
    ASSERT_TRUE(p.waitForFinished(300000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(no_cif ORDER BY no_cif) FROM kivu_lq003"), "C1,C2");
}

// Two exports started together into one folder: the second is told that another export is writing there and
// writes nothing; the first completes, and the folder holds its eleven pairs and nothing else.
TEST_F(RunGuardsTest, TwoExportsIntoOneFolder) {
    exec("DELETE FROM kivu_header");
    exec("DELETE FROM kivu_lq003");
    exec("INSERT INTO kivu_lq003 (flag_detail, no_cif, nama_nasabah, jenis_dpk, nominal) SELECT 'D', seq, "
         "CONCAT('NASABAH ', seq), 'T', seq FROM seq_1_to_400000");
    QTemporaryDir dir;
    WaitingCli first(QStringList{"export", "--folder", dir.path()} + AdminLogin());
    ASSERT_TRUE(first.Asks()) << first.Err().toStdString();
    first.Answer("y\n");
    // The first holds the folder from its answer on; the second comes while it writes. The lock file exists a
    // moment before it is locked: the kernel's list of locks tells when the first holds it.
    QElapsedTimer t;
    t.start();
    while (!HoldsFlock(first.Pid(), dir.filePath(".kivu-export.lock")) && t.elapsed() < 30000)
        QThread::msleep(1);
    ASSERT_TRUE(HoldsFlock(first.Pid(), dir.filePath(".kivu-export.lock"))) << first.Err().toStdString();
    // Held still while the second runs, however fast the first would be.
    first.Signal(SIGSTOP);
    const CliRun second = RunKivuCli(QStringList{"export", "--folder", dir.path(), "--yes"} + AdminLogin());
    first.Signal(SIGCONT);
    EXPECT_EQ(first.Finish(), 0) << first.Err().toStdString();
    EXPECT_EQ(second.exitCode, 1) << second.err.toStdString();
    EXPECT_TRUE(second.err.contains("Export lain sedang menulis ke folder " + QDir::toNativeSeparators(dir.path())))
        << second.err.toStdString();
    EXPECT_FALSE(second.err.contains("Proses telah selesai"));
    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files.size(), 22) << files.join(' ').toStdString();
    EXPECT_EQ(files.filter(".ready").size(), 11);
    exec("DELETE FROM kivu_lq003");
}

// Ten runs of one name with wrong passwords started together (the workstation limit raised, as for ten workstation
// users): the name's failures are counted and its passwords tested in turn, so exactly three passwords are tested
// (two told "salah", the third blocking the name) and every other run meets the block.
TEST_F(RunGuardsTest, TenWrongLoginsAtOnceTestAtMostThreePasswords) {
    addCliUser();
    exec("REPLACE INTO parameter (id, `value`) VALUES ('MAX_LIMIT_PC', '20')");
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < 10; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KIVU_PASSWORD", QString("salah%1").arg(i));
        p->setProcessEnvironment(env);
        p->start(KIVU_BINARY_DIR "/bin/kivu-cli", {"period", "--ini", IniFilePath, "--user", "ujicli"});
        runs.push_back(std::move(p));
    }
    int tested = 0, blocked = 0;
    for (auto& p : runs) {
        EXPECT_TRUE(p->waitForFinished(60000));
        const QString err = QString::fromLocal8Bit(p->readAllStandardError());
        EXPECT_EQ(p->exitCode(), 1) << err.toStdString();
        if (err.contains("password yang anda masukkan salah") || err.contains("Maaf User ID anda kami block"))
            ++tested;
        else if (err.contains("Maaf, User anda sudah di Blokir"))
            ++blocked;
        else
            ADD_FAILURE() << err.toStdString();
    }
    EXPECT_EQ(tested, 3);
    EXPECT_EQ(blocked, 7);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM user_log WHERE `user` = 'ujicli' AND ket LIKE 'Login Failed%'"), "3");
    EXPECT_EQ(scalar("SELECT flg_block FROM `user` WHERE `user` = 'ujicli'"), "Y");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM daftar_dblock"), "0");
}

// At a real limit the refusal names the runs that hold it: their computer, user, start and server connection.
TEST_F(RunGuardsTest, TheInstanceLimitNamesItsHolders) {
    // Two live registrations of this workstation, held by this process's connection.
    ASSERT_FALSE(dm_bpr1().RegisterInstance("LOGIN_KIVU_ADMIN"));
    ASSERT_FALSE(dm_bpr1().RegisterInstance("LOGIN_KIVU_ADMIN"));
    const CliRun r = RunKivuCli(QStringList{"period"} + AdminLogin());
    EXPECT_EQ(r.exitCode, 1);
    const QString holder = "- komputer " + ComputerNameOf() + ", user " + OsUserName().toUpper().trimmed() +
                           ", sejak " + QDate::currentDate().toString("dd/MM/yyyy");
    EXPECT_TRUE(r.err.contains("Penggunaan Aplikasi melebihi jumlah yang ditetapkan (max 2/PC)...!\nProgram yang "
                               "masih berjalan dengan user ini di komputer ini:\n" +
                               holder))
        << r.err.toStdString();
    EXPECT_EQ(r.err.count(holder), 2) << r.err.toStdString();
    EXPECT_EQ(r.err.count("(koneksi database " + DataModuleConnectionId() + ")"), 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Tutup salah satu program tersebut, lalu coba lagi.")) << r.err.toStdString();
    EXPECT_TRUE(dm_bpr1().UnregisterInstance("LOGIN_KIVU_ADMIN"));
    EXPECT_TRUE(dm_bpr1().UnregisterInstance("LOGIN_KIVU_ADMIN"));
    EXPECT_EQ(RunKivuCli(QStringList{"period"} + AdminLogin()).exitCode, 0);
}
