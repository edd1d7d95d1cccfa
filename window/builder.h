// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include "window/layout/layout.h"

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QRect>
#include <QWidget>

#include <span>

class Surface;

QColor toQColor(drill::Colore colour);
// Pixels of a place in twips, at a scale of the whole drawing.
QRect toPixels(layout::Twips place, double scale = 1.0);
QFont toQFont(const layout::Font& font, double scale = 1.0);
// An SVG picture with its small variant, from resource base names; drawn at whatever size it shows.
QIcon picture(const char* base, const char* disabled = nullptr);
QCursor facePointer();
QCursor squarePointer();

// The controls the builder made, each found by the name of its row.
class Controls {
public:
    void add(QWidget* control) { byName_.insert(control->objectName(), control); }
    // The control of the named row, as the kind of control the row makes.
    template <typename T = QWidget> T* get(QAnyStringView name) const {
        auto* control = qobject_cast<T*>(byName_.value(name.toString()));
        Q_ASSERT(control);
        return control;
    }

private:
    QHash<QString, QWidget*> byName_;
};

// Creates the controls as children of the surface, the first row in front, and hands them over; the
// shapes go into the surface's drawing instead, in the same order.
Controls buildControls(std::span<const layout::Control> rows, Surface* surface, double scale = 1.0);
// Places, fonts and picture sizes of controls and shapes already built, at another scale.
void placeControls(std::span<const layout::Control> rows, const Controls& controls, Surface* surface,
                   double scale);
