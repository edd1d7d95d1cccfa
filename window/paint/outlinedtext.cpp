// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "window/paint/outlinedtext.h"

#include "window/paint/lookcache.h"
#include "window/paint/outlinedtext_p.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Relative luminance as contrast ratios are worked out.
double luminance(QColor colour) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

} // namespace

namespace outlinedtext {

QColor shadeFor(QColor text) {
    const double l = luminance(text);
    // Against black the ratio is (l + 0.05) / 0.05, against white 1.05 / (l + 0.05).
    return (l + 0.05) * (l + 0.05) >= 0.05 * 1.05 ? QColor(Qt::black) : QColor(Qt::white);
}

int widthFor(const QFont& font) {
    return std::max(2, static_cast<int>(std::lround(QFontMetricsF(font).height() / 20)));
}

namespace {

// The text's coverage of each pixel of area, in device pixels, its origin a fraction of a pixel
// into the area's top left one: drawn once, through the glyph cache.
QImage glyphMask(QRect area, qreal ratio, QPointF fraction, const QFont& font, const QString& text) {
    QImage mask(area.size(), QImage::Format_Alpha8);
    mask.setDevicePixelRatio(ratio);
    mask.fill(0);
    QPainter painter(&mask);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText((fraction - area.topLeft()) / ratio, text);
    return mask;
}

// The part of an 8-bit mask, sharing its pixels: only as long as the mask lives.
QImage part(const QImage& mask, QRect area) {
    return QImage(mask.constScanLine(area.y()) + area.x(), area.width(), area.height(), mask.bytesPerLine(),
                  mask.format());
}

// What one look of a text depends on. Compared field by field: a text key built at every paint
// cost more than the picture's copy.
struct Key {
    QString text;
    QFont font;
    QRgb colour;
    qreal ratio;
    qreal x; // the origin's fraction of a device pixel
    qreal y;
    QRect within; // where the text shows, in device pixels from the origin's
    bool operator==(const Key&) const = default;
};

size_t qHash(const Key& key, size_t seed = 0) {
    return qHashMulti(seed, key.text, key.font, key.colour, key.ratio, key.x, key.y, key.within.x(),
                      key.within.y(), key.within.width(), key.within.height());
}

// One outlined text as a picture, and where its top left corner lies from the device pixel of the
// text's origin, in device pixels.
struct Picture {
    QImage image;
    QPoint offset;
};

qint64 lookBytes(const Picture& picture) {
    return lookBytes(picture.image);
}

// Each look of a text is drawn once and reused: the answer box draws its text again at every blink
// of the cursor and change of focus.
class Pictures {
public:
    const Picture& of(QPointF fraction, QRect within, qreal ratio, const QFont& font, const QString& text,
                      QColor colour) {
        const Key key{text, font, colour.rgba(), ratio, fraction.x(), fraction.y(), within};
        return pictures_.get(key, [&] { return draw(fraction, within, ratio, font, text, colour); });
    }

private:
    static Picture draw(QPointF fraction, QRect within, qreal ratio, const QFont& font, const QString& text,
                        QColor colour) {
        const QFontMetricsF metrics(font);
        // The glyphs' ink may stand out of the line's box (italics, accents): room for both, and
        // for the outline around them.
        const QRectF line(0, -metrics.ascent(), metrics.horizontalAdvance(text), metrics.height());
        const qreal room = widthFor(font) + 2;
        const QRectF bounds = (line | metrics.boundingRect(text)).adjusted(-room, -room, room, room);
        const QRect area = QRectF(bounds.topLeft() * ratio + fraction, bounds.size() * ratio).toAlignedRect();
        // What shows, and the glyphs as far around it as the control's own size: further than their
        // outline reaches into it, and than text in a normal font stands out of its control, whose
        // mask stays whole (the antialiasing of large glyphs depends on the mask's size).
        const QRect shown = area & within;
        if (shown.isEmpty()) return {};
        const int around = std::max(within.width(), within.height());
        const QRect masked = area & within.adjusted(-around, -around, around, around);
        const QImage glyphs = glyphMask(masked, ratio, fraction, font, text);
        const QImage grown = outline::grown(glyphs, widthFor(font) * ratio);
        const QRect inMask = shown.translated(-masked.topLeft());
        QImage picture =
            outline::picture(part(glyphs, inMask), part(grown, inMask), colour, shadeFor(colour));
        picture.setDevicePixelRatio(ratio);
        return {std::move(picture), shown.topLeft()};
    }

    // 4 MiB, as ever: many times what one exercise shows; the verdicts' old numbers go first.
    LookCache<Key, Picture> pictures_{0, 4 << 20};
};

} // namespace

void drawText(QPainter& painter, QPointF origin, const QFont& font, const QString& text, QColor colour,
              const QRectF& within) {
    if (text.isEmpty()) return;
    static Pictures pictures;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The picture goes on whole pixels of the device, the glyphs in it where they would fall drawn
    // straight on the device, whatever the pixel ratio and the widget's place in the window: the
    // answer box's own text lies exactly under its outlined one.
    const QTransform toDevice = painter.deviceTransform();
    const QPointF at = toDevice.map(origin);
    const QPoint whole(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
    const QRect shown = toDevice.mapRect(within).toAlignedRect().translated(-whole);
    const Picture& picture = pictures.of(at - whole, shown, ratio, font, text, colour);
    if (picture.image.isNull()) return;
    painter.drawImage(toDevice.inverted().map(QPointF(whole + picture.offset)), picture.image);
}

} // namespace outlinedtext
