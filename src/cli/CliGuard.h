#pragma once

namespace kivu {

// Signals and the end of one kivu-cli command.
//
// A command that logs in, changes tables or writes files runs inside one CliGuard, made before anything
// that needs undoing:
//   int RunFooCommand(const QStringList& args) {
//       ... parse and check the options; usage errors return CliUsage before anything is set up ...
//       CliGuard guard;            // SIGINT, SIGTERM and SIGHUP are noted from here on, not obeyed at once
//       TerminalPrompter prompter; // its ProcessEvents() raises InterruptedError once a signal came
//       CliSession session;        // its end removes the instance registration and closes the connection
//       int status = session.Open(options);
//       if (status == CliOk)
//           status = ...;          // the window-free action; it calls CurrentPrompter().ProcessEvents() per
//                                  // row or step, handles InterruptedError like any failure (rollback,
//                                  // temporary files removed) and reports a failure
//       return guard.Status(status);
//   }
// RunLoggedIn (CliRun.h) is this frame for the commands that log in.
// The objects end in reverse order on every path, so the cleanup of the session and of the action runs after
// Ctrl-C or SIGTERM too; the command then exits with 128 + the signal's number (130, 143).
// A signal interrupts a wait for the terminal (password, question: answered as No); a database statement in
// progress is finished first. Another Ctrl-C (or SIGTERM) half a second or more after the first ends the program
// at once, without the cleanup.
// SIGPIPE and SIGXFSZ are ignored: a closed pipe or a file-size limit shows as a failed write, which the
// action reports and undoes.
class CliGuard {
public:
    CliGuard();
    ~CliGuard(); // the handlers that were there before
    CliGuard(const CliGuard&) = delete;
    CliGuard& operator=(const CliGuard&) = delete;

    // A signal has come since the guard was made; Signal() is its number (0 when none).
    static bool Interrupted();
    static int Signal();
    // Raises InterruptedError when a signal has come.
    static void Check();
    // The command's exit status: `status`, or 128 + the signal's number when a signal ended the run.
    int Status(int status) const;
};

} // namespace kivu
