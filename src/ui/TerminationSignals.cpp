#include "ui/TerminationSignals.h"

#include "db/Tdm_bpr1.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace kivu {

namespace {

int wakeFds[2] = {-1, -1};
volatile std::sig_atomic_t waiting = 0;
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction previous[std::size(kSignals)];

// Only async-signal-safe calls in here.
void onSignal(int signal) {
    if (waiting != 0) {
        // The event loop has not come round since the first one: the program does not answer, end it now.
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        sigaction(signal, &standard, nullptr);
        raise(signal);
        return;
    }
    waiting = signal;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t n = ::write(wakeFds[1], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> end) : end_(std::move(end)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wakeFds) != 0)
        return;
    notifier_ = new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::handle);
    waiting = 0;
    struct sigaction noted {};
    noted.sa_handler = onSignal;
    sigemptyset(&noted.sa_mask);
    noted.sa_flags = SA_RESTART;
    std::size_t i = 0;
    for (const int s : kSignals)
        sigaction(s, &noted, &previous[i++]);
}

TerminationSignals::~TerminationSignals() {
    if (!notifier_)
        return;
    std::size_t i = 0;
    for (const int s : kSignals)
        sigaction(s, &previous[i++], nullptr);
    delete notifier_;
    ::close(wakeFds[0]);
    ::close(wakeFds[1]);
    wakeFds[0] = wakeFds[1] = -1;
}

void TerminationSignals::handle() {
    char byte = 0;
    if (::read(wakeFds[0], &byte, 1) != 1)
        return;
    const int signal = waiting != 0 ? int(waiting) : int(byte);
    // A desktop logout must not leave the workstation's registration behind (it would count against the limit).
    if (Tdm_bpr1* dm = Tdm_bpr1::Instance())
        dm->UnregisterAllInstances();
    waiting = 0;
    if (end_)
        end_(signal);
    else
        QCoreApplication::exit(128 + signal);
}

} // namespace kivu
