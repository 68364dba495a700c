#include "support/UnwritableFolder.h"

#include "core/Ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <tuple>

using namespace kivu;

namespace {

// Exactly one page: a file system without a free page cannot let it grow in place, as a rewrite would.
QByteArray oldIni() {
    const QByteArray head = "[Configuration]\nSkin=Wood (internal)\nColorGridRow=3\nPad=";
    const QByteArray tail = "\n\n[KONEKSI_01]\nName=Pusat\nHost=10.0.0.5\nUserName=A1B2C3\n\n[SID]\nx=1\n";
    return head + QByteArray(4096 - head.size() - tail.size(), 'p') + tail;
}
const QByteArray kOld = oldIni();

int modeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return int(st.st_mode & 0777);
}

} // namespace

TEST(IniWrite, FilesAreWrittenPrivateAndLeaveNoTemporaryFile) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("kivu.ini");
    ASSERT_TRUE(IniWriteString(ini, "Configuration", "Skin", "Wood (internal)"));
    EXPECT_EQ(modeOf(ini), 0600);

    // A file another program made readable for all becomes private with the next write.
    ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(IniEraseSection(ini, "Configuration"));
    EXPECT_EQ(modeOf(ini), 0600);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kivu.ini"});

    // Through a symbolic link the file it names is replaced; the link stays a link.
    const QString link = dir.filePath("link.ini");
    ASSERT_TRUE(QFile::link(ini, link));
    ASSERT_TRUE(IniWriteString(link, "Configuration", "Skin", "WLM (internal)"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(IniReadString(ini, "Configuration", "Skin", ""), "WLM (internal)");
}

TEST(IniWrite, BatchEditSavesManyChangesAtOnce) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("kivu.ini");
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kOld);
    }
    IniFile batch(ini);
    EXPECT_TRUE(batch.Loaded());
    EXPECT_EQ(batch.Read("koneksi_01", "name", ""), "Pusat");
    EXPECT_EQ(batch.Sections(), QStringList({"Configuration", "KONEKSI_01", "SID"}));
    EXPECT_EQ(batch.Keys("KONEKSI_01"), QStringList({"Name", "Host", "UserName"}));
    for (int slot = 2; slot <= 25; ++slot)
        batch.Write(QString("KONEKSI_%1").arg(slot, 2, 10, QChar('0')), "Name", "P" + QString::number(slot));
    batch.EraseSection("SID");
    batch.DeleteKey("KONEKSI_01", "UserName");
    EXPECT_EQ(FileBytes(ini), kOld) << "nothing reaches the file before Save";
    ASSERT_TRUE(batch.Save());
    EXPECT_EQ(IniReadString(ini, "KONEKSI_25", "Name", ""), "P25");
    EXPECT_EQ(IniReadString(ini, "SID", "x", "<gone>"), "<gone>");
    EXPECT_EQ(IniReadString(ini, "KONEKSI_01", "UserName", "<gone>"), "<gone>");
    EXPECT_EQ(IniReadString(ini, "KONEKSI_01", "Host", ""), "10.0.0.5");

    // Nothing changed: no write at all, so even an unwritable file "saves".
    IniFile same(ini);
    same.Write("KONEKSI_01", "Host", "10.0.0.5");
    EXPECT_FALSE(same.Changed());
}

// A full or read-only folder: every kind of write reports false, keeps the old file byte for byte and
// leaves no temporary file behind.
TEST(IniWrite, FullOrReadOnlyFolderKeepsTheOldFileWhole) {
    struct Action {
        const char* name;
        std::function<bool(const QString&)> run;
    };
    const Action actions[] = {
        {"write",
         [](const QString& f) {
             return IniWriteString(f, "Configuration", "Skin", "Steam2 (internal)");
         }},
        {"delete key",
         [](const QString& f) {
             return IniDeleteKey(f, "KONEKSI_01", "Host");
         }},
        {"erase section",
         [](const QString& f) {
             return IniEraseSection(f, "SID");
         }},
        {"batch",
         [](const QString& f) {
             IniFile batch(f);
             batch.Write("KONEKSI_02", "Name", "Cabang");
             batch.EraseSection("SID");
             const bool saved = batch.Save();
             EXPECT_FALSE(batch.Error().isEmpty());
             return saved;
         }},
    };
    for (const UnwritableFolder::Kind kind : {UnwritableFolder::Full, UnwritableFolder::ReadOnly}) {
        UnwritableFolder folder(kind, {{"kivu.ini", kOld}});
        ASSERT_TRUE(folder.ok()) << "kind " << kind;
        for (const Action& a : actions) {
            const QString ini = folder.file("kivu.ini");
            EXPECT_FALSE(a.run(ini)) << a.name << " via " << folder.how().toStdString();
            EXPECT_FALSE(IniLastError().isEmpty()) << a.name;
            EXPECT_EQ(folder.content("kivu.ini"), kOld) << a.name << " via " << folder.how().toStdString();
            EXPECT_EQ(folder.names(), QStringList{"kivu.ini"}) << a.name;
        }
        EXPECT_TRUE(IniWriteFailedMessage("/x/kivu.ini", "No space left on device")
                        .startsWith("Setting tidak dapat disimpan ke berkas /x/kivu.ini !\r\nNo space left"));
    }
}

// The README's profile example, copied into an INI file, gives the values it shows: the reader keeps anything
// after "=" (a "; comment" too) as part of the value.
TEST(Readme, ProfileExampleReadsAsWritten) {
    const QString readme = QString::fromUtf8(FileBytes(KIVU_SOURCE_DIR "/README.md"));
    const qsizetype start = readme.indexOf("```\n[KONEKSI_01]\n");
    ASSERT_GE(start, 0);
    const qsizetype end = readme.indexOf("```", start + 3);
    const QString example = readme.mid(start + 4, end - start - 4);
    QTemporaryDir dir;
    const QString ini = dir.filePath("kivu.ini");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(example.toLatin1());
    f.close();
    EXPECT_EQ(IniReadString(ini, "KONEKSI_01", "DatabaseName", ""), "bank");
    EXPECT_EQ(IniReadString(ini, "KONEKSI_01", "DatabaseCore", ""), "bank");
    EXPECT_EQ(IniReadString(ini, "KONEKSI_01", "SslMode", ""), "VERIFY_CA");
    EXPECT_EQ(IniReadString(ini, "KONEKSI_01", "SslCa", ""), "/etc/kivu/bank-ca.pem");
    EXPECT_EQ(IniReadString(ini, "KONEKSI_01", "Port", ""), "3306");
    EXPECT_FALSE(example.contains(';'));
}

// A section, key or value with CR or LF is never written: Save refuses and the file stays as it was.
TEST(IniWrite, LineBreaksAreRefused) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("kivu.ini");
    ASSERT_TRUE(IniWriteString(ini, "KONEKSI_01", "Name", "Pusat"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    for (const auto& [section, key, value] :
         {std::tuple<QString, QString, QString>{"KONEKSI_01", "Name", "Pusat\n[KONEKSI_05]"},
          {"KONEKSI_01", "Name", "Pusat\rDatabaseName=evil"},
          {"KONEKSI_01", "Name\nx", "Pusat"},
          {"KONEKSI\n01", "Name", "Pusat"}}) {
        IniFile file(ini);
        file.Write("KONEKSI_01", "Host", "10.0.0.9"); // a good change in the same batch goes neither
        file.Write(section, key, value);
        EXPECT_FALSE(file.Save()) << value.toStdString();
        EXPECT_TRUE(file.Error().contains("ganti baris")) << file.Error().toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        f.close();
    }
}
