// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <QCursor>
#include <QIcon>

// The pictures and pointers the window shows, from the SVG drawings compiled into the program.

// An SVG picture with its small variant, from resource base names; drawn at whatever size it shows.
QIcon picture(const char* base, const char* disabled = nullptr);
QCursor facePointer();
QCursor squarePointer();
