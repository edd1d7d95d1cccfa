// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "window/layout/units.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

#include <cmath>

QColor toQColor(drill::Colore colour) {
    return QColor(colour.r, colour.g, colour.b);
}

QRect toPixels(layout::Twips place, double scale) {
    // Edges are scaled, not sizes, so that controls that meet in the layout still meet.
    const auto edge = [scale](int twips) {
        return static_cast<int>(std::lround(twips * scale / layout::twipsPerPixel));
    };
    const int left = edge(place.left);
    const int top = edge(place.top);
    return QRect(left, top, edge(place.left + place.width) - left, edge(place.top + place.height) - top);
}

QFont toQFont(const layout::Font& font, double scale) {
    // Metric-compatible faces stand in where the named ones are not installed. Only an installed
    // face is named: a missing one costs the font database a search through all its fallbacks.
    static const QHash<QString, QString> standIns{
        {"MS Sans Serif", "Liberation Sans"},
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
    };
    // The families are asked for once: each list is built afresh from the font database.
    static const QStringList installed = QFontDatabase::families();
    const QString family = QString::fromUtf8(font.family);
    QFont result;
    result.setFamily(installed.contains(family) ? family : standIns.value(family, family));
    result.setPointSizeF(font.points * scale);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    return result;
}
