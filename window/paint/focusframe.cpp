// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "window/paint/focusframe.h"

#include "window/paint/outlinedtext.h"

#include <QPainter>
#include <QPainterPath>

using outlinedtext::shadeFor;

namespace {

// A ring of that width just inside area.
void drawRing(QPainter& painter, const QRect& area, int width, QColor colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Under the path's default odd-even fill the inner rectangle is a hole. With a width of 3, a
    // 20 by 20 area leaves a 14 by 14 middle untouched.
    painter.drawPath([&] {
        QPainterPath frame;
        frame.addRect(area);
        frame.addRect(area.adjusted(width, width, -width, -width));
        return frame;
    }());
    painter.restore();
}

} // namespace

namespace focusframe {

void draw(QPainter& painter, const QRect& area, QColor ground) {
    drawRing(painter, area, width, shadeFor(ground));
}

void draw(QPainter& painter, const QRect& area, QColor inside, QColor around) {
    draw(painter, area, inside);
    // Drawn second, so that it replaces the outermost of the three pixels and leaves the inner two
    // in the shade for the inside.
    if (shadeFor(around) != shadeFor(inside)) drawRing(painter, area, 1, shadeFor(around));
}

} // namespace focusframe
