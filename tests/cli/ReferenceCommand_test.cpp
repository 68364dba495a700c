/*
 * Runs the import and list actions of kivu-cli reference against the suite's database and compares
 * the office table kivu_ref_kantor before and after. The fixture writes the input file, runs the
 * tool with the admin login and flattens the table into one string, so a single comparison covers
 * all its rows. The tests expect offices 001 to 004, all selectable, at the start, and the one
 * that changes them puts them back. Exit code 3 marks an import that had to keep codes still in
 * use; 1 is a refusal and 2 a usage error.
 */
#include "KivuCli.h"
#include "TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivu;

// kivu-cli reference: the bank's code lists from the regulator's files, one transaction per table.
namespace {

class ReferenceCommand : public DbSuite {
protected:
    // Removes the report row that keeps office 004 in use; left behind, it would change what a
    // later import may delete. It runs even after a failed assertion.
    void TearDown() override { exec("DELETE FROM kivu_op001 WHERE sandi_kantor = '004'"); }
    static CliRun reference(const QStringList& args) {
        return RunKivuCli(QStringList{"reference"} + args + AdminLogin());
    }
    // The name is the same each time, so a second call in one folder replaces the earlier file,
    // and a path returned before then points to the new content.
    static QString write(const QTemporaryDir& dir, const QByteArray& bytes) {
        QFile f(dir.filePath("daftar.csv"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return f.fileName();
    }
    // Sorted by code, with entries such as "001=Kantor Pusat Klaten/1". The id column is left out,
    // so renumbered rows still compare equal.
    static QString offices() {
        return scalar("SELECT GROUP_CONCAT(CONCAT(sandi, '=', keterangan, '/', selectable) ORDER BY sandi SEPARATOR "
                      "'; ') FROM kivu_ref_kantor");
    }
};

} // namespace

// A spreadsheet's CSV in Windows-1252 with ";" and a header: the dry run counts and changes nothing; the import
// adds, changes, keeps and removes; a code the list lacks that a report row uses is named and kept, not selectable.
TEST_F(ReferenceCommand, ImportBringsTheListToTheFileAndNamesCodesStillInUse) {
    exec("INSERT INTO kivu_op001 VALUES ('D', '004', '2026-12-07', 100, 20, 30, 90)");
    const QString before = offices();
    QTemporaryDir dir;
    // The quoted field holds the separator itself, and the byte E9 is é in Windows-1252 but not
    // valid UTF-8 at this place.
    const QString file = write(dir, "Sandi;Keterangan;Selectable\r\n"
                                    "001;Kantor Pusat Klaten;1\r\n"
                                    "002;\"Kantor Cabang Delanggu; Klaten\";1\r\n"
                                    "005;Kantor Kas Ceper \xE9;0\r\n");
    // 005 is new, 002 has another text, 001 is equal and 003 is dropped. 004 is missing from the
    // file but in use, so it appears in none of the four counts and turns the exit code into 3.
    const CliRun dry = reference({"import", "--table", "kivu_ref_kantor", "--file", file, "--dry-run"});
    EXPECT_EQ(dry.exitCode, 3) << dry.err.toStdString();
    EXPECT_EQ(dry.out, "(uji coba, tidak ada yang diubah) kivu_ref_kantor: 1 ditambah, 1 diubah, 1 tetap, 1 dihapus\n");
    EXPECT_EQ(offices(), before);

    const CliRun done = reference({"import", "--table", "kivu_ref_kantor", "--file", file});
    EXPECT_EQ(done.exitCode, 3) << done.err.toStdString();
    EXPECT_EQ(done.out, "kivu_ref_kantor: 1 ditambah, 1 diubah, 1 tetap, 1 dihapus\n");
    EXPECT_TRUE(done.err.contains("Kode 004 (OP001-A sandi_kantor: 1 baris) tidak ada di daftar baru tetapi masih "
                                  "dipakai: disimpan dengan selectable = 0."))
        << done.err.toStdString();
    EXPECT_EQ(offices(), QString::fromUtf8("001=Kantor Pusat Klaten/1; 002=Kantor Cabang Delanggu; Klaten/1; "
                                           "004=Kantor Cabang Wedi/0; 005=Kantor Kas Ceper \xC3\xA9/0"));

    // The same file again: nothing to add or change.
    const CliRun again = reference({"import", "--table", "kivu_ref_kantor", "--file", file});
    EXPECT_EQ(again.out, "kivu_ref_kantor: 0 ditambah, 0 diubah, 3 tetap, 0 dihapus\n");

    // Pipe-separated UTF-8 without a header, selectable left out.
    const QString piped = write(dir, "001|Kantor Pusat Klaten\n002|Kantor Cabang Delanggu\n004|Kantor Cabang Wedi\n");
    const CliRun pipe = reference({"import", "--table", "kivu_ref_kantor", "--file", piped});
    EXPECT_EQ(pipe.exitCode, 0) << pipe.err.toStdString();
    EXPECT_EQ(pipe.out, "kivu_ref_kantor: 0 ditambah, 2 diubah, 1 tetap, 1 dihapus\n");
    // TearDown does not restore this table, and the last import left it without 003. The other
    // tests rely on these four rows.
    exec("DELETE FROM kivu_ref_kantor");
    exec("INSERT INTO kivu_ref_kantor VALUES (1, '001', 'Kantor Pusat Klaten', 1), (2, '002', 'Kantor Cabang "
         "Delanggu', 1), (3, '003', 'Kantor Cabang Prambanan', 1), (4, '004', 'Kantor Cabang Wedi', 1)");
}

// A file that cannot be a code list, a table that is none, a code the column cannot hold: nothing changes.
TEST_F(ReferenceCommand, RefusalsChangeNothing) {
    const QString before = offices();
    QTemporaryDir dir;
    struct Case {
        QByteArray file;
        const char* table;
        int exitCode;
        const char* says;
    };
    const QList<Case> cases{
        {"001,Pusat\n001,Pusat lagi\n", "kivu_ref_kantor", 1, "Baris 2: kode 001 sudah ada di baris 1"},
        {"001,Pusat,mungkin\n", "kivu_ref_kantor", 1, "Baris 1: selectable 'mungkin'"},
        {"001,\n", "kivu_ref_kantor", 1, "Baris 1: kode dan keterangan wajib diisi"},
        {"001,Pusat\n", "kivu_ref_kode_form", 1, "bukan daftar kode"},
        {"001,Pusat\n", "kivu_cr006", 1, "bukan daftar kode"},
        {"001,Pusat\n0001,Kode terlalu panjang\n", "kivu_ref_kantor", 1, "sandi"},
    };
    for (const Case& c : cases) {
        const CliRun r = reference({"import", "--table", c.table, "--file", write(dir, c.file)});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.says;
        EXPECT_TRUE(r.err.contains(c.says)) << c.says << ": " << r.err.toStdString();
        EXPECT_EQ(offices(), before) << c.says;
    }
    // Without --file the command line itself is incomplete, hence 2 and not 1.
    EXPECT_EQ(reference({"import", "--table", "kivu_ref_kantor"}).exitCode, 2);
}

TEST_F(ReferenceCommand, ListShowsEachCodeListWithItsRows) {
    const CliRun r = reference({"list"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // One line for each code list, so adding or removing a list changes this number.
    EXPECT_EQ(lines.size(), 16) << r.out.toStdString();
    // The row count follows the name after a tab; 4 holds only while the offices are in their
    // starting state.
    EXPECT_TRUE(lines.contains("kivu_ref_kantor\t4")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("kivu_ref_kode_form"));
}
