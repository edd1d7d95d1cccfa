// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <QtGui/qwindowdefs.h>

#include <cstdint>
#include <vector>

class QByteArray;

// What the program asks of the X server beyond Qt, on Qt's own connection. Without an X server
// behind the application (Wayland, offscreen) each call answers for the platform and sends nothing.
namespace x11 {

// Whether a window manager places and maximizes the windows on the window's screen. On X11 it owns
// that screen's selection (WM_S0 on the first) and loses it when it ends; elsewhere the platform
// itself does that job.
bool windowManagerRuns(WId window);

// Sends what Qt and the program have asked of the server so far, without waiting for Qt's event loop.
void flush();

// Whether the window manager may minimize the window: yes, unless it has listed the actions it
// allows and minimize is not among them.
bool mayBeMinimized(WId window);
// Asks the window manager to leave the window off the task bar, or to put it back.
void setSkipTaskbar(WId window, bool skip);

// Some window managers (xfwm4) refuse even the program's own maximize request while the frame hints
// leave maximize out: the hints allow it until the window manager has maximized the window.
void allowMaximize(WId window, bool allow);

// Whether the window's state, as the window manager keeps it, says maximized both ways.
bool saysMaximized(WId window);

// Whether the window manager of the window's screen is the one of the wlroots compositors, of which
// sway floats a utility window at its normal size whatever it asks and maximizes only the windows it
// tiles, deciding by the type the window has when it is mapped.
bool floatsUtilityWindows(WId window);

// The window's type as the window manager reads it. Some (metacity, marco, mutter) keep a utility
// window off the task bar and out of Alt+Tab whatever it asks, even while it is minimized.
using WindowType = std::vector<std::uint32_t>;
WindowType windowType(WId window);
// Sets it; an empty type makes it a normal window.
void setWindowType(WId window, const WindowType& type);

// The window the window is transient for: Qt makes a tool window transient for the program's
// group leader, and some window managers (kwin, xfwm4) then leave it out of Alt+Tab. Zero: none.
WId transientFor(WId window);
void setTransientFor(WId window, WId owner);

// Gives the keyboard to the viewable window while the window manager or another window of this
// program holds it. Some window managers (mutter, kwin, muffin) hold it in a window of their own for a
// moment after they show a new window, and the first keys would be lost there. Where nobody or another
// program holds it, it is left alone: a window manager that owns the keyboard outright (weston) would
// take it back.
void takeKeyboard(WId window);

// Where no window manager runs and no window has the keyboard (the window manager died, say),
// gives it to this mapped window, as a window manager would.
void reclaimKeyboard(WId window);

// What the X server said of a window in a native event that Qt passes over.
enum class News { Nothing, Destroyed, AllowedActionsChanged, Exposed, Unmapped };
News newsOf(WId window, const QByteArray& eventType, const void* message);

} // namespace x11
