// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "captionlabel.h"

#include "halo.h"

#include <QPainter>

CaptionLabel::CaptionLabel(QWidget* parent)
    : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void CaptionLabel::setCaption(const QString& caption) {
    if (!nameFormat_.isEmpty()) setAccessibleName(nameFor(caption));
    setText(caption);
    fitToCaption();
    update(); // the label repaints only inside its margins, and the outline reaches into them
}

void CaptionLabel::fitToCaption() {
    // Room for the outline around the glyphs, inside the border.
    const int margin = (border_ ? 1 : 0) + halo::widthFor(font());
    setContentsMargins(margin, margin, margin, margin);
    resize(text().isEmpty() ? QSize(0, 0) : sizeHint());
}

void CaptionLabel::setNameFormat(const QString& format) {
    nameFormat_ = format;
    setAccessibleName(nameFor(text()));
}

QString CaptionLabel::nameFor(const QString& caption) const {
    return QString(nameFormat_).replace(QStringLiteral("%1"), caption);
}

void CaptionLabel::setTextColour(QColor colour) {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colour);
    setPalette(colours);
}

QColor CaptionLabel::textColour() const {
    return palette().color(QPalette::WindowText);
}

void CaptionLabel::setBorder(bool border) {
    border_ = border;
    fitToCaption();
}

void CaptionLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF area = contentsRect();
    const QFontMetricsF metrics(font());
    const double left = alignment() & Qt::AlignHCenter
                            ? area.left() + (area.width() - metrics.horizontalAdvance(text())) / 2
                            : area.left();
    const double baseline = area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent();
    halo::drawText(painter, {left, baseline}, font(), text(), textColour());
    if (!border_) return;
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
