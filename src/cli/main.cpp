/*
 * Passes the arguments, without the program name, to RunCli.
 */
#include "cli/CliCommands.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return kivu::RunCli(app.arguments().mid(1));
}
