#pragma once

#include "core/Prompter.h"

namespace kivu {

// The command-line tool's prompter: messages on standard error, questions answered on the terminal
// (or all with Yes), the folder choice answered by the folder given on the command line. After a signal every
// question is answered No.
class TerminalPrompter : public Prompter {
public:
    TerminalPrompter();           // installs itself
    ~TerminalPrompter() override; // restores the plain prompter

    void SetAssumeYes(bool yes) { assumeYes_ = yes; }
    void SetFolder(const QString& folder) { folder_ = folder; }

    bool ShowMsg(int kind, const QString& text) override;
    void ShowError(const QString& title, const QString& text) override;
    bool InputBox(const QString& caption, const QString& prompt, QString& value) override;
    QString ChooseFolder(const QString& caption, const QString& initialFolder) override;
    // Where a long action may stop: raises InterruptedError once Ctrl-C or SIGTERM has come (see CliGuard).
    void ProcessEvents() override;

private:
    bool assumeYes_ = false;
    QString folder_;
};

// A message for the terminal: the program's "\r\n" line breaks as plain new lines.
QString TerminalText(const QString& text);

} // namespace kivu
