#include "ArchiveFixtures.h"
#include "PrivateServer.h"
#include "ServerTools.h"
#include "console/logic/SubmissionImport.h"
#include "core/Session.h"
#include "db/PipeFileLoader.h"
#include "db/TransactionGuard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <optional>
#include <thread>

using namespace kivu;

namespace {

const QDate kPerTgl(2026, 12, 11);

QString fileOf(const QTemporaryDir& dir, const QString& code, const char* ext) {
    return dir.filePath("01020101.600123." + code + ".20261211." + ext);
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

int logRows() {
    return DbSuite::scalar("SELECT COUNT(*) FROM vant_logbin").toInt();
}

} // namespace

class ImportTest : public DbSuite {
protected:
    void SetUp() override {
        ClearReportTables();
        exec("DELETE FROM vant_logbin");
    }
    static SubmissionExport::Outcome exportAll(const QTemporaryDir& dir) {
        ScriptedPrompter quiet;
        return SubmissionExport({"01020101", "600123", kPerTgl}).WriteAll(dir.path());
    }
    static SubmissionImport::Outcome importAll(const QTemporaryDir& dir, ExportObserver* observer = nullptr) {
        SubmissionImport run({"600123", kPerTgl}, observer);
        return run.LoadAll(dir.path());
    }
};

// One file into kivu_op001 (text, date and number columns), which holds one row beforehand.
TEST_F(ImportTest, LoadPipeFileFixtures) {
    struct Case {
        const char* name;
        QByteArray file;
        QStringList rows; // sandi_kantor|tanggal|saldo_awal|debet|kredit|saldo_akhir, flag first
        int refused;
    };
    const QList<Case> cases{
        {"header only", "H|01020101|600123|A|20261211|0\r\n", {}, 0},
        {"blank middle line",
         "H\r\nD|001|20261207|1|2|3|4\r\n\r\n  \t\r\nD|002|20261207|5|6|7|8\r\n",
         {"D|001|2026-12-07|1|2|3|4", "D|002|2026-12-07|5|6|7|8"},
         0},
        {"short line", "H\r\nD|001|20261207|1|2|3\r\nD|002|20261207|5|6|7|8\r\n", {"D|002|2026-12-07|5|6|7|8"}, 1},
        {"surplus field",
         "H\r\nD|001|20261207|1|2|3|4|\r\nD|002|20261207|5|6|7|8\r\n",
         {"D|002|2026-12-07|5|6|7|8"},
         1},
        {"empty number, date and text fields",
         "H\r\nD|003|||||\r\n|004|20261207|1|1|1|\r\n",
         {"D|003|1899-12-30|0|0|0|0", "|004|2026-12-07|1|1|1|0"},
         0},
        {"three date forms",
         "H\r\nD|001|20261207|1|1|1|1\r\nD|002|2026-12-08|1|1|1|1\r\nD|003|12/9/2026|1|1|1|1\r\n",
         {"D|001|2026-12-07|1|1|1|1", "D|002|2026-12-08|1|1|1|1", "D|003|2026-12-09|1|1|1|1"},
         0},
        {"impossible dates and numbers",
         "H\r\nD|001|20261332|1|1|1|1\r\nD|002|31/12/2026|1|1|1|1\r\nD|003|20261207|12x|1|1|1\r\n"
         "D|004|20261207|1e5|-2.5|.5|+3\r\nD|005|2026-02-30|1|1|1|1\r\n",
         {"D|004|2026-12-07|100000|-2.5|0.5|3"},
         4},
        {"LF and CR line ends",
         "H\nD|001|20261207|1|1|1|1\rD|002|20261207|2|2|2|2\n",
         {"D|001|2026-12-07|1|1|1|1", "D|002|2026-12-07|2|2|2|2"},
         0},
        {"fields trimmed but the last", "H\r\n D | 005 |20261207| 1 |1|1|1 \r\n", {"D|005|2026-12-07|1|1|1|1"}, 0},
        {"duplicate key refused by the server",
         "H\r\nD|001|20261207|1|1|1|1\r\nD|002|20261207|2|2|2|2\r\nD|001|20261207|3|3|3|3\r\n",
         {"D|001|2026-12-07|1|1|1|1", "D|002|2026-12-07|2|2|2|2"},
         1},
        {"header line never read", "D|009|20261207|9|9|9|9\r\nD|001|20261207|1|1|1|1", {"D|001|2026-12-07|1|1|1|1"}, 0},
    };
    QTemporaryDir dir;
    const QString target = SessionDatabase + ".kivu_op001";
    for (const Case& c : cases) {
        exec("DELETE FROM kivu_op001");
        exec("DELETE FROM vant_logbin");
        exec("INSERT INTO kivu_op001 VALUES ('D','999','2026-01-01',1,1,1,1)");
        const QString path = dir.filePath("fixture.txt");
        writeBytes(path, c.file);
        EXPECT_TRUE(dm_bpr1().LoadPipeFile(path, target, false)) << c.name;
        EXPECT_EQ(TableRows("kivu_op001"), c.rows) << c.name;
        EXPECT_EQ(logRows(), c.refused) << c.name;
    }
    // Keeping the rows appends.
    writeBytes(dir.filePath("keep.txt"), "H\r\nD|777|20261207|1|1|1|1\r\n");
    EXPECT_TRUE(dm_bpr1().LoadPipeFile(dir.filePath("keep.txt"), target, true));
    EXPECT_EQ(TableRows("kivu_op001").size(), 2);
}

// A blank path does nothing; a file that cannot be read raises before the table changes.
TEST_F(ImportTest, LoadPipeFileWithoutAFile) {
    exec("INSERT INTO kivu_op001 VALUES ('D','999','2026-01-01',1,1,1,1)");
    EXPECT_FALSE(dm_bpr1().LoadPipeFile("  ", "kivu_op001", false));
    QTemporaryDir dir;
    EXPECT_THROW(dm_bpr1().LoadPipeFile(dir.filePath("missing.txt"), "kivu_op001", false), FileError);
    EXPECT_THROW(dm_bpr1().LoadPipeFile(dir.path(), "kivu_op001", false), FileError);
    EXPECT_EQ(TableRows("kivu_op001"), QStringList{"D|999|2026-01-01|1|1|1|1"});
}

// Hundreds of lines go per statement; a refused statement is tried line by line, so only the bad lines
// (wherever they sit in a batch) stay out, each logged with its line number.
TEST_F(ImportTest, BatchesKeepEveryGoodLine) {
    QByteArray file = "H|01020101|600123|A|20261211|1000\r\n";
    for (int i = 1; i <= 1000; ++i) {
        const QByteArray cif = i == 10 ? QByteArray("C0003") : "C" + QByteArray::number(i).rightJustified(4, '0');
        file += "D|" + cif + "|N" + QByteArray::number(i) + "||" + (i == 700 ? "TT" : "T") + "|" +
                QByteArray::number(i) + "\r\n";
    }
    QTemporaryDir dir;
    writeBytes(dir.filePath("lq003.txt"), file);
    PipeFileLoader loader("kivu_lq003");
    EXPECT_GT(loader.BatchRows(), 100);
    PipeLoadResult r;
    PipeFileReader reader(dir.filePath("lq003.txt"));
    TransactionGuard::Run([&] { r = loader.Load(reader, false); });
    EXPECT_EQ(r.inserted, 998);
    EXPECT_EQ(r.refused, 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_lq003"), "998");
    EXPECT_EQ(scalar("SELECT SUM(nominal) FROM kivu_lq003"), QString::number(500500 - 10 - 700));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM vant_logbin WHERE source_bin LIKE '%baris 11:%' OR "
                     "source_bin LIKE '%baris 701:%'"),
              "2");
}

