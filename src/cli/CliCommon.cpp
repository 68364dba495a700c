#include "cli/CliCommon.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

CliOptions ParseCliOptions(const QStringList& args, const QStringList& valueNames, const QStringList& flagNames) {
    CliOptions o;
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        if (!a.startsWith("--")) {
            o.error = "argumen tidak dikenal: " + a;
            return o;
        }
        const QString name = a.mid(2);
        if (flagNames.contains(name)) {
            o.flags << name;
        } else if (valueNames.contains(name)) {
            if (i + 1 >= args.size()) {
                o.error = "opsi --" + name + " memerlukan nilai";
                return o;
            }
            o.values[name] = args[++i];
        } else {
            o.error = "opsi tidak dikenal: " + a;
            return o;
        }
    }
    return o;
}

QString ReadSecret(const char* envName, const QString& prompt) {
    if (qEnvironmentVariableIsSet(envName))
        return qEnvironmentVariable(envName);
    const bool tty = isatty(STDIN_FILENO);
    termios old{};
    if (tty) {
        std::fprintf(stderr, "%s", prompt.toLocal8Bit().constData());
        tcgetattr(STDIN_FILENO, &old);
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::fprintf(stderr, "\n");
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}
