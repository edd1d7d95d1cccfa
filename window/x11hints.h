// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

class QWidget;

// Keeps a shown window out of the task bar, which Qt has no call for, but only while the window
// manager has said that it will not minimize the window and the window is not minimized: a child
// who minimizes the window must find it on the task bar. Does nothing off X11.
void keepOffTaskbarWhileSafe(QWidget* window);
