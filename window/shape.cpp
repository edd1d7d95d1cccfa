// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "shape.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include <algorithm>

Shape::Shape(Form form, QColor fill, QColor border, QWidget* parent)
    : QWidget(parent)
    , form_(form)
    , fill_(fill)
    , border_(border) {
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

QRect Shape::figure() const {
    if (form_ == Form::Rectangle) return rect();
    const int diameter = std::min(width(), height());
    QRect circle(0, 0, diameter, diameter);
    circle.moveCenter(rect().center());
    return circle;
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (form_ == Form::Circle) {
        painter.drawPixmap(figure().topLeft(), disc());
        return;
    }
    painter.setPen(QPen(border_, 1));
    painter.setBrush(fill_);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)); // the pen drawn inside the box
}

// Every bead of a rod looks the same and an antialiased circle is slow to draw, so each look is drawn
// once and kept.
QPixmap Shape::disc() const {
    const int diameter = figure().width();
    const qreal ratio = devicePixelRatioF();
    const QString key = QStringLiteral("contavel-disc-%1-%2-%3-%4")
                            .arg(fill_.rgba())
                            .arg(border_.rgba())
                            .arg(diameter)
                            .arg(ratio);
    QPixmap disc;
    if (QPixmapCache::find(key, &disc)) return disc;

    disc = QPixmap(QSize(diameter, diameter) * ratio);
    disc.setDevicePixelRatio(ratio);
    disc.fill(Qt::transparent);
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border_, 1));
    painter.setBrush(fill_);
    // The pen is drawn inside the figure so that the border stays one pixel within the box.
    painter.drawEllipse(QRectF(0, 0, diameter, diameter).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.end();
    QPixmapCache::insert(key, disc);
    return disc;
}
