/*
 * Puts the program's messages and questions on standard error and reads the answers from standard
 * input, so standard output keeps only a command's results. Constructing the object makes it the
 * current prompter, and destroying it withdraws it. A question looks at CliGuard's interrupt state
 * before the blocking read and again after it, and an interrupt counts as a refusal.
 */
#include "cli/TerminalPrompter.h"

#include "cli/CliGuard.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace kivu {

namespace {
void printErr(const QString& text) {
    std::fprintf(stderr, "%s", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

QString readLine() {
    std::string line;
    // End of input gives a null string: ShowMsg takes it as No, InputBox as the offered value.
    if (!std::getline(std::cin, line))
        return {};
    return QString::fromLocal8Bit(line.c_str()).trimmed();
}
} // namespace

QString TerminalText(const QString& text) {
    QString t = text;
    return t.replace("\r\n", "\n");
}

TerminalPrompter::TerminalPrompter() {
    SetPrompter(this);
}

TerminalPrompter::~TerminalPrompter() {
    SetPrompter(nullptr);
}

bool TerminalPrompter::ShowMsg(int kind, const QString& text) {
    switch (kind) {
    case 1:
        printErr("Informasi: " + TerminalText(text) + "\n");
        return true;
    case 2:
        printErr("Perhatian: " + TerminalText(text) + "\n");
        return true;
    case 3: {
        printErr("Konfirmasi: " + TerminalText(text) + " [y/T] ");
        // Tested ahead of assumeYes_, so an interrupt also stops a run that answers everything
        // with Yes.
        if (CliGuard::Interrupted()) {
            printErr("t\n");
            return false;
        }
        if (assumeYes_) {
            printErr("y\n");
            return true;
        }
        // Ctrl-C while waiting ends the wait: the answer is No.
        const QString answer = readLine().toLower();
        if (CliGuard::Interrupted())
            return false;
        // Piped input is not echoed by a terminal, so the answer is written after its question.
        if (!isatty(STDIN_FILENO))
            printErr(answer + "\n");
        return answer == "y" || answer == "ya";
    }
    default:
        return false;
    }
}

void TerminalPrompter::ShowError(const QString& title, const QString& text) {
    printErr(title + ": " + TerminalText(text) + "\n");
}

bool TerminalPrompter::InputBox(const QString& caption, const QString& prompt, QString& value) {
    printErr(caption + " - " + prompt + " [" + value + "]: ");
    if (CliGuard::Interrupted())
        return false;
    const QString answer = readLine();
    if (CliGuard::Interrupted())
        return false;
    // An empty answer keeps the caller's value and still counts as confirmed.
    if (!answer.isEmpty())
        value = answer;
    return true;
}

void TerminalPrompter::ProcessEvents() {
    CliGuard::Check();
}

QString TerminalPrompter::ChooseFolder(const QString& caption, const QString& initialFolder) {
    Q_UNUSED(caption);
    Q_UNUSED(initialFolder);
    return folder_;
}

} // namespace kivu
