// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

class QWidget;

// Asks an X11 window manager to keep a shown window out of the task bar, which Qt has no call for.
// Does nothing on other platforms.
void keepOffTaskbar(QWidget* window);
