// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "picturebutton.h"

#include <QKeyEvent>

PictureButton::PictureButton(const QIcon& normal, const QIcon& pressed, QWidget* parent)
    : QToolButton(parent)
    , normal_(normal)
    , pressed_(pressed.isNull() ? normal : pressed) {
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    setIcon(normal_);
    setFocusPolicy(Qt::TabFocus);
    setAutoFillBackground(true);
    connect(this, &QAbstractButton::pressed, this, [this] { setIcon(pressed_); });
    connect(this, &QAbstractButton::released, this, [this] { setIcon(normal_); });
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !event->isAutoRepeat() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QToolButton::keyPressEvent(event);
}
