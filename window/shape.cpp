// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "shape.h"

#include <QPainter>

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
    painter.setPen(QPen(border_, 1));
    painter.setBrush(fill_);
    // The pen is drawn inside the figure so that the border stays one pixel within the box.
    const QRectF inside = QRectF(figure()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (form_ == Form::Circle) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(inside);
    } else {
        painter.drawRect(inside);
    }
}
