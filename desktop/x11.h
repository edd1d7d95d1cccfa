// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <QtGui/qwindowdefs.h>

class QByteArray;

// What the program asks of the X server beyond Qt, on Qt's own connection. Without an X server
// behind the application (Wayland, offscreen) each call answers for the platform and sends nothing.
namespace x11 {

// Whether a window manager places and maximizes the windows. On X11 it owns the selection WM_S0
// and loses it when it ends; elsewhere the platform itself does that job.
bool windowManagerRuns();

// Whether the window manager may minimize the window: yes, unless it has listed the actions it
// allows and minimize is not among them.
bool mayBeMinimized(WId window);
// Asks the window manager to leave the window off the task bar, or to put it back.
void setSkipTaskbar(WId window, bool skip);

// Where no window manager runs and no window has the keyboard (the window manager died, say),
// gives it to this mapped window, as a window manager would.
void reclaimKeyboard(WId window);

// What the X server said of a window in a native event that Qt passes over.
enum class News { Nothing, Destroyed, AllowedActionsChanged };
News newsOf(WId window, const QByteArray& eventType, const void* message);

} // namespace x11
