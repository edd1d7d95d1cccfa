// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include "shape.h"

#include <QImage>
#include <QStringView>

#include <deque>

// The shapes of the window, back to front, painted as one picture. The rectangles at the back lie
// behind everything that shows and hides, so they are drawn once per size and pixel ratio into a
// layer; the shapes in front of them (the beads) are drawn over it, each from a picture of its look.
class Drawing {
public:
    // Puts a shape in front of those added before.
    Shape& add(Shape shape);
    Shape* find(QStringView name);
    const Shape* find(QStringView name) const;
    const std::deque<Shape>& shapes() const { return shapes_; }

    void place(Shape& shape, QRect box);
    // Whether anything changed.
    bool setVisible(Shape& shape, bool visible);

    // Paints the shapes that meet the area.
    void paint(QPainter& painter, const QRect& area);

private:
    bool isLayered(const Shape& shape) const;
    void renderLayer(qreal ratio);
    void paintLayer(QPainter& painter, const QRect& area);

    std::deque<Shape> shapes_;   // references stay valid as shapes are added
    std::ptrdiff_t layered_ = 0; // the shapes at the back that the layer holds
    bool layerOpaque_ = true;    // they cover their boxes whole
    QImage layer_;
    QRect layerPlace_;
};
