// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "halo.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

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

namespace halo {

QColor shadeFor(QColor text) {
    const double l = luminance(text);
    // Against black the ratio is (l + 0.05) / 0.05, against white 1.05 / (l + 0.05).
    return (l + 0.05) * (l + 0.05) >= 0.05 * 1.05 ? QColor(Qt::black) : QColor(Qt::white);
}

int widthFor(const QFont& font) {
    return std::max(2, static_cast<int>(std::lround(QFontMetricsF(font).height() / 20)));
}

namespace {

void drawOutlined(QPainter& painter, QPointF origin, const QFont& font, const QString& text, QColor colour) {
    QPainterPath glyphs;
    glyphs.addText(origin, font, text);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(
        glyphs, QPen(shadeFor(colour), 2 * widthFor(font), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(glyphs, colour);
    painter.restore();
}

// What one look of a text depends on. Compared field by field: a text key built at every paint
// cost more than the picture's copy.
struct Key {
    QString text;
    QFont font;
    QRgb colour;
    qreal ratio;
    qreal x; // the origin's fraction of a pixel
    qreal y;
    bool operator==(const Key&) const = default;
};

size_t qHash(const Key& key, size_t seed = 0) {
    return qHashMulti(seed, key.text, key.font, key.colour, key.ratio, key.x, key.y);
}

// One outlined text as a picture, and where its top left corner lies from the text's origin.
struct Picture {
    QPixmap pixmap;
    QPoint offset;
};

// Stroking the glyphs' outline costs about a millisecond a text: each look of a text is drawn once
// and reused, up to a few megabytes of them.
class Pictures {
public:
    const Picture& of(QPointF fraction, qreal ratio, const QFont& font, const QString& text, QColor colour) {
        const Key key{text, font, colour.rgba(), ratio, fraction.x(), fraction.y()};
        if (const auto found = pictures_.constFind(key); found != pictures_.cend()) return *found;
        Picture picture = draw(fraction, ratio, font, text, colour);
        bytes_ += picture.pixmap.width() * picture.pixmap.height() * 4;
        if (bytes_ > limit) {
            pictures_.clear();
            bytes_ = picture.pixmap.width() * picture.pixmap.height() * 4;
        }
        return *pictures_.insert(key, std::move(picture));
    }

private:
    static constexpr qint64 limit = 4 << 20;

    static Picture draw(QPointF fraction, qreal ratio, const QFont& font, const QString& text,
                        QColor colour) {
        QPainterPath glyphs;
        glyphs.addText(fraction, font, text);
        const int reach = widthFor(font) + 1;
        const QRect bounds = glyphs.boundingRect().toAlignedRect().adjusted(-reach, -reach, reach, reach);
        QPixmap pixmap(bounds.size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.translate(-bounds.topLeft());
        drawOutlined(painter, fraction, font, text, colour);
        return {pixmap, bounds.topLeft()};
    }

    QHash<Key, Picture> pictures_;
    qint64 bytes_ = 0;
};

} // namespace

void drawText(QPainter& painter, QPointF origin, const QFont& font, const QString& text, QColor colour) {
    if (text.isEmpty()) return;
    static Pictures pictures;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPointF whole(std::floor(origin.x()), std::floor(origin.y()));
    const Picture& picture = pictures.of(origin - whole, ratio, font, text, colour);
    painter.drawPixmap(whole.toPoint() + picture.offset, picture.pixmap);
}

void drawFocusFrame(QPainter& painter, const QRect& area, QColor ground) {
    constexpr int width = 3;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadeFor(ground));
    const QRect outer = area;
    const QRect inner = area.adjusted(width, width, -width, -width);
    painter.drawPath([&] {
        QPainterPath frame;
        frame.addRect(outer);
        frame.addRect(inner);
        return frame;
    }());
    painter.restore();
}

} // namespace halo
