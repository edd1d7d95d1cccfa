// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "drawing.h"

#include <QPainter>

#include <algorithm>
#include <iterator>

// Paints the window's shapes back to front, keeping the leading run of rectangles in one cached
// image. A null layer_ marks that image as stale: add resets it, and so do place and setVisible
// when the shape belongs to the run. The next paint then rebuilds it, copies it and draws the
// remaining visible shapes over it. A layered shape must be moved or hidden through Drawing,
// because a change made on the Shape itself leaves the old picture in the layer.
Shape& Drawing::add(Shape shape) {
    // Only rectangles behind every circle go into the layer.
    if (layered_ == std::ssize(shapes_) && shape.form() == Shape::Form::Rectangle) {
        // The first shape that is no rectangle ends the run for good, since layered_ then stays
        // below the number of shapes.
        ++layered_;
        layerOpaque_ = layerOpaque_ && shape.fill().alpha() == 255 && shape.border().alpha() == 255;
    }
    layer_ = {};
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
    // Compares addresses, so the shape must be the one stored here; a copy counts as not layered.
    return std::find_if(shapes_.begin(), back, [&](const Shape& s) { return &s == &shape; }) != back;
}

void Drawing::place(Shape& shape, QRect box) {
    if (shape.box() == box) return;
    shape.setBox(box);
    if (isLayered(shape)) layer_ = {};
}

bool Drawing::setVisible(Shape& shape, bool visible) {
    if (shape.isVisible() == visible) return false;
    shape.setVisible(visible);
    if (isLayered(shape)) layer_ = {};
    return true;
}

void Drawing::renderLayer(qreal ratio) {
    const auto back = shapes_.begin() + layered_;
    layerPlace_ = {};
    // Hidden rectangles count too, so the layer's extent does not depend on what is visible.
    for (auto shape = shapes_.begin(); shape != back; ++shape)
        layerPlace_ |= shape->box();
    // Opaque boxes are copied on their own, so what lies between them is never shown.
    layer_ = QImage(layerPlace_.size() * ratio,
                    layerOpaque_ ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    layer_.setDevicePixelRatio(ratio);
    layer_.fill(Qt::transparent);
    QPainter painter(&layer_);
    painter.translate(-layerPlace_.topLeft());
    for (auto shape = shapes_.begin(); shape != back; ++shape)
        if (shape->isVisible()) shape->paint(painter);
}

void Drawing::paintLayer(QPainter& painter, const QRect& area) {
    const qreal ratio = layer_.devicePixelRatio();
    const auto copy = [&](const QRect& place) {
        const QRect part = place & area;
        if (part.isEmpty()) return;
        // The source is in the layer's own pixels: with ratio 2 and the layer at (180, 40), a part
        // at (200, 50) is read from (40, 20).
        painter.drawImage(
            QRectF(part), layer_,
            QRectF(QPointF(part.topLeft() - layerPlace_.topLeft()) * ratio, QSizeF(part.size()) * ratio));
    };
    // Translucent shapes were already blended with each other in the layer, so it is copied once;
    // going box by box would blend overlaps twice.
    if (!layerOpaque_) return copy(layerPlace_);
    // Opaque rectangles are copied box by box, not blended: a layer without alpha is a plain copy.
    for (auto shape = shapes_.begin(); shape != shapes_.begin() + layered_; ++shape)
        if (shape->isVisible()) copy(shape->box());
}

void Drawing::paint(QPainter& painter, const QRect& area) {
    if (layered_ > 0) {
        const qreal ratio = painter.device()->devicePixelRatioF();
        if (layer_.isNull() || layer_.devicePixelRatio() != ratio) renderLayer(ratio);
        paintLayer(painter, area);
    }
    for (auto shape = shapes_.begin() + layered_; shape != shapes_.end(); ++shape)
        if (shape->isVisible() && shape->figure().intersects(area)) shape->paint(painter);
}
