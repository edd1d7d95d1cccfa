// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// Text in its own colour inside a thin outline of black or white, whichever stands out more from
// that colour: the text reads on any background, the tints and the gradient included, without
// changing colour itself.
namespace outlinedtext {

// The outline's shade for a text colour.
QColor shadeFor(QColor text);
// How far the outline reaches beyond the glyphs, in pixels: thicker for larger text.
int widthFor(const QFont& font);
// Draws the text with its baseline starting at origin, as much of it as shows within (the
// control's area, in the painter's coordinates): the picture kept of it is never larger, whatever
// the font's metrics say (with no font at all they put the ink 100 000 pixels away).
void drawText(QPainter& painter, QPointF origin, const QFont& font, const QString& text, QColor colour,
              const QRectF& within);

} // namespace outlinedtext
