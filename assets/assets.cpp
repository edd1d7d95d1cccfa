// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// Intentionally empty. A static library needs at least one source of its own:
// the pictures live in a resource object library that Qt links straight into
// each consumer, not in this archive.