// All eleven tables go out through Export All and come back through Import All with the same rows.
TEST_F(ImportTest, RoundTripOfTheElevenTables) {
    FillAllReportTables();
    QMap<QString, QStringList> expected;
    for (const QString& t : ReportTables()) {
        expected[t] = TableRows(t, true);
        ASSERT_FALSE(expected[t].isEmpty()) << t.toStdString();
    }
    QTemporaryDir dir;
    ASSERT_EQ(exportAll(dir), SubmissionExport::Outcome::Complete);
    ClearReportTables();
    ScriptedPrompter prompter;
    ASSERT_EQ(importAll(dir), SubmissionImport::Outcome::Complete);
    for (const QString& t : ReportTables())
        EXPECT_EQ(TableRows(t), expected[t]) << t.toStdString();
    EXPECT_EQ(prompter.texts(), QStringList{SubmissionExport::DoneMessage()});
    EXPECT_EQ(logRows(), 0);
    EXPECT_EQ(scalar("SELECT nama_debitur FROM kivu_cr006 WHERE no_rekening = '0102123'"),
              QString::fromUtf8("\xC3\x89mile Fa\xC3\xA7"
                                "ade \xE2\x82\xAC"));
    EXPECT_EQ(scalar("SELECT tanggal_perubahan_kualitas FROM kivu_cr009 WHERE no_rekening = '049'"), "2025-09-08");
}

// The ".ready" twin decides what remains; a form without its ".txt" keeps its rows.
TEST_F(ImportTest, TwinsThatDifferAndMissingFiles) {
    exec("INSERT INTO kivu_lq004 VALUES ('D','C1','TETAP',NULL,'T',1)");
    QTemporaryDir dir;
    writeBytes(fileOf(dir, "0800", "txt"),
               "H|01020101|600123|A|20261211|2\r\nD|C1|DARI TXT||T|1\r\nD|C2|DARI TXT||T|2\r\n");
    writeBytes(fileOf(dir, "0800", "ready"), "H|01020101|600123|A|20261211|1\r\nD|C3|DARI READY||T|3\r\n");
    writeBytes(fileOf(dir, "0900", "ready"), "H|01020101|600123|A|20261211|1\r\nD|C9|TANPA TXT||T|9\r\n");
    ScriptedPrompter prompter;
    SubmissionImport run({"600123", kPerTgl});
    ASSERT_EQ(run.LoadAll(dir.path()), SubmissionImport::Outcome::Complete);
    EXPECT_EQ(TableRows("kivu_lq003"), QStringList{"D|C3|DARI READY||T|3"});
    EXPECT_EQ(TableRows("kivu_lq004"), QStringList{"D|C1|TETAP|NULL|T|1"});
    ASSERT_EQ(run.Forms().size(), 1);
    EXPECT_EQ(run.Forms()[0].kodeForm, "0800");
    EXPECT_EQ(run.Forms()[0].rows, 1);

    // A folder without any file of the date is no success.
    QTemporaryDir empty;
    prompter.clear();
    EXPECT_EQ(importAll(empty), SubmissionImport::Outcome::Failed);
    EXPECT_EQ(prompter.texts(),
              QStringList{"Tidak ada file laporan tanggal 11 Desember 2026 di folder " +
                          QDir::toNativeSeparators(empty.path()) + "...!\r\nTidak ada data yang berubah."});
    EXPECT_EQ(TableRows("kivu_lq003"), QStringList{"D|C3|DARI READY||T|3"});
}

