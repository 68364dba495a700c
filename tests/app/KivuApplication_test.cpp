#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/TestWindows.h"

#include "core/Errors.h"
#include "core/Session.h"
#include "db/Tdm_bpr1.h"
#include "ui/KivuApplication.h"

#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

using namespace kivu;

// This test program runs under the program's own application object, so it has its own main (the shared
// test main of tests/support is then not linked in).
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    if (const QString missing = TestServer::missingEnvironment(); !missing.isEmpty()) {
        fprintf(stderr, "Not run: %s not set. Run it through ./test.sh, which starts a private server.\n",
                qPrintable(missing));
        return 2;
    }
    KivuApplication app(argc, argv);
    KivuApplication::setApplicationName("KIVU :: Aplikasi KIVU");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

namespace {

QStringList logLines() {
    QFile f(Tdm_bpr1::ConnectionLogPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
}

} // namespace

// An error that escapes a click handler is logged to "Kestrandi.err" on one line, shown in an error box, and the
// program goes on handling events.
TEST(SafetyNet, EscapedErrorsAreLoggedShownAndTheProgramGoesOn) {
    QTemporaryDir folder;
    SetProgramPaths(folder.path(), folder.filePath("kivu.ini"));
    ScriptedPrompter prompter;
    QPushButton button("Proses");
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] {
        ++clicks;
        switch (clicks) {
        case 1:
            throw DbError("Lost connection to server during query", "2013");
        case 2:
            throw std::runtime_error("bad_alloc-like failure");
        case 3:
            throw 42;
        default:
            break;
        }
    });
    button.show();
    for (int i = 0; i < 4; ++i)
        Click(&button);
    EXPECT_EQ(clicks, 4);
    EXPECT_EQ(prompter.texts(),
              (QStringList{"Koneksi ke database terputus, perintah tidak dijalankan. Silakan ulangi.\r\nPesan dari "
                           "server: Lost connection to server during query",
                           "Terjadi kesalahan pada program:\r\nbad_alloc-like failure",
                           "Terjadi kesalahan yang tidak dikenal."}));
    for (const auto& m : prompter.messages())
        EXPECT_EQ(m.title, "KIVU :: Aplikasi KIVU");
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(
        "Unhandled Error : Koneksi ke database terputus, perintah tidak dijalankan. Silakan ulangi.\\r\\nPesan dari "
        "server: Lost connection to server during query "))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[2].startsWith("Unhandled Error : Terjadi kesalahan yang tidak dikenal. "));

    // Events queued after the errors still arrive.
    bool later = false;
    QTimer::singleShot(0, [&later] { later = true; });
    QTest::qWait(20);
    EXPECT_TRUE(later);
    ProgramFolder.clear();
    IniFilePath.clear();
}

// The program's application object carries the Indonesian texts of Qt's standard dialogs from the start.
TEST(StartTranslations, StandardDialogsSpeakIndonesianFromTheStart) {
    QFileDialog folders(nullptr, "Pilih Folder Penyimpanan");
    folders.setFileMode(QFileDialog::Directory);
    auto* lookIn = folders.findChild<QLabel*>("lookInLabel");
    ASSERT_NE(lookIn, nullptr);
    EXPECT_EQ(lookIn->text(), "Cari di:");
    QColorDialog colours;
    EXPECT_EQ(colours.windowTitle(), "Pilih Warna");
}
