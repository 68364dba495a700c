#pragma once

#include "login/logic/LoginService.h"

#include <QMap>
#include <QString>
#include <QStringList>

// Exit statuses of the command-line tool.
enum CliExit { CliOk = 0, CliFailed = 1, CliUsage = 2 };

// "--name value" and "--flag" options of one command; positional words are refused.
struct CliOptions {
    QMap<QString, QString> values;
    QStringList flags;
    QString error;

    bool has(const QString& name) const { return values.contains(name) || flags.contains(name); }
    QString value(const QString& name, const QString& def = {}) const { return values.value(name, def); }
};

// Parses args; `flagNames` take no value, every other option takes one.
CliOptions ParseCliOptions(const QStringList& args, const QStringList& valueNames, const QStringList& flagNames);

// A secret from the environment variable, else one line from standard input (echo off on a terminal).
QString ReadSecret(const char* envName, const QString& prompt);

// Options of the commands that log in: --ini PATH, --profile N (slot 1..25), --user NAME, --date YYYY-MM-DD.
QStringList LoginOptionNames();

// A login without windows, under the login window's rules (three strikes are not counted, the
// maintenance lock refuses everyone); the password comes from KIVU_PASSWORD or the terminal.
// Messages go to standard error. The instance registration is removed when the session ends.
class CliSession {
public:
    CliSession();
    ~CliSession();
    // CliOk when logged in with a working date; otherwise the exit status, the reason already printed.
    int Open(const CliOptions& options);

private:
    LoginService service_;
    bool open_ = false;
};

int RunProfileCommand(const QStringList& args);
int RunPeriodCommand(const QStringList& args);
int RunExportCommand(const QStringList& args);
int RunImportCommand(const QStringList& args);
int RunArchiveCommand(const QStringList& args);
