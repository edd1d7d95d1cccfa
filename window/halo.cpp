// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "halo.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Relative luminance as contrast ratios are worked out.
double luminance(QColor colour) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

} // namespace

namespace halo {

QColor shadeFor(QColor text) {
    const double l = luminance(text);
    // Against black the ratio is (l + 0.05) / 0.05, against white 1.05 / (l + 0.05).
    return (l + 0.05) * (l + 0.05) >= 0.05 * 1.05 ? QColor(Qt::black) : QColor(Qt::white);
}

int widthFor(const QFont& font) {
    return std::max(2, static_cast<int>(std::lround(QFontMetricsF(font).height() / 20)));
}

void drawText(QPainter& painter, QPointF origin, const QFont& font, const QString& text, QColor colour) {
    QPainterPath glyphs;
    glyphs.addText(origin, font, text);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(
        glyphs, QPen(shadeFor(colour), 2 * widthFor(font), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(glyphs, colour);
    painter.restore();
}

void drawFocusFrame(QPainter& painter, const QRect& area, QColor ground) {
    constexpr int width = 3;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadeFor(ground));
    const QRect outer = area;
    const QRect inner = area.adjusted(width, width, -width, -width);
    painter.drawPath([&] {
        QPainterPath frame;
        frame.addRect(outer);
        frame.addRect(inner);
        return frame;
    }());
    painter.restore();
}

} // namespace halo
