// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

// What every platform's start-up does alike, before the application exists: the drawing threads
// first (where they cannot start, the process says so and ends with noRoomToDraw), and from then
// until endStartGuard() a fatal message, which means the platform could not start, ends the process
// with noDisplay and the reason instead of an abort.
void guardStart();
void endStartGuard();
