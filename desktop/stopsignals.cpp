// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "desktop/stopsignals.h"

#include "desktop/ending.h"

#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array stopSignals{SIGHUP, SIGINT, SIGTERM};

// The handlers may only do async-signal-safe work: the stop handler writes the signal's number
// down a socket that the event loop watches. Only one StopSignals lives in a process.
int pipeEnds[2] = {-1, -1};

// An event loop that is stuck (a paint waiting on the toolkit, a display server that no longer
// answers) never reads that socket. So the first stop signal also sets an alarm, which ends the
// process with the same status unless it has ended by then. No thread to start for it: where
// the process is short of memory, one might not start.
constexpr unsigned graceSeconds = 1;
std::atomic<int> firstSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "read and written in signal handlers");

extern "C" void onGraceOver(int) {
    _exit(exitStatus::bySignalBase + firstSignal.load());
}

extern "C" void onStopSignal(int signalNumber) {
    const int saved = errno;
    int none = 0;
    if (firstSignal.compare_exchange_strong(none, signalNumber)) alarm(graceSeconds);
    const auto byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const auto written = write(pipeEnds[1], &byte, 1); // full pipe: one is enough
    errno = saved;
}

void handle(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
}

void handleStops(void (*handler)(int)) {
    for (const int s : stopSignals)
        handle(s, handler);
}

} // namespace

StopSignals::StopSignals(QObject* parent)
    : QObject(parent) {
    // Before the stop handlers: their alarm must never find the default action, which would end
    // the process with a status of its own. It stays for the process's end, which the alarm guards.
    handle(SIGALRM, onGraceOver);
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pipeEnds) == 0) {
        notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &StopSignals::readPending);
    }
    handleStops(onStopSignal); // without the socket, the alarm alone ends the process
}

StopSignals::~StopSignals() {
    handleStops(SIG_DFL);
    if (!notifier_) return;
    delete notifier_;
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void StopSignals::readPending() {
    unsigned char byte = 0;
    int first = 0;
    while (read(pipeEnds[0], &byte, 1) == 1)
        if (!first) first = byte;
    if (first) emit received(first);
}
