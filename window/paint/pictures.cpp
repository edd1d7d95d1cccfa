// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "window/paint/pictures.h"

#include "assets/pictureimage.h"
#include "window/layout/layout.h"
#include "window/paint/svgiconengine.h"

#include <QPixmap>

// Turns resource names into icons and pointers. An icon owns a SvgIconEngine holding the names; a
// null base gives an empty icon, a null disabled name an empty string. Both pointers go through
// pointerFrom(), which puts the hotspot at half the size.
QIcon picture(const char* base, const char* disabled) {
    if (!base) return {};
    return QIcon(
        new SvgIconEngine(QString::fromUtf8(base), disabled ? QString::fromUtf8(disabled) : QString()));
}

static QCursor pointerFrom(const char* resource, int size) {
    return QCursor(QPixmap::fromImage(pictureImage(QString::fromUtf8(resource), QSize(size, size))), size / 2,
                   size / 2);
}

QCursor facePointer() {
    return pointerFrom(layout::facePointer, layout::facePointerSize);
}
QCursor squarePointer() {
    return pointerFrom(layout::squarePointer, layout::squarePointerSize);
}
