/*
 * Catches exceptions at the point where Qt hands events to objects and turns them into a log line
 * and an error box. notify sorts them by type and gives ReportEscapedError the text to use.
 */
#include "ui/KivuApplication.h"

#include "core/Errors.h"
#include "core/Prompter.h"
#include "core/TextUtils.h"
#include "db/Tdm_bpr1.h"
#include "ui/Translations.h"

#include <exception>

namespace kivu {

KivuApplication::KivuApplication(int& argc, char** argv) : QApplication(argc, argv) {
    InstallDialogTranslations();
}

bool KivuApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const KivuError& e) {
        ReportEscapedError(e.clerkText());
    } catch (const std::exception& e) {
        ReportEscapedError("Terjadi kesalahan pada program:\r\n" + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ReportEscapedError(QString());
    }
    return false;
}

void KivuApplication::ReportEscapedError(const QString& text) {
    const QString shown = text.trimmed().isEmpty() ? QStringLiteral("Terjadi kesalahan yang tidak dikenal.") : text;
    QString line = shown;
    // Backslashes are doubled first; done last, that step would also double the ones just put in
    // for line breaks and tabs.
    line.replace("\\", "\\\\").replace("\r", "\\r").replace("\n", "\\n").replace("\t", "\\t");
    AppendLine(Tdm_bpr1::ConnectionLogPath(), "Unhandled Error : " + line + " " + LogStamp());
    CurrentPrompter().ShowError(applicationName(), shown);
}

} // namespace kivu
