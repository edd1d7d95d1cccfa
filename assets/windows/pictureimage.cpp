// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "pictureimage.h"

#include <QFileInfo>
#include <QImage>

#include <array>

namespace {

// The sides the pictures were rendered at when the program was built, smallest first.
constexpr std::array sides{16, 20, 24, 28, 32, 36, 40, 48, 56, 60, 64, 72, 80, 84, 96, 112, 128};

QImage rendered(const QString& name, int side) {
    return QImage(QStringLiteral(":/contavel/rendered/%1-%2.png").arg(name).arg(side));
}

} // namespace

// Windows has no SVG renderer in the program: a size it was not rendered at is scaled from the
// nearest larger rendering (a window scaled down to fit a small screen).
QImage pictureImage(const QString& file, QSize size) {
    const QString name = QFileInfo(file).completeBaseName();
    const int wanted = std::max(size.width(), size.height());
    QImage image;
    for (const int side : sides) {
        if (side < wanted) continue;
        image = rendered(name, side);
        if (!image.isNull()) break;
    }
    for (auto side = sides.rbegin(); image.isNull() && side != sides.rend(); ++side)
        image = rendered(name, *side);
    if (image.isNull()) return {};
    if (image.size() != size) image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
