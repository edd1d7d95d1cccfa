// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "captionlabel.h"

#include <QPainter>

// Shows a caption in a label that keeps itself just as large as its text, with an optional thin
// border and an accessible name that follows the caption.
CaptionLabel::CaptionLabel(QWidget* parent)
    : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void CaptionLabel::setCaption(const QString& caption) {
    if (!nameFormat_.isEmpty()) setAccessibleName(nameFor(caption));
    setText(caption);
    fitToCaption();
}

void CaptionLabel::fitToCaption() {
    // An empty caption shrinks the label to nothing, so not even its border shows.
    resize(text().isEmpty() ? QSize(0, 0) : sizeHint());
}

void CaptionLabel::setNameFormat(const QString& format) {
    nameFormat_ = format;
    setAccessibleName(nameFor(text()));
}

QString CaptionLabel::nameFor(const QString& caption) const {
    // Works on a copy, so the format can serve again: "Sum %1" with caption 12 gives "Sum 12".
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
    setContentsMargins(border ? QMargins(1, 1, 1, 1) : QMargins());
    fitToCaption();
}

void CaptionLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!border_) return;
    QPainter painter(this);
    painter.setPen(Qt::black);
    // The pen adds a pixel at the right and bottom: a 20 by 10 label needs a 19 by 9 rectangle.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
