// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "assets/svgpicture.h"

#include <QPainter>
#include <QSvgRenderer>

// Clears the image first, since a new QImage holds undefined pixels, then draws the picture over
// the whole of the requested size.
QImage renderedSvg(const QString& file, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer drawing(file);
    QPainter painter(&image);
    drawing.render(&painter);
    return image;
}
