/*
 * Loads the embedded translation into a translator owned by the application object, which must
 * already exist. The static pointer is set only on success, so a failed call can be repeated.
 */
#include "ui/Translations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace kivu {

bool InstallDialogTranslations() {
    static QTranslator* installed = nullptr;
    if (installed)
        return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(":/i18n/qt_dialogs_id.qm")) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

} // namespace kivu
