// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "window/paint/shape.h"

#include "window/paint/lookcache.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

Shape::Shape(QString name, Form form, QColor fill, QColor border)
    : name_(std::move(name))
    , form_(form)
    , fill_(fill)
    , border_(border) {}

QRect Shape::figure() const {
    if (form_ == Form::Rectangle) return box_;
    const int diameter = std::min(box_.width(), box_.height());
    QRect circle(0, 0, diameter, diameter);
    circle.moveCenter(box_.center());
    return circle;
}

void Shape::paint(QPainter& painter) const {
    if (form_ == Form::Circle) {
        painter.drawPixmap(figure().topLeft(), disc(painter.device()->devicePixelRatioF()));
        return;
    }
    // Drawn from the box's own corner, as if the box were the device: the same pixels at any place.
    painter.save();
    painter.translate(box_.topLeft());
    painter.setPen(QPen(border_, 1));
    painter.setBrush(fill_);
    painter.drawRect(QRectF(0, 0, box_.width(), box_.height()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

namespace {

struct DiscKey {
    QRgb fill;
    QRgb border;
    int diameter;
    qreal ratio;
    bool operator==(const DiscKey&) const = default;
    friend size_t qHash(const DiscKey& key, size_t seed) {
        return qHashMulti(seed, key.fill, key.border, key.diameter, key.ratio);
    }
};

QPixmap drawDisc(QColor fill, QColor border, int diameter, qreal ratio) {
    QPixmap disc(QSize(diameter, diameter) * ratio);
    disc.setDevicePixelRatio(ratio);
    disc.fill(Qt::transparent);
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    // The pen is drawn inside the figure so that the border stays one pixel within the box.
    painter.drawEllipse(QRectF(0, 0, diameter, diameter).adjusted(0.5, 0.5, -0.5, -0.5));
    return disc;
}

} // namespace

// Every bead of a rod looks the same and an antialiased circle is slow to draw, so each look is drawn
// once and kept, and each bead keeps its own at hand: a copy, not a cache, that saves the lookup at
// every paint of every bead.
const QPixmap& Shape::disc(qreal ratio) const {
    const int diameter = figure().width();
    if (!disc_.isNull() && disc_.devicePixelRatio() == ratio &&
        disc_.size() == QSize(diameter, diameter) * ratio)
        return disc_;
    // Sixteen: the four rods' colours at the present size, and at three sizes or pixel ratios before.
    static LookCache<DiscKey, QPixmap> discs{16};
    disc_ = discs.get({fill_.rgba(), border_.rgba(), diameter, ratio},
                      [&] { return drawDisc(fill_, border_, diameter, ratio); });
    return disc_;
}
