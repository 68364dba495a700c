#include "core/Session.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("KIVU :: Aplikasi KIVU");
    InitProgramPaths();
    QLabel placeholder("KIVU :: Aplikasi KIVU");
    placeholder.setMinimumSize(400, 120);
    placeholder.setAlignment(Qt::AlignCenter);
    placeholder.show();
    return app.exec();
}
