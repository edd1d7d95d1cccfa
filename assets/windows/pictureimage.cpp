// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "assets/pictureimage.h"

#include <QFileInfo>
#include <QImage>

#include <algorithm>

namespace {

// The sides the pictures were rendered at when the program was built: every one in this range
// (the small drawings below 24 pixels only, the large ones from there up).
constexpr int smallestSide = 16;
constexpr int largestSide = 128;

QImage rendered(const QString& name, int side) {
    return QImage(QStringLiteral(":/contavel/rendered/%1-%2.png").arg(name).arg(side));
}

} // namespace

// Windows has no SVG renderer in the program: a size it was not rendered at (not square, or beyond
// the range) is scaled from the nearest rendering.
QImage pictureImage(const QString& file, QSize size) {
    const QString name = QFileInfo(file).completeBaseName();
    QImage image;
    for (int side = std::clamp(std::max(size.width(), size.height()), smallestSide, largestSide);
         image.isNull() && side <= largestSide; ++side)
        image = rendered(name, side);
    for (int side = largestSide; image.isNull() && side >= smallestSide; --side)
        image = rendered(name, side);
    if (image.isNull()) return {};
    if (image.size() != size) image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
