// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "window/paint/svgiconengine.h"

#include "assets/pictureimage.h"
#include "window/paint/lookcache.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

// Turns a pair of picture names into pixmaps for an icon. Painting converts its rectangle to
// device pixels and asks for a pixmap of that size; the mode then picks the picture, and a cache
// shared by all engines supplies it.
SvgIconEngine::SvgIconEngine(QString normal, QString disabled)
    : normal_(std::move(normal))
    , disabled_(std::move(disabled)) {}

namespace {

struct IconKey {
    QString file;
    QSize size;
    bool operator==(const IconKey&) const = default;
    friend size_t qHash(const IconKey& key, size_t seed) {
        return qHashMulti(seed, key.file, key.size.width(), key.size.height());
    }
};

} // namespace

QPixmap SvgIconEngine::drawn(const QString& base, const QSize& size) const {
    // Only the width decides, in device pixels: a 16-unit icon is 20 wide at ratio 1.25 and takes
    // the small drawing, but 24 at ratio 1.5 and takes the large one.
    const QString file = base + (size.width() < 24 ? QStringLiteral("-16.svg") : QStringLiteral(".svg"));
    // Sixteen: the buttons' few pictures, normal, pressed and disabled, at the present size and the
    // sizes before.
    static LookCache<IconKey, QPixmap> pictures{16};
    return pictures.get({file, size}, [&] { return QPixmap::fromImage(pictureImage(file, size)); });
}

QPixmap SvgIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) {
    if (size.isEmpty()) return {};
    if (mode != QIcon::Disabled) return drawn(normal_, size);
    if (!disabled_.isEmpty()) return drawn(disabled_, size);
    QStyleOption option;
    option.palette = QApplication::palette();
    // Only the normal picture comes from the cache; the greyed one is made again at each call.
    return QApplication::style()->generatedIconPixmap(QIcon::Disabled, drawn(normal_, size), &option);
}

void SvgIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    const qreal ratio = painter->device()->devicePixelRatioF();
    QPixmap shown = pixmap(rect.size() * ratio, mode, state);
    // Without the ratio, a 32-unit icon drawn with 64 pixels at ratio 2 would cover 64 units.
    shown.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect.topLeft(), shown);
}

QSize SvgIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    return size;
}

QList<QSize> SvgIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    return {{16, 16}, {32, 32}, {64, 64}};
}

QIconEngine* SvgIconEngine::clone() const {
    // The caller owns the copy, which finds the same cached pictures because their key is the file
    // and size, not the engine.
    return new SvgIconEngine(normal_, disabled_);
}
