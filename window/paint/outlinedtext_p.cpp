// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "window/paint/outlinedtext_p.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// The loops run over whole rows of bytes, and are built to vectorise (see CMakeLists.txt).

namespace {

// The pen around one pixel, row by row from -reach to reach: a pixel counts whole where the disc,
// swept over the whole first pixel, reaches its centre, and half where it just reaches it (along
// the rows and columns, when the radius ends in half a pixel). The soft rim comes from the glyphs'.
struct Disc {
    int reach = 0;
    std::vector<std::uint8_t> weights;

    explicit Disc(qreal radius)
        : reach(static_cast<int>(std::ceil(radius))) {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const double distance =
                    std::hypot(std::max(std::abs(dx) - 0.5, 0.0), std::max(std::abs(dy) - 0.5, 0.0));
                weights.push_back(std::abs(distance - radius) < 1e-6 ? 128 : distance < radius ? 255 : 0);
            }
    }
};

// grown = max(grown, source), with the source scaled by weight / 255 first.
void grow(std::uint8_t* __restrict__ grown, const std::uint8_t* __restrict__ source, qsizetype length,
          std::uint8_t weight) {
    if (weight == 255) {
        for (qsizetype i = 0; i < length; ++i)
            grown[i] = std::max(grown[i], source[i]);
    } else {
        for (qsizetype i = 0; i < length; ++i)
            grown[i] = std::max(grown[i], static_cast<std::uint8_t>((source[i] * weight + 255) >> 8));
    }
}

// x / 255, rounded, for x up to 255 * 255: the colour and the shade together never pass it, as the
// shade covers only what the text leaves.
constexpr uint div255(uint x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

} // namespace

namespace outline {

QImage grown(const QImage& mask, qreal radius) {
    const Disc disc(radius);
    const int reach = disc.reach;
    // The mask's rows with blank columns between them and blank rows around them, as one run of
    // bytes: every pixel of the disc around every pixel of the mask is read without a bounds check,
    // and each pixel of the disc is one pass over the whole run.
    const qsizetype stride = mask.width() + reach;
    const qsizetype length = mask.height() * stride;
    const qsizetype margin = reach * stride + reach;
    std::vector<std::uint8_t> source(margin + length + margin);
    for (int y = 0; y < mask.height(); ++y)
        std::memcpy(&source[margin + y * stride], mask.constScanLine(y), mask.width());
    std::vector<std::uint8_t> grown(length);
    auto weight = disc.weights.cbegin();
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx, ++weight)
            if (*weight) grow(grown.data(), &source[margin + dy * stride + dx], length, *weight);

    QImage result(mask.size(), QImage::Format_Alpha8);
    result.setDevicePixelRatio(mask.devicePixelRatio());
    for (int y = 0; y < mask.height(); ++y)
        std::memcpy(result.scanLine(y), &grown[y * stride], mask.width());
    return result;
}

QImage picture(const QImage& glyphs, const QImage& grown, QColor colour, QColor shade) {
    QImage picture(glyphs.size(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(glyphs.devicePixelRatio());
    const uint red = colour.red(), green = colour.green(), blue = colour.blue();
    const uint shadeRed = shade.red(), shadeGreen = shade.green(), shadeBlue = shade.blue();
    const int width = glyphs.width();
    for (int y = 0; y < glyphs.height(); ++y) {
        const uchar* __restrict__ text = glyphs.constScanLine(y);
        const uchar* __restrict__ around = grown.constScanLine(y);
        auto* __restrict__ out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uint covered = text[x];
            const uint under = div255(around[x] * (255 - covered)); // the shade the text leaves
            out[x] = (covered + under) << 24 | div255(red * covered + shadeRed * under) << 16 |
                     div255(green * covered + shadeGreen * under) << 8 |
                     div255(blue * covered + shadeBlue * under);
        }
    }
    return picture;
}

} // namespace outline
