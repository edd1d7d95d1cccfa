// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <QColor>
#include <QWidget>

// A filled circle or rectangle with a one-pixel border. A circle takes the largest diameter its box
// allows, centred; the rest of the box stays transparent.
class Shape : public QWidget {
    Q_OBJECT
public:
    enum class Form { Circle, Rectangle };

    Shape(Form form, QColor fill, QColor border, QWidget* parent = nullptr);

    Form form() const { return form_; }
    QColor fill() const { return fill_; }
    QColor border() const { return border_; }
    // The painted figure, in the shape's own coordinates.
    QRect figure() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap disc() const;

    Form form_;
    QColor fill_;
    QColor border_;
};
