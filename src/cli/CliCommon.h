#pragma once

#include "login/logic/LoginService.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

namespace kivu {

// Exit statuses of the command-line tool, the same for every command, so a scheduler can tell a routine week from
// a failure: done; failed or refused; bad usage; done with something to look at; findings OJK would refuse.
enum CliExit { CliOk = 0, CliFailed = 1, CliUsage = 2, CliNotice = 3, CliRefusable = 4 };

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

// The first line of a password file that only its owner (this user) may read or write; otherwise (or when it
// cannot be read) the reason, and `password` is left alone.
QString ReadPasswordFile(const QString& path, QString& password);

// A port number 1..65535.
bool ParsePort(const QString& text, int* port = nullptr);
// YYYY-MM-DD with a four-digit year (1000..9999); an invalid date otherwise.
QDate ParseDateOption(const QString& text);
// Empty when `path` can be used as the INI file: a regular file (or, with mayBeMissing, nothing yet);
// otherwise the usage error.
QString IniPathProblem(const QString& path, bool mayBeMissing);

// A message on standard error, the program's "\r\n" line breaks as plain new lines.
void PrintError(const QString& text);
// A usage error: the problem (when there is one) and then the command's usage text (which ends its own lines, see
// CommandUsage) on standard error; CliUsage.
int UsageError(const QString& problem, const QString& usage);

// Options of the commands that log in: --ini PATH, --profile N (slot 1..25), --user NAME, --date YYYY-MM-DD.
QStringList LoginOptionNames();

// A login without windows, under the login window's rules (the third wrong password in a row for a name, counted
// over earlier runs too, blocks it; the maintenance lock refuses everyone); the password comes from
// KIVU_PASSWORD or the terminal. Messages go to standard error. When the session ends (on every path: see
// CliGuard) the instance registration is removed and the connection closed.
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
int RunCheckCommand(const QStringList& args);
int RunReferenceCommand(const QStringList& args);
int RunHistoryCommand(const QStringList& args);
int RunApproveCommand(const QStringList& args);

} // namespace kivu
