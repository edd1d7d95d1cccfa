// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

// Qt's raster engine splits a large fill (from 96 spans) or a smooth scaling (from 2^17 source
// pixels) over the global thread pool and waits for every part. Left alone, the pool starts a
// thread when a part finds none idle, with the 8 MiB stack of the process's stack limit, and lets
// it go after 30 s idle. A thread that cannot start then (an address-space limit) takes its part
// with it: the paint waits for ever, and so does the application's end, which waits for the pool.
//
// Starts every thread of the pool now (at most four), with a stack sized for those parts, and keeps
// them, so that no paint ever starts a thread. Call it first, before any other thread takes address space.
// Returns false when one of them could not start: the process cannot draw safely.
bool startDrawingThreads();
