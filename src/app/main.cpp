#include "core/Session.h"
#include "login/Tfr_LoginBPR.h"
#include "ui/QtPrompter.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("KIVU :: Aplikasi KIVU");
    InitProgramPaths();
    QtPrompter prompter;
    SetPrompter(&prompter);

    // The login window is the only window made at start; closing it by any path ends the program.
    Tfr_LoginBPR login;
    QObject::connect(
        &login, &Tfr_LoginBPR::programEnds, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    login.show();
    const int rc = app.exec();
    SetPrompter(nullptr);
    return rc;
}
