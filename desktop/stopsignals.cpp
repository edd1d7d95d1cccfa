// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "stopsignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array stopSignals{SIGHUP, SIGINT, SIGTERM};

// The handler may only do async-signal-safe work: it writes the signal's number down a socket that
// the event loop watches. Only one StopSignals lives in a process.
int pipeEnds[2] = {-1, -1};

extern "C" void onStopSignal(int signalNumber) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const auto written = write(pipeEnds[1], &byte, 1); // full pipe: one is enough
    errno = saved;
}

void handle(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : stopSignals)
        sigaction(s, &action, nullptr);
}

} // namespace

StopSignals::StopSignals(QObject* parent)
    : QObject(parent) {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pipeEnds) != 0) return;
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &StopSignals::readPending);
    handle(onStopSignal);
}

StopSignals::~StopSignals() {
    if (!notifier_) return;
    handle(SIG_DFL);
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
