// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

// A filled circle or rectangle with a one-pixel border, one item of the window's drawing. A circle
// takes the largest diameter its box allows, centred; the rest of the box stays transparent.
class Shape {
public:
    enum class Form { Circle, Rectangle };

    Shape(QString name, Form form, QColor fill, QColor border);

    const QString& name() const { return name_; }
    Form form() const { return form_; }
    QColor fill() const { return fill_; }
    QColor border() const { return border_; }

    // The box in the drawing's pixels.
    QRect box() const { return box_; }
    // The painted figure, in the drawing's pixels.
    QRect figure() const;
    bool isVisible() const { return visible_; }

    void paint(QPainter& painter) const;

private:
    friend class Drawing; // which places, shows and hides its shapes, and knows what to draw again
    void setBox(QRect box) { box_ = box; }
    void setVisible(bool visible) { visible_ = visible; }
    const QPixmap& disc(qreal ratio) const;

    QString name_;
    Form form_;
    QColor fill_;
    QColor border_;
    QRect box_;
    bool visible_ = true;
    mutable QPixmap disc_; // this circle's look at its size, shared with its like
};
