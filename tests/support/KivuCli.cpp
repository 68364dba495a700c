/*
 * Runs the command-line tool as a child process with a controlled KIVU_PASSWORD, feeds it its
 * input and collects what it printed.
 */
#include "KivuCli.h"

#include "core/Session.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace kivu {

CliRun RunKivuCli(const QStringList& args, const QString& password, const QByteArray& input) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A null password removes a variable inherited from the test's own environment, while an empty
    // but non-null one is still set.
    if (password.isNull())
        env.remove("KIVU_PASSWORD");
    else
        env.insert("KIVU_PASSWORD", password);
    p.setProcessEnvironment(env);
    p.start(KIVU_BINARY_DIR "/bin/kivu-cli", args);
    EXPECT_TRUE(p.waitForStarted(10000));
    p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
}

QStringList AdminLogin() {
    return {"--ini", IniFilePath, "--user", "admin"};
}

} // namespace kivu
