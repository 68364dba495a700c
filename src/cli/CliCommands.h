#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kivu {

// One command of kivu-cli: the word that names it, its line in the overview, its usage lines and its runner.
// A new command is one more row of CliCommands(); the help, the overview and the usage errors follow from it.
struct CliCommand {
    const char* name;
    const char* summary;
    const char* usage; // "pemakaian: …" lines, each ending in a new line
    bool login;        // takes the login options and KIVU_PASSWORD
    int (*run)(const QStringList& args);
};

// Every command, in the order the overview lists them.
const QList<CliCommand>& CliCommands();
const CliCommand* FindCliCommand(const QString& name);

// The overview: how to call the tool, its commands, the login options, the environment and the exit statuses.
QString OverallUsage();
// One command's usage lines, its login options when it logs in, then the environment and the exit statuses.
QString CommandHelp(const CliCommand& command);
// The usage lines that follow a usage error of `name` (its usage and, when it logs in, the login options).
QString CommandUsage(const QString& name);

// "kivu-cli VERSION": the program's version, as update.ini carries it.
QString VersionLine();

// The whole command line: help and version on standard output (0), a usage error on standard error (2), otherwise
// the command's own exit status.
int RunCli(const QStringList& args);

} // namespace kivu
