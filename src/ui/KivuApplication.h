#pragma once

#include <QApplication>

namespace kivu {

// The program's application object. Its one addition is a safety net: an error that escapes an event handler
// (a database error in a click, say) would end the program inside Qt's event loop; here it is logged to
// "Kestrandi.err", shown to the user, and the program keeps running.
class KivuApplication : public QApplication {
    Q_OBJECT
public:
    KivuApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // What the safety net does with an escaped error: one line in "Kestrandi.err" (line breaks escaped, so
    // the log keeps one line per event) and the text in an error box.
    static void ReportEscapedError(const QString& text);
};

} // namespace kivu
