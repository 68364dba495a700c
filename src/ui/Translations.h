#pragma once

namespace kivu {

// Installs the program's Indonesian texts for Qt's own dialogs (folder and colour choice, message and input box
// buttons). Once per process; false when the built-in translation could not be loaded.
bool InstallDialogTranslations();

} // namespace kivu
