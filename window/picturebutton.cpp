// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "picturebutton.h"

#include "halo.h"

#include <QKeyEvent>
#include <QPainter>
#include <QShortcutEvent>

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

bool PictureButton::event(QEvent* event) {
    // A button's access key normally clicks it with a short animation; the keys typed during it
    // would land in the exercise that is about to go.
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        if (isEnabled()) click();
        return true;
    }
    return QToolButton::event(event);
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !event->isAutoRepeat() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void PictureButton::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    // The style marks the focus only after a Tab, but the drill moves the focus here itself after
    // every answer: the mark shows whenever the button has the focus.
    if (!hasFocus()) return;
    QPainter painter(this);
    halo::drawFocusFrame(painter, rect().adjusted(1, 1, -1, -1), palette().color(QPalette::Button));
}