// Refused lines are skipped and logged; the run ends with a warning naming each form and its count.
TEST_F(ImportTest, RefusedLinesEndInAWarning) {
    QTemporaryDir dir;
    const QByteArray lq = "H|01020101|600123|A|20261211|3\r\nD|C1|A||T|1\r\nD|C2|B||T|x\r\nD|C3|C||T\r\n";
    writeBytes(fileOf(dir, "0800", "txt"), lq);
    writeBytes(fileOf(dir, "0800", "ready"), lq);
    const QByteArray op = "H|01020101|600123|A|20261211|2\r\nD|001|20261207|1|1|1|1\r\nD|002|tanggal|1|1|1|1\r\n";
    writeBytes(fileOf(dir, "0011", "txt"), op);
    writeBytes(fileOf(dir, "0011", "ready"), op);
    ScriptedPrompter prompter;
    EXPECT_EQ(importAll(dir), SubmissionImport::Outcome::CompleteWithRefusals);
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].kind, 2);
    EXPECT_EQ(prompter.last(), "Proses Import selesai, tetapi ada baris yang ditolak:\r\n"
                               "Form 0011 (kivu_op001): 1 baris ditolak\r\n"
                               "Form 0800 (kivu_lq003): 2 baris ditolak\r\n"
                               "Baris yang ditolak tercatat di vant_logbin.\r\n" +
                                   SubmissionImport::SaveStaysOffMessage());
    EXPECT_EQ(TableRows("kivu_lq003"), QStringList{"D|C1|A||T|1"});
    EXPECT_EQ(logRows(), 3) << "identical twins are loaded and logged once";
}

// Whatever goes wrong, every report table stays as it was and no success message is shown.
TEST_F(ImportTest, FailuresLeaveEveryTableAsItWas) {
    FillAllReportTables();
    QTemporaryDir dir;
    ASSERT_EQ(exportAll(dir), SubmissionExport::Outcome::Complete);
    ChangeAllReportTables();
    const QStringList tables = ReportTables();
    const QStringList before = Checksums(tables);

    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> restore;
        QString messagePart;
    };
    std::unique_ptr<RestrictedAccount> account;
    QString readyPath = fileOf(dir, "0100", "ready");
    const QList<Case> cases{
        {"a .ready missing", [&] { QFile::rename(readyPath, readyPath + ".x"); },
         [&] { QFile::rename(readyPath + ".x", readyPath); },
         "Proses Import Form 0100 GAGAL...!\r\nFile tidak ditemukan: " + QDir::toNativeSeparators(readyPath)},
        {"a file that cannot be read",
         [&] {
             QFile::rename(readyPath, readyPath + ".x");
             QDir().mkdir(readyPath);
         },
         [&] {
             QDir().rmdir(readyPath);
             QFile::rename(readyPath + ".x", readyPath);
         },
         "Proses Import Form 0100 GAGAL...!\r\nFile tidak dapat"},
        {"an account that may not DELETE the last table",
         [&] {
             QStringList deletable = tables;
             deletable.removeAll("kivu_lq006");
             deletable << "vant_logbin";
             account = std::make_unique<RestrictedAccount>(deletable);
         },
         [&] { account.reset(); }, "Proses Import Form 1000 GAGAL...!\r\n"},
        {"a report table renamed away", [&] { exec("RENAME TABLE kivu_op002 TO kivu_op002_x"); },
         [&] { exec("RENAME TABLE kivu_op002_x TO kivu_op002"); }, "Proses Import Form 0012 GAGAL...!\r\n"},
    };
    for (const Case& c : cases) {
        c.arrange();
        std::optional<ScopedRepair> repair(std::in_place, c.restore);
        ScriptedPrompter prompter;
        EXPECT_EQ(importAll(dir), SubmissionImport::Outcome::Failed) << c.name;
        repair.reset();
        EXPECT_EQ(Checksums(tables), before) << c.name;
        EXPECT_FALSE(prompter.contains(SubmissionExport::DoneMessage())) << c.name;
        ASSERT_EQ(prompter.messages().size(), 1) << c.name;
        EXPECT_TRUE(prompter.last().startsWith(c.messagePart) &&
                    prompter.last().endsWith("Tidak ada data yang berubah."))
            << c.name << ": " << prompter.last().toStdString();
    }

    // The connection killed while the sixth form loads: the forms already loaded are rolled back too.
    {
        ScriptedPrompter prompter;
        FormHook hook;
        hook.onFormBegin = [](int index) {
            if (index == 5)
                KillDataModuleConnection();
        };
        EXPECT_EQ(importAll(dir, &hook), SubmissionImport::Outcome::Failed);
        EXPECT_EQ(Checksums(tables), before);
        EXPECT_FALSE(prompter.contains(SubmissionExport::DoneMessage()));
    }
    // And the next run, on the reopened connection, loads everything.
    ScriptedPrompter prompter;
    EXPECT_EQ(importAll(dir), SubmissionImport::Outcome::Complete);
    EXPECT_NE(Checksums(tables), before);
}

