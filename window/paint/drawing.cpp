// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "window/paint/drawing.h"

#include <QPainter>

#include <algorithm>
#include <iterator>

// Keeps the shapes in paint order, split at layered_: the rectangles before it are drawn ahead
// into the pictures of layer_, the shapes after it are painted one by one on top. Adding a shape,
// or changing a layered one, only empties the layer. The next paint() then finds a ratio of 0,
// renders the layer again and copies the parts that meet its area.
Shape& Drawing::add(Shape shape) {
    // Only rectangles behind every circle go into the layer.
    if (layered_ == std::ssize(shapes_) && shape.form() == Shape::Form::Rectangle) {
        // The count grows only while it equals the number of shapes, so the first circle ends the
        // run for good: rectangle, rectangle, circle, rectangle leaves it at 2.
        ++layered_;
        layerOpaque_ = layerOpaque_ && shape.fill().alpha() == 255 && shape.border().alpha() == 255;
    }
    forgetLayer();
    return shapes_.emplace_back(std::move(shape));
}

Shape* Drawing::find(QStringView name) {
    for (Shape& shape : shapes_)
        if (shape.name() == name) return &shape;
    return nullptr;
}

const Shape* Drawing::find(QStringView name) const {
    for (const Shape& shape : shapes_)
        if (shape.name() == name) return &shape;
    return nullptr;
}

bool Drawing::isLayered(const Shape& shape) const {
    const auto back = shapes_.begin() + layered_;
    // Shapes are matched by address, so the caller must pass the element held in shapes_: a copy
    // would not count as layered.
    return std::find_if(shapes_.begin(), back, [&](const Shape& s) { return &s == &shape; }) != back;
}

void Drawing::place(Shape& shape, QRect box) {
    if (shape.box() == box) return;
    shape.setBox(box);
    if (isLayered(shape)) forgetLayer();
}

bool Drawing::setVisible(Shape& shape, bool visible) {
    if (shape.isVisible() == visible) return false;
    shape.setVisible(visible);
    if (isLayered(shape)) forgetLayer();
    return true;
}

void Drawing::renderLayer(qreal ratio) {
    const auto back = shapes_.begin() + layered_;
    // Opaque boxes are kept each on its own: what lies between them is never shown, and their copies
    // need no blending. Others make one picture of them all.
    std::vector<QRect> places;
    for (auto shape = shapes_.begin(); shape != back; ++shape) {
        if (!shape->isVisible()) continue;
        if (layerOpaque_ || places.empty())
            places.push_back(shape->box());
        else
            places.front() |= shape->box();
    }
    layer_.clear();
    for (const QRect& place : places) {
        QImage image(place.size() * ratio,
                     layerOpaque_ ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(-place.topLeft());
        // Every visible layered shape is painted into each piece, back to front, because boxes may
        // overlap; the image's edges cut off the rest.
        for (auto shape = shapes_.begin(); shape != back; ++shape)
            if (shape->isVisible()) shape->paint(painter);
        painter.end();
        layer_.push_back({place, std::move(image)});
    }
    layerRatio_ = ratio;
}

void Drawing::paint(QPainter& painter, const QRect& area) {
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (layerRatio_ != ratio) renderLayer(ratio);
    for (const Piece& piece : layer_) {
        const QRect part = piece.place & area;
        if (part.isEmpty()) continue;
        // The target is in the drawing's pixels, the source in the image's: at ratio 2, a part
        // starting 10 pixels into its piece is read from 20.
        painter.drawImage(
            QRectF(part), piece.image,
            QRectF(QPointF(part.topLeft() - piece.place.topLeft()) * ratio, QSizeF(part.size()) * ratio));
    }
    for (auto shape = shapes_.begin() + layered_; shape != shapes_.end(); ++shape)
        if (shape->isVisible() && shape->figure().intersects(area)) shape->paint(painter);
}
