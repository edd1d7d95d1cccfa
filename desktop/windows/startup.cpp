// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// Start-up on Windows: the native platform, Windows' own fonts (no font configuration to read ahead)
// and threads of Windows' default stack size.
#include "desktop/startup.h"

#include "desktop/application.h"
#include "desktop/startguard.h"

#include <QApplication>

StartUp::StartUp() {
    guardStart();
}

StartUp::~StartUp() = default;

void StartUp::prepare(QApplication& application) {
    endStartGuard();
    QCoreApplication::setApplicationName(QStringLiteral("contavel"));
    prepareApplication(application);
}
