#include "ConsoleFixtures.h"
#include "ScriptedPrompter.h"
#include "ServerTools.h"
#include "TestDatabase.h"
#include "console/logic/SubmissionExport.h"
#include "core/Errors.h"
#include "core/FolderLock.h"
#include "submission/SubmissionFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <sys/mount.h>
#include <sys/resource.h>

using namespace kivu;

namespace {

const QDate kPerTgl(2026, 12, 11);
const ExportRequest kRequest{"01020101", "600123", kPerTgl};

QString fileOf(const QTemporaryDir& dir, const QString& code, const char* ext) {
    return dir.filePath("01020101.600123." + code + ".20261211." + ext);
}

// Records the two progress levels as the console's bars see them.
struct RecordingObserver : ExportObserver {
    QStringList events;
    void FormsBegin(int n) override { events << QString("forms %1").arg(n); }
    void FormBegin(int, const QString& code, const QString& table) override { events << code + " " + table; }
    void RowsBegin(int n) override { events << QString("rows %1").arg(n); }
    void RowWritten(int i) override { events << QString("row %1").arg(i); }
    void FormEnd(int i, int) override { events << QString("end %1").arg(i); }
};

} // namespace

TEST(StripCodeTest, RemovesSeparatorsAndUpperCaseAFI) {
    const QList<QPair<QString, QString>> cases{{"01.02-A/123 F", "0102123"},
                                               {"ab-fi.AFI 9", "abfi9"},
                                               {"12,34\r\n5", "12345"},
                                               {"BCDEGHJ", "BCDEGHJ"},
                                               {"", ""},
                                               {"AFIAFI", ""}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(StripCode(in), out) << in.toStdString();
}

TEST(NumberTextTest, GeneralForm) {
    const QList<QPair<QString, QString>> cases{{"1500000", "1500000"},
                                               {"12.5", "12.5"},
                                               {"12.50", "12.5"},
                                               {"1500000.00", "1500000"},
                                               {"0.00001", "0.00001"},
                                               {"1e-5", "0.00001"},
                                               {"-0.5", "-0.5"},
                                               {"0", "0"},
                                               {"-0.0", "0"},
                                               {"0.30000000000000004", "0.3"},
                                               {"123456789012345", "123456789012345"},
                                               {"999999999999999.9", "1e+15"},
                                               {"1234567890123456", "1.23456789012346e+15"},
                                               {"1e20", "1e+20"},
                                               {"12345678901234.57", "12345678901234.6"},
                                               {"abc", ""}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(GeneralNumberText(in), out) << in.toStdString();
}

TEST(NumberTextTest, TwoDecimals) {
    const QList<QPair<QString, QString>> cases{{"12.5", "12.50"},    {"0", "0.00"},
                                               {"", "0.00"},         {"12.345", "12.35"},
                                               {"-1.005", "-1.01"},  {"-0.001", "0.00"},
                                               {"99.995", "100.00"}, {"1e20", "100000000000000000000.00"},
                                               {"0.004999", "0.00"}, {"1234567890123456.785", "1234567890123456.79"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TwoDecimalsText(in), out) << in.toStdString();
}

TEST(NumberTextTest, DoublesUseTheirShortestText) {
    EXPECT_EQ(GeneralNumberText(DecimalTextOf(QVariant(0.1 + 0.2))), "0.3");
    EXPECT_EQ(TwoDecimalsText(DecimalTextOf(QVariant(12.345))), "12.35");
    EXPECT_EQ(TwoDecimalsText(DecimalTextOf(QVariant(QMetaType(QMetaType::Double)))), "0.00");
}

class ExportTest : public DbSuite {
protected:
    void SetUp() override { ClearReportTables(); }

    SubmissionExport::Outcome write(const QTemporaryDir& dir, ExportObserver* observer = nullptr) {
        SubmissionExport e(kRequest, observer);
        return e.WriteAll(dir.path());
    }

    // Rows that exercise every value rule of the eleven tables.
    void insertFixtureRows() {
        exec("INSERT INTO kivu_cr006 VALUES ('D','001','BUDI SANTOSO','C001','3201010101','K1','01.02-A/123 F','10',"
             "'2025-09-08',NULL,'1','011000','U',12.5,'01',1500000,1500000.5,0.00001,'10',NULL)");
        exec("INSERT INTO kivu_cr006 VALUES ('D','002',_utf8mb4'\xC3\x89mile \xE2\x82\xAC','C002',NULL,NULL,"
             "'ab-fi.AFI 9','20',NULL,'2030-01-31','2','011000','M',NULL,'02',NULL,0,-250.75,NULL,1e20)");
        exec("INSERT INTO kivu_cr007 VALUES ('D','001','SITI','C003','3201','K2','02-F.001','1','2025-09-08',1000000,"
             "2500000,1500000,800000,2100000,1300000,1,2)");
        exec("INSERT INTO kivu_cr008 VALUES ('D','001','ANI','C004','3202','','03/ I 77','1',5000000,5000000,0,"
             "4000000,3000000,-1000000,1,1,'1')");
        exec(
            "INSERT INTO kivu_cr009 VALUES ('D','001','EKO','C005','3203','K3','04.A-9','10','1','011000','U',0,'01',1,"
            "'NP','2025-09-08','1','3','01',2000000,1999999.99,'10',2500000)");
        exec("INSERT INTO kivu_cr009 VALUES ('D','002','ENI','C006','3204','K3','05','10','1','011000','U',9.99,'01',2,"
             "'PN',NULL,'3','1','02',100,50,NULL,NULL)");
        exec("INSERT INTO kivu_lq003 VALUES ('D','C010','PT MAJU','0101','T',123456789.12)");
        exec("INSERT INTO kivu_lq005 VALUES ('D','2026-12-11',1000,2000,0,NULL,0,0,3000,100,200,300,600,12.345)");
        exec("INSERT INTO kivu_lq006 VALUES ('D','2026-12-11',1,2,3,4,5,6,7,8,9,10,11,NULL)");
        exec("INSERT INTO kivu_op001 VALUES ('D','001','2026-12-07',5000000,250000.5,125000.25,5125000.25)");
        exec("INSERT INTO kivu_op002 VALUES ('D','C020','008','0391','99-88.AF/x','10',100,0,0,100)");
        exec("INSERT INTO kivu_op003 VALUES ('D','001','T','2026-12-11',100,50,30,2,1,117)");
    }
};

// Exact bytes of every form's file, checked in as golden files; each ".ready" twin equals its ".txt".
TEST_F(ExportTest, GoldenFilesOfTheElevenForms) {
    ScriptedPrompter prompter;
    insertFixtureRows();
    QTemporaryDir dir;
    ASSERT_EQ(write(dir), SubmissionExport::Outcome::Complete);
    for (const auto& [code, table] : ReportRegistry()) {
        const std::string txt = ReadBytes(fileOf(dir, code, "txt"));
        const QString golden = QString(KIVU_SOURCE_DIR) + "/tests/data/export/" + table + ".txt";
        if (qEnvironmentVariableIsSet("KIVU_WRITE_GOLDEN")) {
            QFile out(golden);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(txt.data(), qint64(txt.size()));
        }
        EXPECT_EQ(txt, ReadBytes(golden)) << table.toStdString();
        EXPECT_EQ(ReadBytes(fileOf(dir, code, "ready")), txt) << table.toStdString();
    }
    EXPECT_EQ(prompter.texts(), QStringList{SubmissionExport::DoneMessage()});
    EXPECT_EQ(scalar("SELECT jumlah_data FROM kivu_header WHERE kode_form_laporan = '0000' AND periode_data = "
                     "'20261211' AND sandi_bpr = '600123' AND kode_jenis_ljk = '01020101' AND type_data = 'A'"),
              "2");
    EXPECT_EQ(scalar("SELECT jumlah_data FROM kivu_header WHERE kode_form_laporan = '0900'"), "0");
}

// A DECIMAL amount is written from its exact decimal text.
TEST_F(ExportTest, DecimalColumnsAreExact) {
    ScriptedPrompter prompter;
    exec("ALTER TABLE kivu_lq005 MODIFY kas DECIMAL(20,2) NULL, MODIFY cash_ratio DECIMAL(20,3) NULL");
    std::optional<ScopedRepair> repair(
        std::in_place, QStringList{"ALTER TABLE kivu_lq005 MODIFY kas DOUBLE NULL, MODIFY cash_ratio DOUBLE NULL"});
    exec("INSERT INTO kivu_lq005 (flag_detail, periode_data, kas, cash_ratio) VALUES ('D','2026-12-11',"
         "1234567890123.45,0.125)");
    QTemporaryDir dir;
    const auto outcome = write(dir);
    repair.reset();
    ASSERT_EQ(outcome, SubmissionExport::Outcome::Complete);
    EXPECT_EQ(ReadBytes(fileOf(dir, "0901", "txt")), "H|01020101|600123|A|20261211|1\r\n"
                                                     "D|20261211|1234567890123.45|||||||||||0.13\r\n");
}

// A "#0.00" column in the file is the stored value rounded half away from zero, whatever the server's text looks
// like (plain, negative, rounding up into a new digit, an exponent, NULL).
TEST_F(ExportTest, TwoDecimalsColumnRoundsEveryKindOfValue) {
    ScriptedPrompter prompter;
    const QList<QPair<QString, QString>> cases{{"12.5", "12.50"},
                                               {"0", "0.00"},
                                               {"12.345", "12.35"},
                                               {"-1.005", "-1.01"},
                                               {"-0.001", "0.00"},
                                               {"99.995", "100.00"},
                                               {"0.004999", "0.00"},
                                               {"1e20", "100000000000000000000.00"},
                                               {"NULL", "0.00"},
                                               {"-0.996", "-1.00"},
                                               {"123456789.125", "123456789.13"},
                                               {"1.5e-7", "0.00"},
                                               {"7", "7.00"}};
    for (int i = 0; i < cases.size(); ++i)
        exec(QString("INSERT INTO kivu_lq006 (flag_detail, periode_data, ldr) VALUES ('D', '2026-11-01' + "
                     "INTERVAL %1 DAY, %2)")
                 .arg(i)
                 .arg(cases[i].first));
    QTemporaryDir dir;
    ASSERT_EQ(write(dir), SubmissionExport::Outcome::Complete);
    const QList<QByteArray> lines = QByteArray::fromStdString(ReadBytes(fileOf(dir, "1000", "txt"))).split('\n');
    ASSERT_EQ(lines.size(), cases.size() + 2);
    for (int i = 0; i < cases.size(); ++i)
        EXPECT_EQ(lines[i + 1].split('|').last().trimmed(), cases[i].second.toLatin1()) << cases[i].first.toStdString();
}

// Fixed-length character columns lose their padding even on a server that pads them; other text keeps its blanks.
TEST_F(ExportTest, FixedCharColumnsWithoutTrailingBlanks) {
    ScriptedPrompter prompter;
    exec("SET @kivu_mode = @@SESSION.sql_mode");
    exec("SET SESSION sql_mode = CONCAT(@@SESSION.sql_mode, ',PAD_CHAR_TO_FULL_LENGTH')");
    exec("INSERT INTO kivu_cr009 (no_rekening, nama_debitur, suku_bunga_cara_hitung) VALUES ('X1', 'ANI  ', '1')");
    QTemporaryDir dir;
    const auto outcome = write(dir);
    exec("SET SESSION sql_mode = @kivu_mode");
    ASSERT_EQ(outcome, SubmissionExport::Outcome::Complete);
    EXPECT_EQ(ReadBytes(fileOf(dir, "0003", "txt")), "H|01020101|600123|A|20261211|1\r\n"
                                                     "D||ANI  ||||X1|||||0.00|1||||||||||\r\n");
}

// File names always begin with 01020101 while the header line and row carry the sector code shown; the
// records-per-file setting is stored when missing and splits nothing.
TEST_F(ExportTest, SectorCodeAndRecordsPerFileSetting) {
    ScriptedPrompter prompter;
    exec("DELETE FROM parameter WHERE id = 'KIVU_JUMLAH_REC_PERFILE'");
    std::string expected = "H|09090909|600123|A|20261211|12\r\n";
    for (int i = 1; i <= 12; ++i) {
        exec(QString("INSERT INTO kivu_lq003 VALUES ('D','C%1','N%1',NULL,'T',%1)").arg(i, 2, 10, QChar('0')));
        expected += QString("D|C%1|N%1||T|%2\r\n").arg(i, 2, 10, QChar('0')).arg(i).toStdString();
    }
    QTemporaryDir dir;
    SubmissionExport first({"09090909", "600123", kPerTgl});
    ASSERT_EQ(first.WriteAll(dir.path()), SubmissionExport::Outcome::Complete);
    EXPECT_EQ(scalar("SELECT `value` FROM parameter WHERE id = 'KIVU_JUMLAH_REC_PERFILE'"), "20");

    exec("UPDATE parameter SET `value` = '5' WHERE id = 'KIVU_JUMLAH_REC_PERFILE'");
    SubmissionExport second({"09090909", "600123", kPerTgl});
    ASSERT_EQ(second.WriteAll(dir.path()), SubmissionExport::Outcome::Complete);
    EXPECT_EQ(ReadBytes(fileOf(dir, "0800", "txt")), expected);
    EXPECT_EQ(ReadBytes(fileOf(dir, "0800", "ready")), expected);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 22);
    EXPECT_EQ(scalar("SELECT kode_jenis_ljk FROM kivu_header WHERE kode_form_laporan = '0800'"), "09090909");
}

// Exporting again replaces both files; the header row keeps the count of the first export.
TEST_F(ExportTest, ReExportReplacesFilesAndKeepsFirstCount) {
    ScriptedPrompter prompter;
    QTemporaryDir dir;
    QFile stale(dir.filePath("iphist.dat"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    QFile other(dir.filePath("01020101.600123.0000.20261204.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    ASSERT_EQ(write(dir), SubmissionExport::Outcome::Complete);
    EXPECT_EQ(ReadBytes(fileOf(dir, "0800", "txt")), "H|01020101|600123|A|20261211|0\r\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("iphist.dat")));
    EXPECT_TRUE(QFile::exists(other.fileName())); // other report dates are left alone

    exec("INSERT INTO kivu_lq003 VALUES ('D','C1','A',NULL,'T',5),('D','C2','B',NULL,'G',6)");
    ASSERT_EQ(write(dir), SubmissionExport::Outcome::Complete);
    const std::string expected = "H|01020101|600123|A|20261211|2\r\nD|C1|A||T|5\r\nD|C2|B||G|6\r\n";
    EXPECT_EQ(ReadBytes(fileOf(dir, "0800", "txt")), expected);
    EXPECT_EQ(ReadBytes(fileOf(dir, "0800", "ready")), expected);
    EXPECT_EQ(scalar("SELECT jumlah_data FROM kivu_header WHERE kode_form_laporan = '0800'"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_header WHERE periode_data = '20261211'"), "11");
}

// The two progress levels, in order.
TEST_F(ExportTest, ReportsFormsAndRows) {
    ScriptedPrompter prompter;
    exec("INSERT INTO kivu_lq003 VALUES ('D','C1','A',NULL,'T',5),('D','C2','B',NULL,'G',6)");
    QTemporaryDir dir;
    RecordingObserver observer;
    ASSERT_EQ(write(dir, &observer), SubmissionExport::Outcome::Complete);
    const int at = int(observer.events.indexOf("0800 kivu_lq003"));
    ASSERT_GT(at, 0);
    EXPECT_EQ(observer.events.first(), "forms 11");
    EXPECT_EQ(observer.events.mid(at, 5), (QStringList{"0800 kivu_lq003", "rows 2", "row 1", "row 2", "end 7"}));
    EXPECT_EQ(observer.events.last(), "end 10");
}

// A registered table outside the eleven gets an empty detail line per row.
TEST_F(ExportTest, UnknownRegisteredTableWritesEmptyLines) {
    ScriptedPrompter prompter;
    exec("DROP TABLE IF EXISTS kivu_extra");
    exec("CREATE TABLE kivu_extra (a INT, b VARCHAR(5))");
    exec("INSERT INTO kivu_extra VALUES (1,'x'),(2,'y')");
    exec("INSERT INTO kivu_ref_kode_form (kode_form, nama_form, nama_table) VALUES ('2000','Ekstra','kivu_extra')");
    std::optional<ScopedRepair> repair(
        std::in_place, QStringList{"DELETE FROM kivu_ref_kode_form WHERE kode_form = '2000'", "DROP TABLE kivu_extra"});
    QTemporaryDir dir;
    const auto outcome = write(dir);
    repair.reset();
    ASSERT_EQ(outcome, SubmissionExport::Outcome::Complete);
    EXPECT_EQ(ReadBytes(fileOf(dir, "2000", "txt")), "H|01020101|600123|A|20261211|2\r\n\r\n\r\n");
}

// Any failure stops the run with a warning naming the form and the cause; no success message, no file.
TEST_F(ExportTest, FailuresStopTheRun) {
    struct Case {
        const char* name;
        QString setUp, tearDown, kodeForm, messagePart;
    };
    const QList<Case> cases{
        {"missing table",
         "INSERT INTO kivu_ref_kode_form (kode_form, nama_form, nama_table) VALUES ('0050','X','kivu_hilang')",
         "DELETE FROM kivu_ref_kode_form WHERE kode_form = '0050'", "0050", "Tabel kivu_hilang: "},
        {"bad name",
         "INSERT INTO kivu_ref_kode_form (kode_form, nama_form, nama_table) VALUES ('0050','X','kivu_op001 x')",
         "DELETE FROM kivu_ref_kode_form WHERE kode_form = '0050'", "0050", "Nama tabel tidak sah: kivu_op001 x"},
        {"header", "RENAME TABLE kivu_header TO kivu_header_x", "RENAME TABLE kivu_header_x TO kivu_header", "0000",
         ""}};
    for (const Case& c : cases) {
        ScriptedPrompter prompter;
        exec(c.setUp);
        std::optional<ScopedRepair> repair(std::in_place, QStringList{c.tearDown});
        QTemporaryDir dir;
        const auto outcome = write(dir);
        repair.reset();
        EXPECT_EQ(outcome, SubmissionExport::Outcome::Failed) << c.name;
        ASSERT_EQ(prompter.messages().size(), 1) << c.name;
        EXPECT_EQ(prompter.messages()[0].kind, 2) << c.name;
        if (c.messagePart.isEmpty())
            EXPECT_TRUE(prompter.last().startsWith("Proses Header Form " + c.kodeForm + " GAGAL...!\r\n") &&
                        prompter.last().contains("kivu_header"))
                << c.name << ": " << prompter.last().toStdString();
        else
            EXPECT_TRUE(
                prompter.last().startsWith("Proses Export Form " + c.kodeForm + " GAGAL...!\r\n" + c.messagePart))
                << c.name << ": " << prompter.last().toStdString();
        // Nothing is put in place before every form has been written and checked, so nothing is there at all.
        EXPECT_EQ(FilesIn(dir), QStringList{}) << c.name;
    }
}

// A file that cannot be replaced stops the run naming it.
TEST_F(ExportTest, UndeletableFileStopsTheRun) {
    ScriptedPrompter prompter;
    QTemporaryDir dir;
    // A non-empty folder in place of the file cannot be removed as a file.
    ASSERT_TRUE(QDir(dir.path()).mkpath(fileOf(dir, "0001", "ready") + "/x"));
    EXPECT_EQ(write(dir), SubmissionExport::Outcome::Failed);
    EXPECT_EQ(prompter.texts(), QStringList{"Proses Export Form 0001 GAGAL...!\r\nFile tidak dapat dihapus: " +
                                            QDir::toNativeSeparators(fileOf(dir, "0001", "ready"))});
    EXPECT_TRUE(QFile::exists(fileOf(dir, "0000", "ready")));
    // The form that failed left neither a new ".txt" nor a temporary file.
    EXPECT_FALSE(QFile::exists(fileOf(dir, "0001", "txt")));
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.part"}, QDir::Files).isEmpty());
}

// The whole action: the archive refusal, the question and the folder choice.
TEST_F(ExportTest, RunRefusesAnArchivedDateAndAsksFirst) {
    QTemporaryDir dir;
    {
        ScriptedPrompter prompter;
        exec("INSERT INTO kivu_backup_log (kode_arsip, tgl_awal, tgl_laporan) VALUES ('11122026','2026-12-05',"
             "'2026-12-11')");
        SubmissionExport e(kRequest);
        EXPECT_EQ(e.Run(dir.path()), SubmissionExport::Outcome::Refused);
        EXPECT_EQ(prompter.texts(), QStringList{"Maaf, Status Kirim Data Pelaporan Tgl Laporan=11 Desember 2026 sudah "
                                                "ada...! (Kode Arsip : 11122026)"});
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
        exec("DELETE FROM kivu_backup_log");
    }
    {
        ScriptedPrompter prompter;
        prompter.answerNo();
        SubmissionExport e(kRequest);
        EXPECT_EQ(e.Run(dir.path()), SubmissionExport::Outcome::Declined);
        EXPECT_EQ(prompter.last(), "Pastikan Anda sudah memilih Kode Jenis Laporan dengan benar, Lanjutkan ?");
    }
    {
        ScriptedPrompter prompter;
        prompter.answerYes();
        prompter.folderAnswer(dir.path());
        SubmissionExport e(kRequest);
        EXPECT_EQ(e.Run("/start/here"), SubmissionExport::Outcome::Complete);
        EXPECT_EQ(prompter.folderInitials(), QStringList{"/start/here"});
        EXPECT_EQ(prompter.last(), SubmissionExport::DoneMessage());
        EXPECT_TRUE(QFile::exists(fileOf(dir, "1000", "ready")));
    }
}

namespace {

// Looks at the folder while form 0800 is being written.
struct FolderWatcher : ExportObserver {
    const QTemporaryDir* dir = nullptr;
    QString form;
    int watchRow = 0;
    QStringList seen;
    bool reached = false;
    void FormBegin(int, const QString& code, const QString&) override { form = code; }
    void RowWritten(int i) override {
        if (form == "0800" && i == watchRow) {
            seen = FilesIn(*dir);
            reached = true;
        }
    }
};

// Stops the run (as Ctrl-C does in the command-line tool) once the watcher has seen its row.
class InterruptingPrompter : public ScriptedPrompter {
public:
    const FolderWatcher* watcher = nullptr;
    void ProcessEvents() override {
        if (watcher && watcher->reached)
            throw InterruptedError("Dihentikan oleh SIGINT; yang sudah dimulai dibatalkan.");
    }
};

void writeOldPair(const QTemporaryDir& dir, const QString& code) {
    for (const char* ext : {"txt", "ready"}) {
        QFile f(fileOf(dir, code, ext));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("H|01020101|600123|A|20261211|0\r\n");
    }
}

void insertLq003Rows(int count) {
    DbSuite::exec(QString("INSERT INTO kivu_lq003 SELECT 'D', CONCAT('C', LPAD(n, 5, '0')), CONCAT('NASABAH ', n), "
                          "NULL, 'T', n FROM (SELECT a.d + 10 * b.d + 100 * c.d + 1000 * e.d AS n FROM "
                          "(SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 "
                          "UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL "
                          "SELECT 9) a, (SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION "
                          "ALL SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 "
                          "UNION ALL SELECT 9) b, (SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT "
                          "3 UNION ALL SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL "
                          "SELECT 8 UNION ALL SELECT 9) c, (SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION "
                          "ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 "
                          "UNION ALL SELECT 8 UNION ALL SELECT 9) e) s WHERE n BETWEEN 1 AND %1")
                      .arg(count));
}

} // namespace

// While a form is written only temporary ".part" names exist; the real names appear complete at the end.
TEST_F(ExportTest, FilesAreWrittenUnderTemporaryNamesUntilComplete) {
    ScriptedPrompter prompter;
    insertLq003Rows(50);
    QTemporaryDir dir;
    FolderWatcher watcher;
    watcher.dir = &dir;
    watcher.watchRow = 25;
    ASSERT_EQ(write(dir, &watcher), SubmissionExport::Outcome::Complete);
    ASSERT_TRUE(watcher.reached);
    // The temporary names carry the run, so two runs never share one.
    const QRegularExpression run(R"(^01020101\.600123\.0800\.20261211\.(txt|ready)\.\d+-[0-9a-f]{16}\.part$)");
    EXPECT_EQ(watcher.seen.filter(run).size(), 2) << watcher.seen.join(' ').toStdString();
    // Beside them only the run's lock on the folder.
    EXPECT_TRUE(watcher.seen.contains(SubmissionExport::LockFileName()));
    for (const QString& name : watcher.seen)
        EXPECT_TRUE(name.endsWith(".part") || name == SubmissionExport::LockFileName()) << name.toStdString();
    const QStringList after = FilesIn(dir);
    EXPECT_EQ(after.size(), 22);
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.part"}, QDir::Files).isEmpty());
    EXPECT_EQ(ReadBytes(fileOf(dir, "0800", "txt")).substr(0, 33), "H|01020101|600123|A|20261211|50\r\n");
}

// An interrupted run leaves no submission file, no temporary file and no header row; files of an earlier
// export of the same date stay as they were.
TEST_F(ExportTest, InterruptedRunLeavesNothingNew) {
    insertLq003Rows(50);
    QTemporaryDir dir;
    writeOldPair(dir, "0800");
    FolderWatcher watcher;
    watcher.dir = &dir;
    watcher.watchRow = 10;
    InterruptingPrompter prompter;
    prompter.watcher = &watcher;
    EXPECT_EQ(write(dir, &watcher), SubmissionExport::Outcome::Failed);
    EXPECT_EQ(prompter.texts(), QStringList{"Proses Export Form 0800 GAGAL...!\r\nDihentikan oleh SIGINT; yang sudah "
                                            "dimulai dibatalkan."});
    EXPECT_EQ(FilesIn(dir), (QStringList{"01020101.600123.0800.20261211.ready", "01020101.600123.0800.20261211.txt"}));
    EXPECT_EQ(ReadBytes(fileOf(dir, "0800", "txt")), "H|01020101|600123|A|20261211|0\r\n");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_header"), "0");
}

// Each value that would corrupt its file, as it would be written, refuses the whole export: nothing is written,
// no header row is recorded, and the warning names the form, the row's key, the column and what is wrong.
TEST_F(ExportTest, ValuesThatWouldCorruptAFileRefuseTheExport) {
    struct Case {
        const char* name;
        QString insert;
        QString problem; // empty: the value is written as it is
    };
    const QString lq003 = "INSERT INTO kivu_lq003 VALUES ('D','C1',%1,NULL,'T',1)";
    const QString cr006 = "INSERT INTO kivu_cr006 (flag_detail, nama_debitur, no_rekening) VALUES ('D','ANI',%1)";
    const QString at = "Form 0800 (kivu_lq003), no_cif=C1, kolom nama_nasabah: ";
    const QString outside = "yang tidak ada di code page Windows (akan menjadi \"?\")";
    const QList<Case> cases{
        {"bar", lq003.arg("'PT A|B'"), at + "berisi tanda \"|\""},
        {"CR", lq003.arg("CONCAT('A', CHAR(13), 'B')"), at + "berisi karakter CR (ganti baris)"},
        {"LF", lq003.arg("CONCAT('A', CHAR(10), 'B')"), at + "berisi karakter LF (ganti baris)"},
        {"TAB", lq003.arg("CONCAT('A', CHAR(9), 'B')"), at + "berisi karakter TAB"},
        {"NUL", lq003.arg("CONCAT('A', CHAR(0), 'B')"), at + "berisi karakter NUL"},
        {"two at once", lq003.arg("CONCAT('A|', CHAR(10))"),
         at + "berisi tanda \"|\", berisi karakter LF (ganti baris)"},
        {"CJK", lq003.arg("_utf8mb4 X'E5AF86E7A081'"), at + "berisi karakter \"\u5BC6\" (U+5BC6) " + outside},
        {"emoji", lq003.arg("_utf8mb4 X'F09F9880'"), at + "berisi karakter \"\U0001F600\" (U+1F600) " + outside},
        {"bar in an account number", cr006.arg("'12|34'"),
         "Form 0000 (kivu_cr006), no_rekening=12|34, kolom no_rekening: berisi tanda \"|\""},
        {"two key columns", "INSERT INTO kivu_op001 VALUES ('D','0|1','2026-12-07',1,2,3,4)",
         "Form 0011 (kivu_op001), sandi_kantor=0|1, tanggal=2026-12-07, kolom sandi_kantor: berisi tanda \"|\""},
        // StripCode removes line breaks from account numbers; the euro sign is in the code page.
        {"line break in an account number", cr006.arg("CONCAT('12', CHAR(13), CHAR(10), '34')"), ""},
        {"euro", lq003.arg("_utf8mb4 X'E282AC2035'"), ""},
    };
    for (const Case& c : cases) {
        ClearReportTables();
        exec(c.insert);
        ScriptedPrompter prompter;
        QTemporaryDir dir;
        writeOldPair(dir, "0800");
        SubmissionExport e(kRequest);
        const auto outcome = e.WriteAll(dir.path());
        if (c.problem.isEmpty()) {
            EXPECT_EQ(outcome, SubmissionExport::Outcome::Complete) << c.name << prompter.last().toStdString();
            continue;
        }
        EXPECT_EQ(outcome, SubmissionExport::Outcome::Refused) << c.name;
        EXPECT_EQ(e.Problems(), QStringList{c.problem}) << c.name << ": " << e.Problems().join('\n').toStdString();
        EXPECT_EQ(prompter.texts(),
                  QStringList{"Export All dibatalkan, belum ada file yang ditulis: 1 nilai akan merusak file "
                              "laporan.\r\nPerbaiki barisnya pada form masing-masing, lalu jalankan Export All "
                              "lagi.\r\n" +
                              c.problem})
            << c.name;
        EXPECT_EQ(FilesIn(dir),
                  (QStringList{"01020101.600123.0800.20261211.ready", "01020101.600123.0800.20261211.txt"}))
            << c.name;
        EXPECT_EQ(ReadBytes(fileOf(dir, "0800", "ready")), "H|01020101|600123|A|20261211|0\r\n") << c.name;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_header"), "0") << c.name;
    }
}

// The warning lists the first twenty problems and counts the rest; without a limit it lists them all.
TEST_F(ExportTest, RefusalListsTwentyProblemsThenACount) {
    exec("INSERT INTO kivu_lq003 SELECT 'D', CONCAT('C', LPAD(n, 2, '0')), 'A|B', NULL, 'T', n FROM (SELECT a.d + "
         "5 * b.d + 1 AS n FROM (SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT "
         "4) a, (SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) b) s");
    for (const int limit : {20, 0}) {
        ScriptedPrompter prompter;
        QTemporaryDir dir;
        SubmissionExport e(kRequest);
        if (limit == 0)
            e.SetProblemLimit(0);
        EXPECT_EQ(e.WriteAll(dir.path()), SubmissionExport::Outcome::Refused);
        ASSERT_EQ(e.Problems().size(), 25);
        const QString text = prompter.last();
        EXPECT_TRUE(text.startsWith("Export All dibatalkan, belum ada file yang ditulis: 25 nilai")) << limit;
        const int listed = int(text.count("kolom nama_nasabah: berisi tanda \"|\""));
        EXPECT_EQ(listed, limit == 0 ? 25 : 20);
        EXPECT_EQ(text.endsWith("\r\n... dan 5 masalah lainnya."), limit == 20) << text.toStdString();
        for (int i = 0; i < listed; ++i)
            EXPECT_TRUE(text.contains(e.Problems()[i])) << i;
        EXPECT_TRUE(FilesIn(dir).isEmpty());
    }
}

// The codes head every file and name it: without the bank's six digits (or the sector's eight) nothing is asked
// and nothing is written.
TEST_F(ExportTest, CodesMustBeAllDigitsOfTheirLength) {
    struct Case {
        QString sektor, ljk, message;
    };
    const QString fix = "\r\nPerbaiki nilainya pada tabel parameter, lalu buka kembali konsol.";
    const QList<Case> cases{
        {"01020101", "",
         "Kode LJK bank belum diisi, Export All tidak dapat dijalankan.\r\nIsi sandi LJK bank (6 digit) pada parameter "
         "KIVU_KODE_LJK di tabel parameter, atau KodeLJK pada bagian [Configuration] berkas INI, lalu buka kembali "
         "konsol."},
        {"01020101", "60231",
         "Export All tidak dapat dijalankan:\r\nKode LJK \"60231\" harus 6 digit angka (parameter KIVU_KODE_LJK)." +
             fix},
        {"01020101", "../x/1",
         "Export All tidak dapat dijalankan:\r\nKode LJK \"../x/1\" harus 6 digit angka (parameter KIVU_KODE_LJK)." +
             fix},
        {"0102010", "600123",
         "Export All tidak dapat dijalankan:\r\nKode Sektor LJK \"0102010\" harus 8 digit angka (parameter "
         "KIVU_KODE_SEKTOR_LJK)." +
             fix},
        {"0102010a", "60012x",
         "Export All tidak dapat dijalankan:\r\nKode LJK \"60012x\" harus 6 digit angka (parameter KIVU_KODE_LJK)."
         "\r\nKode Sektor LJK \"0102010a\" harus 8 digit angka (parameter KIVU_KODE_SEKTOR_LJK)." +
             fix},
    };
    for (const Case& c : cases) {
        ScriptedPrompter prompter; // any question would fail the test
        QTemporaryDir dir;
        SubmissionExport e({c.sektor, c.ljk, kPerTgl});
        EXPECT_EQ(e.Run(dir.path()), SubmissionExport::Outcome::Refused) << c.ljk.toStdString();
        EXPECT_EQ(prompter.texts(), QStringList{c.message});
        EXPECT_EQ(e.WriteAll(dir.path()), SubmissionExport::Outcome::Refused);
        EXPECT_TRUE(FilesIn(dir).isEmpty());
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_header"), "0");
    }
}

namespace {

// A folder on a file system of its own of `bytes` bytes (a tmpfs; needs the right to mount).
class TinyFileSystem {
public:
    explicit TinyFileSystem(int bytes) {
        mounted_ = ::mount("tmpfs", dir_.path().toLocal8Bit().constData(), "tmpfs", 0,
                           QString("size=%1").arg(bytes).toLatin1().constData()) == 0;
    }
    ~TinyFileSystem() {
        if (mounted_)
            ::umount(dir_.path().toLocal8Bit().constData());
    }
    bool mounted() const { return mounted_; }
    const QTemporaryDir& dir() const { return dir_; }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

// A limit on the size of every file this process writes (as a quota would set); SIGXFSZ is ignored meanwhile,
// so a write past the limit fails instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

} // namespace

// A disk that fills up in the middle of a form leaves no partial submission file and no temporary file;
// an earlier complete pair of the same date stays as it was.
TEST_F(ExportTest, FullDiskLeavesNoPartialFile) {
    insertLq003Rows(3000); // about 90 KB per file
    for (const bool tmpfs : {true, false}) {
        SCOPED_TRACE(tmpfs ? "tmpfs of 64 KB" : "file size limit of 32 KB");
        TinyFileSystem tiny(64 * 1024);
        if (tmpfs && !tiny.mounted()) {
            std::cout << "[ note ] no right to mount a tmpfs here; only the file size limit is tried\n";
            continue;
        }
        QTemporaryDir plain;
        const QTemporaryDir& dir = tmpfs ? tiny.dir() : plain;
        writeOldPair(dir, "0800");
        ScriptedPrompter prompter;
        SubmissionExport::Outcome outcome;
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (!tmpfs)
                limit = std::make_unique<FileSizeLimit>(32 * 1024);
            outcome = write(dir);
        }
        EXPECT_EQ(outcome, SubmissionExport::Outcome::Failed);
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_TRUE(prompter.last().startsWith("Proses Export Form 0800 GAGAL...!\r\nFile tidak dapat "))
            << prompter.last().toStdString();
        EXPECT_TRUE(prompter.last().contains("01020101.600123.0800.20261211.")) << prompter.last().toStdString();
        EXPECT_EQ(FilesIn(dir),
                  (QStringList{"01020101.600123.0800.20261211.ready", "01020101.600123.0800.20261211.txt"}));
        EXPECT_EQ(ReadBytes(fileOf(dir, "0800", "txt")), "H|01020101|600123|A|20261211|0\r\n");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_header"), "0");
    }
}

namespace {
// Another workstation: its own connection to the suite's database, writing while the export runs.
struct OtherWorkstation : ExportObserver {
    SideConnection side;
    bool wrote = false;
    // While the first form is written, rows are added to a later one and one row of it is changed.
    void RowWritten(int) override {
        if (wrote)
            return;
        wrote = true;
        side.exec("INSERT INTO kivu_lq003 VALUES ('D','C9','BARU',NULL,'T',9)");
        side.exec("UPDATE kivu_lq003 SET nominal = 99 WHERE no_cif = 'C1'");
    }
};
} // namespace

// Every form is written as the tables stood when the export began: rows another workstation adds or changes
// meanwhile are in neither the lines nor the count of the header line; the next export has them.
TEST_F(ExportTest, FormsAreReadFromOneSnapshot) {
    ScriptedPrompter prompter;
    exec("INSERT INTO kivu_cr006 (flag_detail, no_rekening) VALUES ('D','R1'),('D','R2')");
    exec("INSERT INTO kivu_lq003 VALUES ('D','C1','A',NULL,'T',5),('D','C2','B',NULL,'G',6)");
    QTemporaryDir dir;
    {
        OtherWorkstation other;
        ASSERT_EQ(write(dir, &other), SubmissionExport::Outcome::Complete);
        EXPECT_TRUE(other.wrote);
    }
    EXPECT_EQ(ReadBytes(fileOf(dir, "0800", "txt")),
              "H|01020101|600123|A|20261211|2\r\nD|C1|A||T|5\r\nD|C2|B||G|6\r\n");
    QTemporaryDir again;
    ASSERT_EQ(write(again), SubmissionExport::Outcome::Complete);
    EXPECT_EQ(ReadBytes(fileOf(again, "0800", "txt")),
              "H|01020101|600123|A|20261211|3\r\nD|C1|A||T|99\r\nD|C2|B||G|6\r\nD|C9|BARU||T|9\r\n");
}

// A table with far more rows than one block of the file: every line, in key order, both files alike.
TEST_F(ExportTest, LongTableIsWrittenWhole) {
    ScriptedPrompter prompter;
    insertLq003Rows(9999);
    QTemporaryDir dir;
    ASSERT_EQ(write(dir), SubmissionExport::Outcome::Complete);
    const std::string txt = ReadBytes(fileOf(dir, "0800", "txt"));
    EXPECT_EQ(txt, ReadBytes(fileOf(dir, "0800", "ready")));
    EXPECT_EQ(txt.substr(0, 35), "H|01020101|600123|A|20261211|9999\r\n");
    EXPECT_EQ(std::count(txt.begin(), txt.end(), '\n'), 10000);
    EXPECT_NE(txt.find("\r\nD|C00001|NASABAH 1||T|1\r\nD|C00002|NASABAH 2||T|2\r\n"), std::string::npos);
    const std::string last = "\r\nD|C09999|NASABAH 9999||T|9999\r\n";
    EXPECT_EQ(txt.substr(txt.size() - last.size()), last);
}

// While another run holds the folder, Export All says so and writes nothing; once it lets go, the export runs, and
// the lock goes with it. The files it writes are for their owner only.
TEST_F(ExportTest, ARunHoldsItsFolderAndWritesPrivateFiles) {
    insertFixtureRows();
    QTemporaryDir dir;
    {
        FolderLock other;
        ASSERT_EQ(other.TryLock(dir.path(), SubmissionExport::LockFileName()), FolderLock::Result::Taken);
        ScriptedPrompter prompter;
        EXPECT_EQ(write(dir), SubmissionExport::Outcome::Refused);
        EXPECT_EQ(prompter.last(), "Proses Export GAGAL...!\r\nExport lain sedang menulis ke folder " +
                                       QDir::toNativeSeparators(dir.path()) +
                                       "...!\r\nTunggu sampai selesai, lalu jalankan Export All lagi. Tidak ada file "
                                       "yang berubah.");
        EXPECT_EQ(FilesIn(dir), QStringList{SubmissionExport::LockFileName()});
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM kivu_header"), "0");
    }
    ScriptedPrompter prompter;
    ASSERT_EQ(write(dir), SubmissionExport::Outcome::Complete);
    EXPECT_EQ(FilesIn(dir).size(), 22);
    // Never readable by others; the group gets what the user's umask gives (an uploader of the bank's group).
    const QList<QPair<mode_t, QFile::Permissions>> modes{
        {022, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup},
        {077, QFile::ReadOwner | QFile::WriteOwner},
        {002, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup},
    };
    for (const auto& [mask, expected] : modes) {
        QTemporaryDir folder;
        const mode_t before = ::umask(mask);
        const SubmissionExport::Outcome outcome = write(folder);
        ::umask(before);
        ASSERT_EQ(outcome, SubmissionExport::Outcome::Complete);
        const QStringList files = FilesIn(folder);
        EXPECT_EQ(files.size(), 22) << files.join(' ').toStdString();
        for (const QString& name : files)
            // Owner bits 0x7000, group 0x0070, others 0x0007.
            EXPECT_EQ(int(QFileInfo(folder.filePath(name)).permissions()) & 0x7077, int(expected))
                << std::oct << mask << " " << name.toStdString();
    }
}
