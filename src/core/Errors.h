#pragma once

#include <QString>
#include <stdexcept>

namespace kivu {

// Errors that end the operation in progress and reach the window's error reporting
// (a message box with the text), as driver and conversion errors do.
class KivuError : public std::runtime_error {
public:
    explicit KivuError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }
    // What the clerk reads: the program's own texts are Indonesian; a text from the server or the driver gets an
    // Indonesian sentence before it (see DbError).
    virtual QString clerkText() const { return message_; }

private:
    QString message_;
};

// A text that should have been a number or a date.
class ConversionError : public KivuError {
public:
    using KivuError::KivuError;
};

// The user or the system stopped a running action (Ctrl-C, SIGTERM in the command-line tool). Handlers treat it
// as any failure: what the action had begun is undone.
class InterruptedError : public KivuError {
public:
    using KivuError::KivuError;
};

} // namespace kivu
