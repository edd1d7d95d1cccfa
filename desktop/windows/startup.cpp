// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// Start-up on Windows: the native platform, Windows' own fonts (no font configuration to read ahead)
// and threads of Windows' default stack size.
#include "desktop/startup.h"

#include "desktop/application.h"
#include "desktop/drawingthreads.h"
#include "desktop/ending.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// A fatal message while the application starts means the platform could not start: say why and end
// with the documented status instead of aborting.
QtMessageHandler defaultHandler = nullptr;

void startupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    defaultHandler(type, context, message);
    if (type != QtFatalMsg) return;
    std::fflush(stderr);
    std::_Exit(exitStatus::noDisplay);
}

} // namespace

StartUp::StartUp() {
    if (!startDrawingThreads()) {
        std::fputs("contavel: too little memory to start the threads it draws with\n", stderr);
        std::_Exit(exitStatus::noRoomToDraw);
    }
    defaultHandler = qInstallMessageHandler(startupMessage);
}

StartUp::~StartUp() = default;

void StartUp::prepare(QApplication& application) {
    qInstallMessageHandler(defaultHandler);
    QCoreApplication::setApplicationName(QStringLiteral("contavel"));
    prepareApplication(application);
}
