#pragma once

#include "core/Prompter.h"

namespace kivu {

// The program's prompter: real message boxes, input boxes and folder choices, owned by the active window.
class QtPrompter : public Prompter {
public:
    bool ShowMsg(int kind, const QString& text) override;
    void ShowError(const QString& title, const QString& text) override;
    bool InputBox(const QString& caption, const QString& prompt, QString& value) override;
    QString ChooseFolder(const QString& caption, const QString& initialFolder) override;
    bool ChooseColour(const QString& caption, int& colour) override;
    void ProcessEvents() override;
};

} // namespace kivu
