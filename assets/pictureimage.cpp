// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "assets/pictureimage.h"

#include <QImageReader>

QImage pictureImage(const QString& file, QSize size) {
    if (size.width() == size.height()) {
        for (const PrerenderedPicture& picture : prerenderedPictures()) {
            if (picture.side != size.width() || file != QLatin1String(picture.file)) continue;
            // The pixels stay where the program keeps them: the image only reads them.
            return QImage(reinterpret_cast<const uchar*>(picture.pixels), picture.side, picture.side,
                          picture.side * 4, QImage::Format_ARGB32_Premultiplied);
        }
    }
    // Named, the format is the only plugin the reader loads.
    QImageReader reader(file, "svg");
    reader.setScaledSize(size);
    return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
