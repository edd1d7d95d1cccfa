// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <QImage>
#include <QString>

#include <span>

// A picture of the resources at one size: at a size the window shows on a screen of normal density,
// as it was rendered when the program was built; at any other size (a dense or small screen) read
// through the SVG image plugin then, which renders it as the renderer does. The program itself
// does not load the SVG module.
QImage pictureImage(const QString& file, QSize size);

// The pictures rendered when the program was built, premultiplied ARGB.
struct PrerenderedPicture {
    const char* file; // resource path
    int side;         // pixels, square
    const quint32* pixels;
};
std::span<const PrerenderedPicture> prerenderedPictures();
