// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "window/paint/lookcache.h"

#include <QImage>
#include <QPixmap>

// Weighs a look in bytes: an image reports its own, a pixmap's are pixels times depth over 8.
qint64 lookBytes(const QImage& look) {
    return look.sizeInBytes();
}

qint64 lookBytes(const QPixmap& look) {
    return qint64(look.width()) * look.height() * look.depth() / 8;
}
