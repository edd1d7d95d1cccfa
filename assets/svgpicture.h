// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <QImage>
#include <QString>

#include <span>

// An SVG picture rendered at one size straight through the SVG renderer: no image plugin is looked
// for, as reading it through an image reader would.
QImage renderedSvg(const QString& file, QSize size);

// The same picture at a size the window shows on a screen of normal density, rendered when the
// program was built (pixel for pixel what renderedSvg gives); other sizes are rendered as asked for.
QImage pictureImage(const QString& file, QSize size);

// The pictures rendered when the program was built, as they were rendered then.
struct PrerenderedPicture {
    const char* file; // resource path
    int side;         // pixels, square
    const quint32* pixels;
};
std::span<const PrerenderedPicture> prerenderedPictures();
