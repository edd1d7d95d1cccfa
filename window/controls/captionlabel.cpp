// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "window/controls/captionlabel.h"

#include "window/paint/outlinedtext.h"

#include <QEvent>
#include <QPainter>

CaptionLabel::CaptionLabel(QWidget* parent)
    : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
    fitToCaption();
}

void CaptionLabel::setCaption(const QString& caption) {
    // The same caption again (the score labels at every new exercise): nothing to lay out or draw.
    if (caption == text()) return;
    if (!nameFormat_.isEmpty()) setAccessibleName(nameFor(caption));
    setText(caption);
    resize(fittedSize());
    update(); // the label repaints only inside its margins, and the outline reaches into them
}

QSize CaptionLabel::fittedSize() {
    const QString caption = text();
    if (caption.isEmpty()) return {0, 0};
    return sizes_.get(caption, [this] { return sizeHint(); });
}

void CaptionLabel::fitToCaption() {
    // Room for the outline around the glyphs, inside the border.
    const int margin = (border_ ? 1 : 0) + outlinedtext::widthFor(font());
    setContentsMargins(margin, margin, margin, margin);
    sizes_.clear();
    looks_.clear();
    resize(fittedSize());
    update();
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

void CaptionLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        sizes_.clear();
        looks_.clear();
    }
}

QRect CaptionLabel::shownArea() const {
    const QWidget* parent = parentWidget();
    return parent ? rect() & parent->rect().translated(-pos()) : rect();
}

void CaptionLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QRect area = shownArea();
    // Laying out and outlining the caption costs many times what copying its picture does, and a
    // full repaint draws every label again unchanged.
    const QPixmap& look =
        looks_.get({text(), area, textColour().rgba(), ratio}, [&] { return drawLook(area, ratio); });
    if (!look.isNull()) painter.drawPixmap(area.topLeft(), look);
}

QPixmap CaptionLabel::drawLook(QRect area, qreal ratio) const {
    if (area.isEmpty()) return {};
    QPixmap look(area.size() * ratio);
    look.setDevicePixelRatio(ratio);
    look.fill(Qt::transparent);
    QPainter painter(&look);
    painter.translate(-area.topLeft());
    const QRectF contents = contentsRect();
    const QFontMetricsF metrics(font());
    const double left = alignment() & Qt::AlignHCenter
                            ? contents.left() + (contents.width() - metrics.horizontalAdvance(text())) / 2
                            : contents.left();
    const double baseline = contents.top() + (contents.height() - metrics.height()) / 2 + metrics.ascent();
    outlinedtext::drawText(painter, {left, baseline}, font(), text(), textColour(), area);
    if (border_) {
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    return look;
}
