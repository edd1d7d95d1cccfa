// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "desktop/ending.h"

#include "desktop/session.h"

#include <QCoreApplication>

Ending::Ending(Session& session) {
    connect(&session, &Session::finished, this, [this] { end(exitStatus::endedNormally); });
    connect(&stopSignals_, &StopSignals::received, this,
            [this](int signalNumber) { end(exitStatus::bySignalBase + signalNumber); });
}

void Ending::end(int status) {
    if (!status_) status_ = status;
    QCoreApplication::exit(*status_); // leaves a message box's loop too
}
