// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "surface.h"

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
    // A rectangle at a time: clipped to one rectangle, pictures are copied row by row, where a clip
    // of several has every pixel blended, and large areas blended on a pool of threads.
    for (const QRect& part : event->region()) {
        painter.setClipRect(part);
        paintArea(painter, part);
    }
}

void Surface::paintArea(QPainter& painter, const QRegion& area) {
    // The strip's rows are whole pixels only where a unit of the drawing is one.
    if (!bands_.isEmpty() && painter.device()->devicePixelRatioF() == 1) {
        const QImage& strip = rows();
        for (const QRect& part : area)
            for (int x = part.left(); x <= part.right(); x += strip.width())
                painter.drawImage(
                    QPoint(x, part.top()), strip,
                    QRect(0, part.top(), std::min(strip.width(), part.right() + 1 - x), part.height()));
    } else {
        paintBands(painter, area);
    }
    drawing_.paint(painter, area.boundingRect());
}

const QImage& Surface::rows() {
    // Every exercise paints the same gradient again, over a new tint that it hides.
    if (!rows_.isNull() && rows_.height() == height() && rowsBands_ == bands_ &&
        (!rowsShowBackground_ || rowsBackground_ == background_))
        return rows_;
    rowsBackground_ = background_;
    rowsBands_ = bands_;
    constexpr int strip = 64; // pixels copied at a time
    rows_ = QImage(strip, std::max(1, height()), QImage::Format_RGB32);
    rows_.fill(background_);
    std::vector<bool> covered(rows_.height());
    QPainter painter(&rows_);
    for (const Band& band : bands_) {
        const int y0 = std::clamp(pixelRow(band.top, band.scale), 0, rows_.height());
        const int y1 = std::clamp(pixelRow(band.bottom, band.scale), y0, rows_.height());
        painter.fillRect(QRect(0, y0, strip, y1 - y0), band.colour);
        std::fill(covered.begin() + y0, covered.begin() + y1, true);
    }
    rowsShowBackground_ = std::find(covered.begin(), covered.end(), false) != covered.end();
    return rows_;
}

void Surface::paintBands(QPainter& painter, const QRegion& area) {
    const QRect bounds = area.boundingRect();
    // Each pixel is filled once: the background only where no band lies. Bands span the width, so
    // what they cover is a few runs of rows, taken off the region once rather than band by band.
    std::vector<std::pair<int, int>> covered;
    covered.reserve(bands_.size());
    for (const Band& band : bands_) {
        const int y0 = pixelRow(band.top, band.scale);
        const int y1 = pixelRow(band.bottom, band.scale);
        const QRect filled = QRect(0, y0, width(), y1 - y0) & bounds;
        if (filled.isEmpty()) continue;
        painter.fillRect(filled, band.colour);
        covered.emplace_back(filled.top(), filled.bottom() + 1);
    }
    std::sort(covered.begin(), covered.end());
    QRegion uncovered = area;
    for (std::size_t i = 0; i < covered.size();) {
        auto [top, bottom] = covered[i];
        for (++i; i < covered.size() && covered[i].first <= bottom; ++i)
            bottom = std::max(bottom, covered[i].second);
        uncovered -= QRect(0, top, width(), bottom - top);
    }
    for (const QRect& rest : uncovered)
        painter.fillRect(rest, background_);
}
