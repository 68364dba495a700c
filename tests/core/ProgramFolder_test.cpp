#include "UnwritableFolder.h"
#include "core/Session.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using namespace kivu;

// The INI file and the program's own files go beside the program when it may write there; an installed program
// (a folder it may not write) keeps them in the user's configuration folder.
TEST(ProgramFolder, BesideTheProgramElseTheUsersConfiguration) {
    QTemporaryDir program;
    EXPECT_EQ(WritableProgramFolder(program.path()), program.path() + "/");

    UnwritableFolder installed(UnwritableFolder::ReadOnly, {});
    // The writer's fault point makes no folder read-only to a check of its rights.
    if (!installed.ok() || installed.how() == "fault point")
        GTEST_SKIP() << "no read-only folder on this machine";
    QTemporaryDir config;
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const QString folder = WritableProgramFolder(installed.path());
    if (old.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", old);
    EXPECT_EQ(folder, config.path() + "/kivu/") << installed.how().toStdString();
    const QFileInfo made(config.path() + "/kivu");
    EXPECT_TRUE(made.isDir());
    EXPECT_EQ(made.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
}

// An installed program never writes beside itself, not even as root (whose files there would outlive the package);
// without HOME (a scheduler's start) the account's home from the password database stands in.
TEST(ProgramFolder, AnInstalledProgramUsesTheAccountsConfigurationEvenWithoutHome) {
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    const QByteArray oldHome = qgetenv("HOME");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    for (const char* installed : {"/usr/bin", "/usr/local/bin", "/opt/kivu/bin"})
        EXPECT_EQ(WritableProgramFolder(installed), config.path() + "/kivu/") << installed;
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("HOME");
    const passwd* pw = getpwuid(geteuid());
    ASSERT_NE(pw, nullptr);
    const QString home = QString::fromLocal8Bit(pw->pw_dir);
    const QString folder = WritableProgramFolder("/usr/bin");
    qputenv("HOME", oldHome);
    if (!oldXdg.isEmpty())
        qputenv("XDG_CONFIG_HOME", oldXdg);
    EXPECT_EQ(folder, QDir::cleanPath(home + "/.config/kivu") + "/");
}
