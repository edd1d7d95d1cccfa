// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "desktop/startguard.h"

#include "desktop/drawingthreads.h"
#include "desktop/ending.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

// Swaps in a Qt message handler for the platform's start-up, which passes each message to the
// handler it displaced, then exits on a fatal one.
QtMessageHandler defaultHandler = nullptr;

void startupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    defaultHandler(type, context, message);
    if (type != QtFatalMsg) return;
    // _Exit does not flush stdio buffers, and returning from here would let Qt abort.
    std::fflush(stderr);
    std::_Exit(exitStatus::noDisplay);
}

} // namespace

void guardStart() {
    if (!startDrawingThreads()) {
        std::fputs("contavel: too little memory to start the threads it draws with\n", stderr);
        std::_Exit(exitStatus::noRoomToDraw);
    }
    defaultHandler = qInstallMessageHandler(startupMessage);
}

void endStartGuard() {
    // Needs guardStart() first, which saved this handler; fatal messages abort again from here.
    qInstallMessageHandler(defaultHandler);
}
