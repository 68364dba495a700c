#pragma once

#include <QString>

namespace kivu {

// Every question or message the program puts to its user goes through the one installed prompter:
// the program installs message boxes (src/ui), the command-line tool a terminal, tests a scripted one.
class Prompter {
public:
    virtual ~Prompter() = default;

    // Kind 1 information ("Informasi"), 2 warning ("Perhatian"), 3 Yes/No question ("Konfirmasi", No default).
    // True when closed with OK (kinds 1, 2) or answered Yes (kind 3); any other kind shows nothing: false.
    virtual bool ShowMsg(int kind, const QString& text) = 0;
    // A warning box with its own title and no sound (connection failures, errors of an operation).
    virtual void ShowError(const QString& title, const QString& text) = 0;
    // A one-line input box; false when cancelled (value is then left as it was).
    virtual bool InputBox(const QString& caption, const QString& prompt, QString& value) = 0;
    // A folder choice; empty when cancelled.
    virtual QString ChooseFolder(const QString& caption, const QString& initialFolder) = 0;
    // A colour choice; `colour` is a stored colour value (24 bits, red in the low byte, 16711680 is pure blue).
    // False when cancelled, `colour` then stays as it was. A prompter without a colour dialog chooses nothing.
    virtual bool ChooseColour(const QString& caption, int& colour) {
        (void)caption;
        (void)colour;
        return false;
    }
    // Lets pending window messages run during a long loop.
    virtual void ProcessEvents() {}
};

// The installed prompter; before any is installed, a plain one that writes to standard error and says No.
Prompter& CurrentPrompter();
// Installs a prompter (not owned); nullptr restores the plain one.
void SetPrompter(Prompter* prompter);

bool ShowMsg(int kind, const QString& text);

} // namespace kivu
