// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include "window/layout/layout.h"

#include <QColor>
#include <QFont>
#include <QRect>

// The layout's units in Qt's: its colours, its places in twips and its fonts.
QColor toQColor(drill::Colore colour);
// Pixels of a place in twips, at a scale of the whole drawing.
QRect toPixels(layout::Twips place, double scale = 1.0);
QFont toQFont(const layout::Font& font, double scale = 1.0);
