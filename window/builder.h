// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include "layout.h"

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QRect>

#include <span>

class QWidget;

QColor toQColor(drill::Colore colour);
QRect toPixels(layout::Twips place);
QFont toQFont(const layout::Font& font);
// An SVG picture with its small variant, from a resource base name.
QIcon picture(const char* base);
QCursor facePointer();
QCursor squarePointer();

// Creates the controls as children of parent, the first row in front, and returns them by name.
QHash<QString, QWidget*> buildControls(std::span<const layout::Control> rows, QWidget* parent);