// A file whose detail lines differ from its header's count (a half-copied file), or whose header holds no count,
// is refused with both numbers named, and nothing changes.
TEST_F(ImportTest, FilesThatDisagreeWithTheirHeaderAreRefused) {
    FillAllReportTables();
    const QStringList tables = ReportTables();
    const QStringList before = Checksums(tables);
    QByteArray ten;
    for (int i = 1; i <= 10; ++i)
        ten += "D|C" + QByteArray::number(i) + "|N||T|" + QByteArray::number(i) + "\r\n";
    struct Case {
        const char* name;
        QByteArray ready;
        QString detail;
    };
    const QList<Case> cases{
        {"shorter", "H|01020101|600123|A|20261211|50\r\n" + ten, "header menyebut 50 baris, file berisi 10 baris"},
        {"longer", "H|01020101|600123|A|20261211|9\r\n" + ten, "header menyebut 9 baris, file berisi 10 baris"},
        {"no count", "H\r\n" + ten, "tidak sah"},
        {"no header", ten, "tidak sah"},
        {"empty", "", "tidak sah"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        // A good form before the bad one: it must not stay loaded either.
        writeBytes(fileOf(dir, "0000", "txt"), "H|01020101|600123|A|20261211|0\r\n");
        writeBytes(fileOf(dir, "0000", "ready"), "H|01020101|600123|A|20261211|0\r\n");
        writeBytes(fileOf(dir, "0800", "txt"), "H|01020101|600123|A|20261211|0");
        writeBytes(fileOf(dir, "0800", "ready"), c.ready);
        ScriptedPrompter prompter;
        EXPECT_EQ(importAll(dir), SubmissionImport::Outcome::Failed) << c.name;
        EXPECT_EQ(Checksums(tables), before) << c.name;
        ASSERT_EQ(prompter.messages().size(), 1) << c.name;
        EXPECT_TRUE(prompter.last().startsWith("Proses Import Form 0800 GAGAL...!\r\n") &&
                    prompter.last().contains(c.detail) &&
                    prompter.last().contains(QDir::toNativeSeparators(fileOf(dir, "0800", "ready"))))
            << c.name << ": " << prompter.last().toStdString();
    }
}

// Only regular files of the folder are read: a symbolic link (even to a good file), a FIFO or a folder under a
// submission file's name is refused by name before anything is read, and the run never waits on a FIFO.
TEST_F(ImportTest, OnlyRegularFilesAreRead) {
    FillAllReportTables();
    const QStringList tables = ReportTables();
    const QStringList before = Checksums(tables);
    QTemporaryDir outside;
    const QByteArray good = "H|01020101|600123|A|20261211|1\r\nD|RAHASIA|LUAR||T|1\r\n";
    writeBytes(outside.filePath("secret.txt"), good);
    struct Case {
        const char* name;
        const char* ext;
        std::function<void(const QString&)> make;
        QString detail;
    };
    const QList<Case> cases{
        {"link to a file outside", "txt", [&](const QString& p) { QFile::link(outside.filePath("secret.txt"), p); },
         "tautan simbolik"},
        {"link as .ready", "ready", [&](const QString& p) { QFile::link(outside.filePath("secret.txt"), p); },
         "tautan simbolik"},
        {"dangling link", "ready", [&](const QString& p) { QFile::link(outside.filePath("gone.txt"), p); },
         "tautan simbolik"},
        {"FIFO as .txt", "txt", [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); }, "FIFO"},
        {"FIFO as .ready", "ready", [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); }, "FIFO"},
        {"folder as .txt", "txt", [](const QString& p) { QDir().mkdir(p); }, "folder"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString bad = fileOf(dir, "0800", c.ext);
        for (const char* ext : {"txt", "ready"})
            if (QString(ext) != c.ext)
                writeBytes(fileOf(dir, "0800", ext), good);
        c.make(bad);
        ScriptedPrompter prompter;
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(importAll(dir), SubmissionImport::Outcome::Failed) << c.name;
        EXPECT_LT(clock.elapsed(), 20000) << c.name;
        EXPECT_EQ(Checksums(tables), before) << c.name;
        EXPECT_EQ(logRows(), 0) << c.name;
        ASSERT_EQ(prompter.messages().size(), 1) << c.name;
        EXPECT_TRUE(prompter.last().startsWith("Proses Import Form 0800 GAGAL...!\r\n") &&
                    prompter.last().contains(c.detail) && prompter.last().contains(QDir::toNativeSeparators(bad)))
            << c.name << ": " << prompter.last().toStdString();
    }
}

