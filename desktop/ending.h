// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include "desktop/stopsignals.h"

#include <QObject>

#include <optional>

class Session;

// Exit statuses, as the manual page and the README list them.
namespace exitStatus {
inline constexpr int endedNormally = 0;
inline constexpr int noDisplay = 1;
inline constexpr int noRoomToDraw = 1;   // too little memory for the threads Qt draws with
inline constexpr int bySignalBase = 128; // and the signal's number
} // namespace exitStatus

// Ends the event loop when the session ends or a stop signal arrives. The first reason to end is
// the one reported: a signal that comes while the goodbye box closes does not change it.
class Ending : public QObject {
    Q_OBJECT
public:
    explicit Ending(Session& session);

    // The process's exit status once the event loop has returned loopStatus.
    int status(int loopStatus) const { return status_.value_or(loopStatus); }

private:
    void end(int status);

    StopSignals stopSignals_;
    std::optional<int> status_;
};
