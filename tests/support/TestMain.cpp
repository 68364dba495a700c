#include "TestDatabase.h"

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>

// Every test program runs with a real application object (widgets on the offscreen platform).
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    if (const QString missing = kivu::TestServer::missingEnvironment(); !missing.isEmpty()) {
        fprintf(stderr, "Not run: %s not set. Run it through ./test.sh, which starts a private server.\n",
                qPrintable(missing));
        return 2;
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
