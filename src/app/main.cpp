#include "core/Session.h"
#include "login/Tfr_LoginBPR.h"
#include "ui/KivuApplication.h"
#include "ui/QtPrompter.h"
#include "ui/TerminationSignals.h"

int main(int argc, char** argv) {
    // Errors that escape an event handler are logged and shown; the program keeps running.
    kivu::KivuApplication app(argc, argv);
    QApplication::setApplicationName("KIVU :: Aplikasi KIVU");
    // The login stays hidden while the console and its dialogs run; those are all child dialogs, so Qt would
    // take the closing of any of them for the last window closing and stop every event loop. The program
    // ends only through the login's own close.
    QApplication::setQuitOnLastWindowClosed(false);
    kivu::InitProgramPaths();
    kivu::QtPrompter prompter;
    kivu::SetPrompter(&prompter);
    // A logout's SIGTERM (or Ctrl-C, a closed terminal) removes this run's registration before the program ends.
    kivu::TerminationSignals endOnSignal;

    // The login window is the only window made at start; closing it by any path ends the program.
    kivu::Tfr_LoginBPR login;
    QObject::connect(
        &login, &kivu::Tfr_LoginBPR::programEnds, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    login.show();
    const int rc = app.exec();
    kivu::SetPrompter(nullptr);
    return rc;
}
