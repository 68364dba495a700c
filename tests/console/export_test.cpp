#include "ConsoleFixtures.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "console/logic/SubmissionExport.h"
#include "console/logic/SubmissionFormat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
        exec("INSERT INTO kivu_cr006 VALUES ('D','001','BUDI | SANTOSO','C001','3201010101','K1','01.02-A/123 F','10',"
             "'2025-09-08',NULL,'1','011000','U',12.5,'01',1500000,1500000.5,0.00001,'10',NULL)");
        exec("INSERT INTO kivu_cr006 VALUES ('D','002',_utf8mb4'\xC3\x89mile \xE2\x82\xAC \xD0\x96','C002',NULL,NULL,"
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
    exec("INSERT INTO kivu_lq005 (flag_detail, periode_data, kas, cash_ratio) VALUES ('D','2026-12-11',"
         "1234567890123.45,0.125)");
    QTemporaryDir dir;
    const auto outcome = write(dir);
    exec("ALTER TABLE kivu_lq005 MODIFY kas DOUBLE NULL, MODIFY cash_ratio DOUBLE NULL");
    ASSERT_EQ(outcome, SubmissionExport::Outcome::Complete);
    EXPECT_EQ(ReadBytes(fileOf(dir, "0901", "txt")), "H|01020101|600123|A|20261211|1\r\n"
                                                     "D|20261211|1234567890123.45|||||||||||0.13\r\n");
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
    QTemporaryDir dir;
    const auto outcome = write(dir);
    exec("DELETE FROM kivu_ref_kode_form WHERE kode_form = '2000'");
    exec("DROP TABLE kivu_extra");
    ASSERT_EQ(outcome, SubmissionExport::Outcome::Complete);
    EXPECT_EQ(ReadBytes(fileOf(dir, "2000", "txt")), "H|01020101|600123|A|20261211|2\r\n\r\n\r\n");
}

// Any failure stops the run with a warning naming the form and the cause; no success message.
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
        QTemporaryDir dir;
        const auto outcome = write(dir);
        exec(c.tearDown);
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
        // Forms before the failing one are written, the failing one is not.
        EXPECT_EQ(QFile::exists(fileOf(dir, "0000", "txt")), c.kodeForm != "0000") << c.name;
        EXPECT_FALSE(QFile::exists(fileOf(dir, "0100", "txt"))) << c.name;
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
