#pragma once

#include "core/Prompter.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kivu {

// A prompter for tests: records every message and answers from queues.
// A question without a queued answer fails the test (and is answered No / cancel), and so does an answer still
// queued when the prompter goes (a question that should have come and did not).
class ScriptedPrompter : public Prompter {
public:
    struct Message {
        int kind; // 1, 2, 3; 0 for ShowError
        QString text;
        QString title; // ShowError only
    };

    ScriptedPrompter();           // installs itself
    ~ScriptedPrompter() override; // restores the plain prompter

    // Answers for kind 3 questions, in order.
    void answerYes() { answers_ << true; }
    void answerNo() { answers_ << false; }
    // Answers for input boxes: a value, or cancel.
    void inputAnswer(const QString& value) { inputs_ << Input{true, value}; }
    void inputCancel() { inputs_ << Input{false, {}}; }
    // Answers for folder choices (empty = cancel).
    void folderAnswer(const QString& folder) { folders_ << folder; }
    // Answers for colour choices: a stored colour value (red in the low byte), or cancel.
    void colourAnswer(int colour) { colours_ << colour; }
    void colourCancel() { colours_ << -1; }

    bool ShowMsg(int kind, const QString& text) override;
    void ShowError(const QString& title, const QString& text) override;
    bool InputBox(const QString& caption, const QString& prompt, QString& value) override;
    QString ChooseFolder(const QString& caption, const QString& initialFolder) override;
    bool ChooseColour(const QString& caption, int& colour) override;

    const QList<Message>& messages() const { return messages_; }
    QStringList texts() const;                // every message text in order
    QString last() const;                     // text of the last message, empty when none
    bool contains(const QString& text) const; // some message equals text
    void clear() { messages_.clear(); }
    int pendingAnswers() const { return int(answers_.size() + inputs_.size() + folders_.size() + colours_.size()); }
    QStringList inputCaptions() const { return inputCaptions_; }
    QStringList folderInitials() const { return folderInitials_; }
    QStringList colourCaptions() const { return colourCaptions_; }
    QList<int> colourInitials() const { return colourInitials_; }

private:
    struct Input {
        bool accept;
        QString value;
    };
    QList<Message> messages_;
    QList<bool> answers_;
    QList<Input> inputs_;
    QStringList folders_;
    QStringList inputCaptions_;
    QStringList folderInitials_;
    QList<int> colours_;
    QStringList colourCaptions_;
    QList<int> colourInitials_;
};

} // namespace kivu