// A refused line of 10 MB reaches vant_logbin, cut short, with its line number; the good lines load.
TEST_F(ImportTest, AHugeRefusedLineIsLoggedCut) {
    QTemporaryDir dir;
    const QByteArray file = "H|01020101|600123|A|20261211|3\r\nD|C1|A||T|1\r\nD|C2|" + QByteArray(10 << 20, 'x') +
                            "||T|2\r\nD|C3|C||T|3\r\n";
    writeBytes(fileOf(dir, "0800", "txt"), file);
    writeBytes(fileOf(dir, "0800", "ready"), file);
    ScriptedPrompter prompter;
    EXPECT_EQ(importAll(dir), SubmissionImport::Outcome::CompleteWithRefusals);
    EXPECT_EQ(TableRows("kivu_lq003"), (QStringList{"D|C1|A||T|1", "D|C3|C||T|3"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM vant_logbin WHERE source_bin LIKE '%baris 3: D|C2|xxx%' AND "
                     "LENGTH(source_bin) < 10000"),
              "1");
    EXPECT_EQ(logRows(), 1);
}

namespace {

// The driver log's lines written since `from` (its size before).
QStringList driverLogSince(qint64 from) {
    QFile f(Tdm_bpr1::DriverLogPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    f.seek(from);
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

qint64 driverLogSize() {
    return QFileInfo(Tdm_bpr1::DriverLogPath()).size();
}

// Switches LOAD DATA LOCAL off for the loaders made while it lives.
struct InsertsOnly {
    InsertsOnly() { PipeFileLoader::AllowLoadData(false); }
    ~InsertsOnly() { PipeFileLoader::AllowLoadData(true); }
};

// The server's local_infile off while it lives.
struct ServerWithoutLocalInfile {
    ServerWithoutLocalInfile() { SideConnection().exec("SET GLOBAL local_infile = 0"); }
    ~ServerWithoutLocalInfile() { SideConnection().exec("SET GLOBAL local_infile = 1"); }
};

} // namespace

// The digest that tells identical twins apart is the SHA-256 of the bytes read, over several blocks, and starts
// again with Rewind.
TEST_F(ImportTest, ReaderDigestIsTheFilesSha256) {
    QByteArray bytes = "H|01020101|600123|A|20261211|0\r\n";
    for (int i = 0; bytes.size() < (3 << 20); ++i)
        bytes += "D|C" + QByteArray::number(i) + "|NAMA\xE9||T|" + QByteArray::number(i * 7) + "\r\n";
    QTemporaryDir dir;
    writeBytes(dir.filePath("f.txt"), bytes);
    PipeFileReader reader(dir.filePath("f.txt"));
    const QByteArray expected = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    for (int pass = 0; pass < 2; ++pass) {
        reader.Rewind();
        QByteArray line;
        bool cut = false;
        while (reader.Next(line, cut)) {
        }
        EXPECT_EQ(reader.Digest().toHex(), expected.toHex()) << pass;
        EXPECT_EQ(reader.Digest().toHex(), expected.toHex()) << "asked twice";
    }
}

// LOAD DATA LOCAL and the INSERTs store the same rows, refuse the same lines and log the same failures, in the
// server's strict mode and without it; LOAD DATA stores a clean file itself.
TEST_F(ImportTest, LoadDataAndInsertsStoreAndRefuseAlike) {
    exec("CREATE OR REPLACE TABLE uji_muat (kode VARCHAR(6) NOT NULL PRIMARY KEY, nama VARCHAR(12) NOT NULL, "
         "jumlah BIGINT NOT NULL, kecil INT NOT NULL, nilai DECIMAL(18,2) NOT NULL, tgl DATE NOT NULL, "
         "waktu DATETIME NOT NULL) ENGINE=InnoDB");
    const QByteArray good = "A1|ANI|10|1|2.5|20261207|2026-12-07 08:00:00\r\n";
    const QString goodRow = "A1|ANI|10|1|2.50|2026-12-07|2026-12-07 08:00:00";
    struct Case {
        const char* name;
        QByteArray lines; // after the good line
        QStringList rows; // strict mode, besides the good line's
        int refused;      // strict mode
    };
    const QList<Case> cases{
        {"clean lines of every kind",
         "B2|  BUDI |+20||1e3|2026-12-08|2026-12-08 09:30:00\r\nC3|CICI|-3|7|.5|12/9/2026|2026-12-09\r\n",
         {"B2|BUDI|20|0|1000.00|2026-12-08|2026-12-08 09:30:00", "C3|CICI|-3|7|0.50|2026-12-09|2026-12-09 00:00:00"},
         0},
        {"a text too long for its column", "B2|TERLALU PANJANG SEKALI|1|1|1|20261207|2026-12-07\r\n", {}, 1},
        {"a blank field in a BIGINT column", "B2|BUDI||1|1|20261207|2026-12-07\r\n", {}, 1},
        {"a number out of the column's range", "B2|BUDI|99999999999999999999|1|1|20261207|2026-12-07\r\n", {}, 1},
        {"a duplicate key in one file", "A1|LAGI|1|1|1|20261207|2026-12-07\r\n", {}, 1},
        {"a date the column refuses", "B2|BUDI|1|1|1|20261207|2026-13-45 10:00:00\r\n", {}, 1},
        {"backslash, \\N, NULL, a tab and Windows-1252 letters",
         "B2|a\\b|1|1|1|20261207|2026-12-07\r\nC3|\\N|1|1|1|20261207|2026-12-07\r\nD4|NULL|1|1|1|20261207|2026-12-"
         "07\r\n"
         "E5|x\ty|1|1|1|20261207|2026-12-07\r\nF6|caf\xE9 \x80|1|1|1|20261207|2026-12-07\r\n",
         {"B2|a\\b|1|1|1.00|2026-12-07|2026-12-07 00:00:00", "C3|\\N|1|1|1.00|2026-12-07|2026-12-07 00:00:00",
          "D4|NULL|1|1|1.00|2026-12-07|2026-12-07 00:00:00", "E5|x\ty|1|1|1.00|2026-12-07|2026-12-07 00:00:00",
          QString::fromUtf8("F6|caf\xC3\xA9 \xE2\x82\xAC|1|1|1.00|2026-12-07|2026-12-07 00:00:00")},
         0},
        {"a line with too few fields", "B2|BUDI|1|1|1|20261207\r\n", {}, 1},
        {"a rounded amount",
         "B2|BUDI|1|1|1.005|20261207|2026-12-07\r\n",
         {"B2|BUDI|1|1|1.01|2026-12-07|2026-12-07 00:00:00"},
         0},
    };
    struct Outcome {
        QStringList rows, log;
        int inserted = 0, refused = 0, lines = 0, fast = 0;
    };
    QTemporaryDir dir;
    auto load = [&](const Case& c, bool loadData, bool arrays = true) {
        std::optional<InsertsOnly> off;
        if (!loadData)
            off.emplace();
        PipeFileLoader::AllowArrayBinding(arrays);
        exec("DELETE FROM uji_muat");
        exec("DELETE FROM vant_logbin");
        writeBytes(dir.filePath("uji.txt"), "H|01020101|600123|A|20261211|0\r\n" + good + c.lines);
        PipeFileLoader loader("uji_muat");
        PipeFileReader reader(dir.filePath("uji.txt"));
        PipeLoadResult r;
        TransactionGuard::Run([&] { r = loader.Load(reader, false); });
        PipeFileLoader::AllowArrayBinding(true);
        Outcome o{{}, {}, r.inserted, r.refused, r.lines, r.loadedFast};
        // The server's own text of every value.
        QSqlQuery q(dm_bpr1().Connection());
        q.exec("SELECT CONCAT_WS('|', kode, nama, jumlah, kecil, nilai, tgl, waktu) FROM uji_muat ORDER BY kode");
        while (q.next())
            o.rows << q.value(0).toString();
        q.exec("SELECT source_bin, error_msg FROM vant_logbin ORDER BY source_bin, error_msg");
        while (q.next())
            o.log << q.value(0).toString() + " => " + q.value(1).toString();
        return o;
    };
    // Backslashes in the session's texts taken as they stand do not change how the data is read.
    for (const QString mode : {"STRICT_TRANS_TABLES", "", "STRICT_TRANS_TABLES,NO_BACKSLASH_ESCAPES"}) {
        exec("SET SESSION sql_mode = '" + mode + "'");
        const bool strict = !mode.isEmpty();
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + " (sql_mode '" + mode.toStdString() + "')";
            const Outcome fast = load(c, true);
            const Outcome inserts = load(c, false);
            // MariaDB's array binding and the multi-row INSERTs a MySQL server gets decide alike too.
            const Outcome multiRow = load(c, false, false);
            EXPECT_EQ(multiRow.rows, inserts.rows) << name;
            EXPECT_EQ(multiRow.log, inserts.log) << name;
            EXPECT_EQ(multiRow.refused, inserts.refused) << name;
            EXPECT_EQ(fast.rows, inserts.rows) << name;
            EXPECT_EQ(fast.log, inserts.log) << name;
            EXPECT_EQ(fast.inserted, inserts.inserted) << name;
            EXPECT_EQ(fast.refused, inserts.refused) << name;
            EXPECT_EQ(fast.lines, inserts.lines) << name;
            EXPECT_EQ(inserts.fast, 0) << name;
            if (!strict)
                continue;
            QStringList expected = QStringList{goodRow} + c.rows;
            expected.sort();
            EXPECT_EQ(fast.rows, expected) << name;
            EXPECT_EQ(fast.refused, c.refused) << name;
            EXPECT_EQ(fast.log.size(), c.refused) << name;
            // Rows the server would store altered go as INSERTs; a clean group of lines goes with LOAD DATA.
            const bool altered = c.refused > 0 && QByteArray(c.name) != "a line with too few fields";
            EXPECT_EQ(fast.fast, altered || QByteArray(c.name) == "a rounded amount" ? 0 : fast.inserted) << name;
        }
    }
    exec("SET SESSION sql_mode = DEFAULT");
}

// A refused line in a later group of rows sends only that group as INSERTs: the groups stored before and after it
// stay, and only the bad line is missing.
TEST_F(ImportTest, ARefusedLineTakesBackOnlyItsOwnGroup) {
    constexpr int kLines = 30000;
    QByteArray file = "H|01020101|600123|A|20261211|30000\r\n";
    for (int i = 1; i <= kLines; ++i) {
        // Line 20 001 repeats the key of line 20 000.
        const int key = i == 20001 ? 20000 : i;
        file += "D|C" + QByteArray::number(key) + "|N||T|" + QByteArray::number(i) + "\r\n";
    }
    QTemporaryDir dir;
    writeBytes(dir.filePath("lq003.txt"), file);
    PipeFileLoader loader("kivu_lq003");
    ASSERT_TRUE(loader.BatchesReason().isEmpty()) << loader.BatchesReason().toStdString();
    PipeFileReader reader(dir.filePath("lq003.txt"));
    PipeLoadResult r;
    TransactionGuard::Run([&] { r = loader.Load(reader, false); });
    EXPECT_EQ(r.inserted, kLines - 1);
    EXPECT_EQ(r.refused, 1);
    EXPECT_GT(r.loadedFast, 0);
    EXPECT_LT(r.loadedFast, r.inserted);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_lq003"), QString::number(kLines - 1));
    EXPECT_EQ(scalar("SELECT SUM(nominal) FROM kivu_lq003"),
              QString::number(qint64(kLines) * (kLines + 1) / 2 - 20001));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM vant_logbin WHERE source_bin LIKE '%baris 20002:%'"), "1");
}

// A server without LOAD DATA LOCAL gets INSERTs with the same outcome, and the driver log says which way ran;
// a server that refuses it only when the load starts gets INSERTs from there on, for the later tables too.
TEST_F(ImportTest, WithoutLocalInfileTheRowsGoAsInserts) {
    FillAllReportTables();
    QMap<QString, QStringList> expected;
    for (const QString& t : ReportTables())
        expected[t] = TableRows(t, true);
    QTemporaryDir dir;
    ASSERT_EQ(exportAll(dir), SubmissionExport::Outcome::Complete);

    auto importAndCheck = [&](const char* name, ExportObserver* observer) {
        ClearReportTables();
        const qint64 logFrom = driverLogSize();
        ScriptedPrompter prompter;
        EXPECT_EQ(importAll(dir, observer), SubmissionImport::Outcome::Complete) << name;
        for (const QString& t : ReportTables())
            EXPECT_EQ(TableRows(t), expected[t]) << name << " " << t.toStdString();
        return driverLogSince(logFrom).filter("Import ").join('\n');
    };
    const QString fast = importAndCheck("allowed", nullptr);
    EXPECT_TRUE(fast.contains(".kivu_cr006: 2 baris dengan LOAD DATA LOCAL INFILE, 0 baris dengan INSERT"))
        << fast.toStdString();
    EXPECT_FALSE(fast.contains("baris dengan INSERT (")) << fast.toStdString();
    {
        ServerWithoutLocalInfile off;
        const QString log = importAndCheck("local_infile OFF", nullptr);
        EXPECT_TRUE(log.contains(".kivu_cr006: 2 baris dengan INSERT (server: local_infile OFF)")) << log.toStdString();
        EXPECT_FALSE(log.contains("LOAD DATA LOCAL INFILE")) << log.toStdString();
    }
    {
        // Switched off after the files were checked: the first load is refused by the server.
        std::optional<ServerWithoutLocalInfile> off;
        FormHook hook;
        hook.onFormBegin = [&](int index) {
            if (index == 0)
                off.emplace();
        };
        const QString log = importAndCheck("refused at the first load", &hook);
        const QStringList lines = log.split('\n');
        ASSERT_EQ(lines.size(), ReportTables().size()) << log.toStdString();
        for (const QString& line : lines)
            EXPECT_TRUE(line.contains(" baris dengan INSERT (LOAD DATA LOCAL ditolak: ")) << line.toStdString();
    }
}

// The server may ask for any file of this machine in answer to any statement: only the program's own load is
// answered, so a request for a file it did not send is refused and nothing is read, before and after a load.
TEST_F(ImportTest, AServerRequestForAnotherFileIsRefused) {
    exec("CREATE OR REPLACE TABLE uji_file (isi TEXT)");
    const QString hostile = "LOAD DATA LOCAL INFILE '/etc/passwd' INTO TABLE uji_file";
    auto refused = [&](const char* when) {
        try {
            dm_bpr1().Query(hostile);
            ADD_FAILURE() << when << ": the server's request was answered";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains("ditolak")) << when << ": " << e.message().toStdString();
        }
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM uji_file"), "0") << when;
    };
    refused("before any load");
    QTemporaryDir dir;
    writeBytes(dir.filePath("lq003.txt"), "H|01020101|600123|A|20261211|1\r\nD|C1|A||T|1\r\n");
    PipeFileLoader loader("kivu_lq003");
    PipeFileReader reader(dir.filePath("lq003.txt"));
    PipeLoadResult r;
    TransactionGuard::Run([&] { r = loader.Load(reader, false); });
    EXPECT_EQ(r.loadedFast, 1);
    refused("after a load");
    // A reopened connection is guarded too.
    KillDataModuleConnection();
    EXPECT_THROW(dm_bpr1().Query("SELECT 1"), DbError);
    refused("after the connection was reopened");
}

// A connection lost while LOAD DATA runs leaves every table as it was.
TEST_F(ImportTest, AConnectionLostDuringLoadDataChangesNothing) {
    FillAllReportTables();
    QTemporaryDir dir;
    ASSERT_EQ(exportAll(dir), SubmissionExport::Outcome::Complete);
    const QStringList tables = ReportTables();
    const QStringList before = Checksums(tables);
    QByteArray lq = "H|01020101|600123|A|20261211|200000\r\n";
    for (int i = 1; i <= 200000; ++i)
        lq += "D|C" + QByteArray::number(i) + "|NAMA NASABAH NOMOR " + QByteArray::number(i) + "||T|" +
              QByteArray::number(i) + "\r\n";
    writeBytes(fileOf(dir, "0800", "txt"), lq);
    writeBytes(fileOf(dir, "0800", "ready"), lq);

    const QString id = DataModuleConnectionId();
    std::atomic<bool> killed = false;
    std::thread killer([&] {
        SideConnection side;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000) {
            if (side.scalar("SELECT COUNT(*) FROM information_schema.processlist WHERE id = " + id +
                            " AND info LIKE 'LOAD DATA LOCAL%'") != "0") {
                side.exec("KILL " + id);
                killed = true;
                return;
            }
            QThread::msleep(1);
        }
    });
    ScriptedPrompter prompter;
    const SubmissionImport::Outcome outcome = importAll(dir);
    killer.join();
    ASSERT_TRUE(killed) << "no LOAD DATA seen on the program's connection";
    EXPECT_EQ(outcome, SubmissionImport::Outcome::Failed);
    EXPECT_EQ(Checksums(tables), before);
    EXPECT_FALSE(prompter.contains(SubmissionExport::DoneMessage()));
}

