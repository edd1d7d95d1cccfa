// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

class QApplication;

// What every run of the window needs once per process: one look on every desktop, Italian buttons
// in the standard boxes, the program's icon.
void prepareApplication(QApplication& application);
