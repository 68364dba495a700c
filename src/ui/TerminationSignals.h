#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace kivu {

// SIGTERM (a desktop logout), SIGINT and SIGHUP end the program the way its own close does: the run's instance
// registrations are removed, then the event loops end. The signal is only noted in its handler; the work runs in
// the event loop, between two statements. Another signal while the first is still waiting for the event loop
// ends the program at once.
class TerminationSignals : public QObject {
public:
    // `end` runs after the registrations are gone, with the signal's number; by default the program's event
    // loops end with status 128 + the number.
    explicit TerminationSignals(std::function<void(int)> end = {});
    ~TerminationSignals() override; // the handlers that were there before

private:
    void handle();

    QSocketNotifier* notifier_ = nullptr;
    std::function<void(int)> end_;
};

} // namespace kivu
