#pragma once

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

int RunProfileCommand(const QStringList& args);
