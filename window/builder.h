// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include "window/layout/layout.h"

#include <QHash>
#include <QWidget>

#include <span>

class Surface;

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
