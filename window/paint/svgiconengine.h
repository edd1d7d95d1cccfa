// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <QIconEngine>
#include <QString>

// An icon drawn from SVG pictures at exactly the size asked for, in device pixels, so that it stays
// sharp at any scale: the small drawing below 24 pixels, the large one from there up. Qt's SVG icon
// engine would keep only one drawing per mode, and pixmaps rendered ahead would be scaled as bitmaps.
class SvgIconEngine : public QIconEngine {
public:
    // Resource base names: "-16.svg" and ".svg" are added. Without a disabled drawing the style
    // greys the normal one.
    explicit SvgIconEngine(QString normal, QString disabled = {});

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;

private:
    QPixmap drawn(const QString& base, const QSize& size) const;

    QString normal_;
    QString disabled_;
};
