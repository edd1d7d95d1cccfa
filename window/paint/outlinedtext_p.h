// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <QColor>
#include <QImage>

// The picture of an outlined text, made from 8-bit coverage masks (QImage::Format_Alpha8) of its
// glyphs: no path is stroked, so a text never drawn before costs little more than the glyphs.
// Private to outlinedtext.cpp, in a file of its own for the compiler options its loops are built with.
namespace outline {

// The mask grown by a disc of the radius, in the mask's pixels: what a round pen of that radius would
// cover drawn along the mask's edges, with the mask itself. As large as the mask; what would grow
// past its edges is cut off.
QImage grown(const QImage& mask, qreal radius);

// The shade where the grown mask covers and the text's colour over it where the glyphs do, premultiplied.
QImage picture(const QImage& glyphs, const QImage& grown, QColor colour, QColor shade);

} // namespace outline
