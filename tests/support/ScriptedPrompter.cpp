/*
 * Plays the user's part in tests: a prompt is recorded and then answered from the front of the
 * queue for its type. An empty queue adds a test failure and gives a refusal, so the code under
 * test carries on instead of waiting. The object is the installed prompter from construction to
 * destruction, and the destructor installs null rather than whatever was there before, so two of
 * them should not overlap.
 */
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace kivu {

ScriptedPrompter::ScriptedPrompter() {
    SetPrompter(this);
}

ScriptedPrompter::~ScriptedPrompter() {
    SetPrompter(nullptr);
    // An answer nobody asked for is a question that should have come and did not.
    if (pendingAnswers() > 0)
        ADD_FAILURE() << "answers never asked for: " << answers_.size() << " question(s), " << inputs_.size()
                      << " input box(es), " << folders_.size() << " folder choice(s), " << colours_.size()
                      << " colour choice(s)";
}

bool ScriptedPrompter::ShowMsg(int kind, const QString& text) {
    if (kind < 1 || kind > 3)
        return false;
    // Recorded before the answer is looked up, so an unexpected question also shows in messages().
    messages_ << Message{kind, text, {}};
    if (kind != 3)
        return true;
    if (answers_.isEmpty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    return answers_.takeFirst();
}

void ScriptedPrompter::ShowError(const QString& title, const QString& text) {
    messages_ << Message{0, text, title};
}

bool ScriptedPrompter::InputBox(const QString& caption, const QString& prompt, QString& value) {
    inputCaptions_ << caption;
    if (inputs_.isEmpty()) {
        ADD_FAILURE() << "unexpected input box: " << caption.toStdString() << " / " << prompt.toStdString();
        return false;
    }
    // A cancelled box uses up its queue entry too, but leaves the caller's value as it was.
    const Input in = inputs_.takeFirst();
    if (in.accept)
        value = in.value;
    return in.accept;
}

QString ScriptedPrompter::ChooseFolder(const QString& caption, const QString& initialFolder) {
    folderInitials_ << initialFolder;
    if (folders_.isEmpty()) {
        ADD_FAILURE() << "unexpected folder choice: " << caption.toStdString();
        return {};
    }
    return folders_.takeFirst();
}

bool ScriptedPrompter::ChooseColour(const QString& caption, int& colour) {
    colourCaptions_ << caption;
    // On entry colour holds the caller's current value, which is kept as the initial one. An
    // answer of 0 or more replaces it; the -1 queued by colourCancel() does not.
    colourInitials_ << colour;
    if (colours_.isEmpty()) {
        ADD_FAILURE() << "unexpected colour choice: " << caption.toStdString();
        return false;
    }
    const int answer = colours_.takeFirst();
    if (answer < 0)
        return false;
    colour = answer;
    return true;
}

QStringList ScriptedPrompter::texts() const {
    QStringList out;
    for (const Message& m : messages_)
        out << m.text;
    return out;
}

QString ScriptedPrompter::last() const {
    return messages_.isEmpty() ? QString() : messages_.last().text;
}

bool ScriptedPrompter::contains(const QString& text) const {
    return texts().contains(text);
}

} // namespace kivu
