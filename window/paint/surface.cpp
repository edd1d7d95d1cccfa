// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "window/paint/surface.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

Surface::Surface(QColor background, QWidget* parent)
    : QWidget(parent)
    , background_(background) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Surface::setBackground(QColor colour) {
    background_ = colour;
    bands_.clear();
    update();
}

void Surface::clear() {
    // Nothing drawn, nothing to wipe: a key typed after the first one repaints only its own box.
    if (bands_.isEmpty()) return;
    bands_.clear();
    update();
}

int Surface::pixelRow(double units, int scale) const {
    const double pixels = scale > 0 ? units * height() / scale : units;
    return static_cast<int>(std::lround(pixels));
}

void Surface::fillBands(std::span<const Fill> fills) {
    for (const Fill& fill : fills)
        bands_.append({fill.top, fill.bottom, scale_, fill.colour});
    update();
}

void Surface::setShapeVisible(Shape& shape, bool visible) {
    if (drawing_.setVisible(shape, visible)) update(shape.figure());
}

void Surface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paintArea(painter, event->region());
}

void Surface::paintArea(QPainter& painter, const QRegion& area) {
    // One rectangle at a time: clipped to a rectangle, fills and copies are plain row fills and row
    // copies; clipped to a region of several, each goes through the span blending that the toolkit
    // spreads over its thread pool, whose waking costs more than the pixels.
    for (const QRect& part : area) {
        painter.save();
        painter.setClipRect(part, Qt::IntersectClip);
        paintBands(painter, part);
        drawing_.paint(painter, part);
        painter.restore();
    }
}

void Surface::paintBands(QPainter& painter, const QRect& part) {
    // Each pixel is filled once: the background only where no band lies. Bands span the width, so
    // what they cover is a few runs of rows.
    const int top = part.top();
    const int bottom = part.bottom() + 1;
    std::vector<std::pair<int, int>> covered;
    covered.reserve(bands_.size());
    for (const Band& band : bands_) {
        const int y0 = std::max(pixelRow(band.top, band.scale), top);
        const int y1 = std::min(pixelRow(band.bottom, band.scale), bottom);
        if (y1 <= y0) continue;
        painter.fillRect(QRect(part.left(), y0, part.width(), y1 - y0), band.colour);
        covered.emplace_back(y0, y1);
    }
    std::sort(covered.begin(), covered.end());
    int row = top; // the first row not known to be covered
    for (const auto& [y0, y1] : covered) {
        if (y0 > row) painter.fillRect(QRect(part.left(), row, part.width(), y0 - row), background_);
        row = std::max(row, y1);
    }
    if (row < bottom) painter.fillRect(QRect(part.left(), row, part.width(), bottom - row), background_);
}