namespace {

// A CR008 pair of 50 good lines among 400 whose name (3,000 characters) is far too long for its column of 150.
void writeLongNamesPair(const QTemporaryDir& dir) {
    QByteArray lines;
    for (int i = 0; i < 450; ++i) {
        const QByteArray name = i % 9 == 0 ? "DEBITUR " + QByteArray::number(i) : QByteArray(3000, 'N');
        lines += "D|001|" + name + "|C" + QByteArray::number(i) + "|3201" + QByteArray::number(i) + "|K|REK" +
                 QByteArray::number(100000 + i) + "|1|1|2|1|5|4|1|1|1|A\r\n";
    }
    const QByteArray bytes = "H|01020101|600123|A|20261211|450\r\n" + lines;
    writeBytes(fileOf(dir, "0002", "txt"), bytes);
    writeBytes(fileOf(dir, "0002", "ready"), bytes);
}

// The data module connected to the server of a profile slot (from 1), for one scope.
class ConnectedTo {
public:
    ConnectedTo(int slot, const QString& database) { connect(slot - 1, database); }
    ~ConnectedTo() { connect(0, DbSuite::databaseName()); }

private:
    static void connect(int index, const QString& database) {
        SessionProfileIndex = index;
        SessionDatabase = database;
        SessionCoreDatabase = database;
        dm_bpr1().Connect();
        dm_bpr1().SetDatabase(database);
    }
};

} // namespace

