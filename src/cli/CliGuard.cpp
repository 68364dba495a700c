#include "cli/CliGuard.h"

#include "core/Errors.h"

#include <QString>

#include <csignal>
#include <cstring>
#include <ctime>
#include <iterator>
#include <unistd.h>

namespace kivu {

namespace {

volatile std::sig_atomic_t caught = 0;
timespec caughtAt{};

constexpr int kNoted[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kIgnored[] = {SIGPIPE, SIGXFSZ};
struct sigaction previous[std::size(kNoted) + std::size(kIgnored)];

// Only async-signal-safe calls in here.
void onSignal(int signal) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (caught == 0) {
        caught = signal;
        caughtAt = now;
        const char text[] = "\nDihentikan: proses dibatalkan dan dibersihkan (sekali lagi untuk berhenti paksa)...\n";
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, text, sizeof text - 1);
        return;
    }
    // The same request often comes twice at once (to the process and to its group): only a later one forces.
    const long elapsedMs = (now.tv_sec - caughtAt.tv_sec) * 1000 + (now.tv_nsec - caughtAt.tv_nsec) / 1000000;
    if (elapsedMs < 500)
        return;
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    raise(signal); // delivered, with its default effect, as soon as this handler returns
}

const char* signalName(int signal) {
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "sinyal";
    }
}

} // namespace

CliGuard::CliGuard() {
    caught = 0;
    struct sigaction noted {};
    noted.sa_handler = onSignal;
    sigemptyset(&noted.sa_mask);
    // No SA_RESTART: a wait for the terminal returns at once.
    noted.sa_flags = 0;
    std::size_t i = 0;
    for (const int s : kNoted)
        sigaction(s, &noted, &previous[i++]);
    struct sigaction ignored {};
    ignored.sa_handler = SIG_IGN;
    sigemptyset(&ignored.sa_mask);
    for (const int s : kIgnored)
        sigaction(s, &ignored, &previous[i++]);
}

CliGuard::~CliGuard() {
    std::size_t i = 0;
    for (const int s : kNoted)
        sigaction(s, &previous[i++], nullptr);
    for (const int s : kIgnored)
        sigaction(s, &previous[i++], nullptr);
}

bool CliGuard::Interrupted() {
    return caught != 0;
}

int CliGuard::Signal() {
    return caught;
}

void CliGuard::Check() {
    if (caught != 0)
        throw InterruptedError(QString("Dihentikan oleh %1; yang sudah dimulai dibatalkan.").arg(signalName(caught)));
}

int CliGuard::Status(int status) const {
    return caught != 0 ? 128 + caught : status;
}

} // namespace kivu
