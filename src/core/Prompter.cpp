/*
 * Prints messages to standard error until a prompter is installed. CurrentPrompter looks at the
 * installed pointer on each call, so SetPrompter takes effect with the next message.
 */
#include "core/Prompter.h"

#include <cstdio>

namespace kivu {

namespace {

class StderrPrompter : public Prompter {
public:
    bool ShowMsg(int kind, const QString& text) override {
        if (kind < 1 || kind > 3)
            return false;
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        // Nobody can answer here, so a question is printed and counts as No.
        return kind != 3;
    }
    void ShowError(const QString& title, const QString& text) override {
        std::fprintf(stderr, "%s: %s\n", title.toLocal8Bit().constData(), text.toLocal8Bit().constData());
    }
    bool InputBox(const QString&, const QString&, QString&) override { return false; }
    QString ChooseFolder(const QString&, const QString&) override { return {}; }
};

StderrPrompter plainPrompter;
Prompter* installed = nullptr;

} // namespace

Prompter& CurrentPrompter() {
    return installed ? *installed : plainPrompter;
}

void SetPrompter(Prompter* prompter) {
    // The caller must keep the prompter alive until another one, or nullptr, replaces it.
    installed = prompter;
}

bool ShowMsg(int kind, const QString& text) {
    return CurrentPrompter().ShowMsg(kind, text);
}

} // namespace kivu