// A server whose max_allowed_packet is 1 MB (older and hosted servers) stores the same rows and refuses the same lines
// as the test server: no statement the program builds is larger than the server takes, whichever way the rows go.
TEST_F(ImportTest, ASmallPacketServerLoadsAndRefusesTheSameLines) {
    QTemporaryDir dir;
    writeLongNamesPair(dir);
    PrivateServer small("--max-allowed-packet=1M");
    ASSERT_EQ(small.Error(), "") << small.Error().toStdString();
    small.WriteProfile(IniFilePath, 2);
    struct Outcome {
        SubmissionImport::Outcome outcome;
        QStringList rows, refusedLines;
    };
    auto importHere = [&] {
        exec("DELETE FROM kivu_cr008");
        exec("DELETE FROM vant_logbin");
        ScriptedPrompter prompter;
        Outcome o{importAll(dir), {}, {}};
        EXPECT_EQ(scalar("SELECT @@max_allowed_packet"), QString::number(dm_bpr1().MaxAllowedPacket()));
        QSqlQuery q(dm_bpr1().Connection());
        q.exec("SELECT no_rekening FROM kivu_cr008 ORDER BY no_rekening");
        while (q.next())
            o.rows << q.value(0).toString();
        q.exec("SELECT source_bin FROM vant_logbin");
        static const QRegularExpression line(" baris ([0-9]+): ");
        while (q.next())
            o.refusedLines << line.match(q.value(0).toString()).captured(1);
        o.refusedLines.sort();
        return o;
    };
    struct Way {
        const char* name;
        bool loadData, arrays;
    };
    for (const Way way : {Way{"LOAD DATA allowed", true, true}, Way{"INSERTs with array binding", false, true},
                          Way{"multi-row INSERTs", false, false}}) {
        SCOPED_TRACE(way.name);
        std::optional<InsertsOnly> off;
        if (!way.loadData)
            off.emplace();
        PipeFileLoader::AllowArrayBinding(way.arrays);
        const Outcome usual = importHere();
        EXPECT_EQ(usual.outcome, SubmissionImport::Outcome::CompleteWithRefusals);
        EXPECT_EQ(usual.rows.size(), 50);
        EXPECT_EQ(usual.refusedLines.size(), 400);
        Outcome onSmall;
        {
            ConnectedTo other(2, PrivateServer::Database());
            EXPECT_EQ(dm_bpr1().MaxAllowedPacket(), 1024 * 1024);
            onSmall = importHere();
        }
        EXPECT_EQ(onSmall.outcome, usual.outcome);
        EXPECT_EQ(onSmall.rows, usual.rows);
        EXPECT_EQ(onSmall.refusedLines, usual.refusedLines);
        PipeFileLoader::AllowArrayBinding(true);
    }
}

