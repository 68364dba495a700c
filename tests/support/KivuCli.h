#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kivu {

// What one run of the built kivu-cli printed, and its exit status.
struct CliRun {
    int exitCode = -1; // -1 when it did not end normally
    QString out;
    QString err;
};

// Runs the built kivu-cli with `args`, KIVU_PASSWORD set to `password` (unset for a null one) and `input` on its
// standard input. The test
// fails when the tool does not start within 10 s or does not end within a minute.
CliRun RunKivuCli(const QStringList& args, const QString& password = "admin123", const QByteArray& input = {});

// The login options of the suite's demo administrator: the suite's INI file and the user admin.
QStringList AdminLogin();

} // namespace kivu
