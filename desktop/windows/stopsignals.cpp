// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// Stop requests on Windows: Ctrl+C, Ctrl+Break and a closed console, as the POSIX signals they
// stand for, and the end of the Windows session (log off, shut down), after which Windows ends the
// process as soon as the program has answered: so the program ends then, cleanly, with status 0.
#include "desktop/stopsignals.h"

#include "desktop/ending.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <csignal>
#include <cstdio>

#include <windows.h>

namespace {

// Only one StopSignals lives in a process.
QPointer<StopSignals> receiver;

int signalFor(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
        return SIGINT;
    case CTRL_BREAK_EVENT:
        return SIGTERM;
    case CTRL_CLOSE_EVENT:
        return 1; // SIGHUP, which Windows does not name: its console went away
    default:
        return 0;
    }
}

// Called on a thread of its own: the request goes to the object's thread.
BOOL WINAPI onConsoleEvent(DWORD event) {
    const int signalNumber = signalFor(event);
    if (!signalNumber || !receiver) return FALSE;
    QMetaObject::invokeMethod(receiver.data(), "received", Qt::QueuedConnection, Q_ARG(int, signalNumber));
    return TRUE;
}

// The session's end reaches every top-level window; the program answers yes to the question (it
// stores nothing) and ends when the end is confirmed, before Windows would end it.
class SessionEnd final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "windows_generic_MSG") return false;
        const MSG& msg = *static_cast<const MSG*>(message);
        if (msg.message != WM_ENDSESSION || !msg.wParam || ended_) return false;
        ended_ = true;
        std::fflush(nullptr);
        // Windows ends the process as soon as the answer is given: end it first, with its status.
        ExitProcess(exitStatus::endedNormally);
    }

private:
    bool ended_ = false;
};
SessionEnd sessionEnd;

} // namespace

StopSignals::StopSignals(QObject* parent)
    : QObject(parent) {
    receiver = this;
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    if (auto* application = QCoreApplication::instance()) application->installNativeEventFilter(&sessionEnd);
}

StopSignals::~StopSignals() {
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    if (auto* application = QCoreApplication::instance()) application->removeNativeEventFilter(&sessionEnd);
}

void StopSignals::readPending() {}
