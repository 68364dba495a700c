/*
 * Checks the INI functions on real files and the text cipher by round trips. Each INI test works
 * in a temporary folder of its own and mostly reads back through IniReadString what IniWriteString
 * stored, opening the raw file only where its bytes matter. The pass phrase is state that
 * EncryptText and DecryptText share, so the test that changes it must put it back.
 */
#include "core/Cipher.h"
#include "core/Ini.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivu;

TEST(Ini, MissingFileSectionKeyOrBlankValueYieldDefault) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("kivu.ini");
    EXPECT_EQ(IniReadString(ini, "Configuration", "Skin", "WLM (internal)"), "WLM (internal)");
    EXPECT_FALSE(QFile::exists(ini)) << "a read creates nothing";
    ASSERT_TRUE(IniWriteString(ini, "Configuration", "Skin", "Wood (internal)"));
    ASSERT_TRUE(IniWriteString(ini, "Configuration", "Blank", ""));
    EXPECT_EQ(IniReadString(ini, "Configuration", "Skin", "x"), "Wood (internal)");
    // A key stored with an empty value reads as the default, so a caller cannot tell it from a
    // missing key.
    EXPECT_EQ(IniReadString(ini, "Configuration", "Blank", "dflt"), "dflt");
    EXPECT_EQ(IniReadString(ini, "Other", "Skin", "dflt"), "dflt");
    EXPECT_EQ(IniReadString(ini, "Configuration", "Missing", "dflt"), "dflt");
}

TEST(Ini, SectionsAndKeysIgnoreCase) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("kivu.ini");
    ASSERT_TRUE(IniWriteString(ini, "KONEKSI_01", "Name", "Pusat"));
    EXPECT_EQ(IniReadString(ini, "koneksi_01", "NAME", ""), "Pusat");
    // The write in another case has to replace the value already there; a second entry beside it
    // could leave the next read at "Pusat".
    ASSERT_TRUE(IniWriteString(ini, "Koneksi_01", "name", "Cabang"));
    EXPECT_EQ(IniReadString(ini, "KONEKSI_01", "Name", ""), "Cabang");
}

TEST(Ini, DeleteKeyAndEraseSection) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("kivu.ini");
    IniWriteString(ini, "SID", "a", "1");
    IniWriteString(ini, "Configuration", "DbUSSI", "x");
    IniWriteString(ini, "Configuration", "Skin", "y");
    EXPECT_TRUE(IniDeleteKey(ini, "Configuration", "DbUSSI"));
    EXPECT_TRUE(IniEraseSection(ini, "SID"));
    // True means the key is not there afterwards, not that something was removed.
    EXPECT_TRUE(IniDeleteKey(ini, "Nope", "Nope"));
    EXPECT_EQ(IniReadString(ini, "Configuration", "DbUSSI", "gone"), "gone");
    EXPECT_EQ(IniReadString(ini, "SID", "a", "gone"), "gone");
    EXPECT_EQ(IniReadString(ini, "Configuration", "Skin", ""), "y");
    // A read gives the default for an emptied section as well as for a removed one, so the header
    // is looked for in the raw bytes.
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("[SID]"));
}

TEST(Ini, WritesWindowsStyleSingleByteText) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("kivu.ini");
    const QString caption = QString::fromUtf8("Rp \u20ac Tahap\u2026 Cabang Pus\u00e1t");
    ASSERT_TRUE(IniWriteString(ini, "fr_KIVU", "Label1", caption));
    EXPECT_EQ(IniReadString(ini, "fr_KIVU", "Label1", ""), caption);
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // In Windows-1252 the euro sign, the ellipsis and the accented a take one byte each (80, 85,
    // E1), where UTF-8 would need three, three and two.
    EXPECT_TRUE(bytes.contains("Label1=Rp \x80 Tahap\x85 Cabang Pus\xe1t")) << bytes.toStdString();
}

// A missing folder is made (a fresh account's ~/.config/kivu); one that cannot be made fails the write.
TEST(Ini, UnwritableFileReportsFalse) {
    QTemporaryDir dir;
    QFile file(dir.filePath("berkas"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A plain file stands where a folder is needed, which stops even root; permission bits would
    // not.
    EXPECT_FALSE(IniWriteString(file.fileName() + "/kivu/kivu.ini", "Configuration", "Skin", "x"));
    EXPECT_TRUE(IniLastError().contains("tidak dapat membuat folder")) << IniLastError().toStdString();
    EXPECT_TRUE(IniWriteString(dir.filePath("baru/kivu/kivu.ini"), "Configuration", "Skin", "x"));
    EXPECT_EQ(IniReadString(dir.filePath("baru/kivu/kivu.ini"), "Configuration", "Skin", ""), "x");
}

TEST(Cipher, RoundTripIsHexAndSalted) {
    const QString plain = "kivu_demo P@ss";
    const QString a = EncryptText(plain);
    const QString b = EncryptText(plain);
    EXPECT_NE(a, plain);
    EXPECT_NE(a, b) << "each encipherment uses a fresh salt";
    // fromHex skips characters that are not hex digits, so the text comes back equal only if it is
    // wholly uppercase hex of even length.
    EXPECT_TRUE(QByteArray::fromHex(a.toLatin1()).toHex().toUpper() == a.toLatin1());
    EXPECT_EQ(DecryptText(a), plain);
    EXPECT_EQ(DecryptText(b), plain);
}

TEST(Cipher, BlankPassesThroughAndForeignTextGivesEmpty) {
    EXPECT_EQ(EncryptText("  "), "  ");
    EXPECT_EQ(DecryptText(""), "");
    // Valid hex of 32 bytes that EncryptText did not make gives empty text, not garbage.
    EXPECT_EQ(DecryptText("00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF"), "");
}

TEST(Cipher, PassPhraseMustMatch) {
    const QString original = CipherPassPhrase();
    EXPECT_EQ(original, "tumelo");
    const QString enciphered = EncryptText("root");
    SetCipherPassPhrase("another");
    EXPECT_NE(DecryptText(enciphered), "root");
    // Restored for the tests that run later in the same process; the EXPECT above does not end the
    // test, so this line is reached even when it fails.
    SetCipherPassPhrase(original);
    EXPECT_EQ(DecryptText(enciphered), "root");
}
