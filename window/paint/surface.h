// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include "window/paint/drawing.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRegion>
#include <QWidget>

#include <span>

// The window's drawing surface, behind every control. What is drawn on it stays until it is cleared,
// through repaints, exposure and resizing. Drawings are kept in drawing units and laid out again at
// every size, so a gradient painted before the window reached its final size still covers it all.
// The shapes of the layout lie on it, in front of whatever is drawn, as one drawing.
class Surface : public QWidget {
    Q_OBJECT
public:
    explicit Surface(QColor background, QWidget* parent = nullptr);

    QColor background() const { return background_; }
    // Setting the background also clears everything drawn before.
    void setBackground(QColor colour);
    void clear();

    // Vertical drawing units from the top edge to the bottom edge; the horizontal unit stays the pixel.
    void setVerticalScale(int units) { scale_ = units; }
    struct Fill {
        double top;
        double bottom;
        QColor colour;
    };
    // Fills the band between two heights in drawing units across the whole width.
    void fillBand(double top, double bottom, QColor colour) {
        const Fill fill{top, bottom, colour};
        fillBands({&fill, 1});
    }
    void fillBands(std::span<const Fill> fills);
    bool isClear() const { return bands_.isEmpty(); }

    Drawing& drawing() { return drawing_; }
    const Drawing& drawing() const { return drawing_; }
    // Shows or hides a shape of the drawing; only its own place is painted again.
    void setShapeVisible(Shape& shape, bool visible);

    // Paints the area as the surface shows it behind its controls, in its own coordinates.
    void paintArea(QPainter& painter, const QRegion& area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Band {
        double top;
        double bottom;
        int scale;
        QColor colour;
        bool operator==(const Band&) const = default;
    };
    // Pixel row of a height in drawing units. Each edge is rounded once, so neighbouring bands share
    // their edges and cover the height without a gap whatever it is.
    int pixelRow(double units, int scale) const;
    void paintBands(QPainter& painter, const QRect& part);

    QColor background_;
    QList<Band> bands_;
    Drawing drawing_;
    int scale_ = 0;
};
