// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include "window/paint/shape.h"

#include <QImage>
#include <QStringView>

#include <deque>
#include <vector>

// The shapes of the window, back to front, painted as one picture. The rectangles at the back lie
// behind everything that shows and hides, so they are drawn once per size and pixel ratio into a
// layer, a picture of each opaque box; the shapes in front of them (the beads) are drawn over it,
// each from a picture of its look.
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
    void forgetLayer() {
        layer_.clear();
        layerRatio_ = 0;
    }

    std::deque<Shape> shapes_;   // references stay valid as shapes are added
    std::ptrdiff_t layered_ = 0; // the shapes at the back that the layer holds
    bool layerOpaque_ = true;    // they cover their boxes whole
    struct Piece {
        QRect place;
        QImage image;
    };
    // Not a cache of looks: the drawing's own back, one picture of it, drawn again when it changes.
    std::vector<Piece> layer_;
    qreal layerRatio_ = 0; // of the pieces drawn; 0 when they are to be drawn again
};