// A file rewritten in place after its check, with the same number of lines, is refused while it loads: its bytes
// are not the ones checked. Nothing changes.
TEST_F(ImportTest, AFileRewrittenInPlaceDuringTheLoadIsRefused) {
    exec("INSERT INTO kivu_cr008 (no_rekening, nama_debitur) VALUES ('LAMA', 'BARIS LAMA')");
    const QStringList before = TableRows("kivu_cr008");
    QTemporaryDir dir;
    const QByteArray bytes = "H|01020101|600123|A|20261211|2\r\n"
                             "D|001|ANI|C1|3201|K|REK1|1|1|2|1|5|4|1|1|1|A\r\n"
                             "D|001|BUDI|C2|3202|K|REK2|1|1|2|1|5|4|1|1|1|A\r\n";
    writeBytes(fileOf(dir, "0002", "txt"), bytes);
    writeBytes(fileOf(dir, "0002", "ready"), bytes);
    // Once every file is checked and before any is loaded: another name of the same length, in the same file.
    struct Rewriter : ExportObserver {
        QString path;
        void FormsBegin(int) override {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            const qint64 at = f.readAll().indexOf("ANI");
            f.seek(at);
            f.write("IWA");
        }
    };
    for (const char* ext : {"ready", "txt"}) {
        SCOPED_TRACE(ext);
        Rewriter rewriter;
        rewriter.path = fileOf(dir, "0002", ext);
        // Twins load once: the ".txt" counts only when it differs from its ".ready".
        if (QByteArray(ext) == "txt")
            writeBytes(fileOf(dir, "0002", "ready"), QByteArray(bytes).replace("BUDI", "BUDY"));
        ScriptedPrompter prompter;
        EXPECT_EQ(importAll(dir, &rewriter), SubmissionImport::Outcome::Failed);
        EXPECT_TRUE(prompter.last().contains("berubah selama import")) << prompter.last().toStdString();
        EXPECT_TRUE(prompter.last().endsWith("Tidak ada data yang berubah.")) << prompter.last().toStdString();
        EXPECT_EQ(TableRows("kivu_cr008"), before);
        writeBytes(fileOf(dir, "0002", ext), bytes);
    }
}
