// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "window/controls/picturebutton.h"

#include "window/paint/focusframe.h"

#include <QKeyEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyle>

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

PictureButton::State PictureButton::stateOf(const QStyleOptionToolButton& option, qreal ratio) const {
    return {option.state,
            option.activeSubControls,
            option.features,
            option.icon.cacheKey(),
            option.iconSize,
            option.text,
            option.font,
            option.palette.cacheKey(),
            option.palette.currentColorGroup(),
            option.direction,
            option.rect.size(),
            ratio,
            style()};
}

void PictureButton::paintEvent(QPaintEvent*) {
    // The style lays out and draws the caption, and looks the pictures up, at every paint; the
    // button shows only a few looks, and its focus moves at every step of an exercise.
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The focus a key has moved is drawn with a gradient whose rows come out a shade apart away
    // from the button's own place in the window: that look, and those under the mouse, which are
    // rare, are drawn where they show.
    const bool keyFocus =
        (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
    if (keyFocus || (option.state & (QStyle::State_MouseOver | QStyle::State_Sunken))) {
        QPainter painter(this);
        draw(painter, option);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QPixmap& look = looks_.get(stateOf(option, ratio), [&] { return drawLook(option, ratio); });
    QPainter painter(this);
    painter.drawPixmap(0, 0, look);
}

QPixmap PictureButton::drawLook(const QStyleOptionToolButton& option, qreal ratio) const {
    // On its own ground, as the button fills it before each paint.
    QPixmap look(size() * ratio);
    look.setDevicePixelRatio(ratio);
    look.fill(palette().color(backgroundRole()));
    QPainter painter(&look);
    draw(painter, option);
    return look;
}

void PictureButton::draw(QPainter& painter, const QStyleOptionToolButton& option) const {
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    QStyleOptionToolButton uncaptioned = option; // the picture stays where the style puts it
    uncaptioned.text.clear();
    style()->drawComplexControl(QStyle::CC_ToolButton, &uncaptioned, &painter, this);
    drawCaption(painter, option);
    if (option.state & QStyle::State_HasFocus) drawFocusFrame(painter);
}

namespace {

// The focus frame lies this far inside the button's edges, and reaches this far in.
constexpr int frameInset = 1;
constexpr int frameReach = frameInset + focusframe::width;

} // namespace

void PictureButton::drawCaption(QPainter& painter, const QStyleOptionToolButton& option) const {
    // The style centres the caption in the room below the picture down to the button's edge. In a
    // drawing scaled down to fit a small screen that room shrinks and the focus frame does not, and
    // the frame covered the access key's underline: the caption stands a pixel above the frame.
    int flags = Qt::AlignHCenter | Qt::AlignBottom | Qt::TextShowMnemonic;
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)) flags |= Qt::TextHideMnemonic;
    QRect room = option.rect.adjusted(0, 0, 0, -(frameReach + 1));
    if (option.state & (QStyle::State_Sunken | QStyle::State_On))
        room.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    painter.setFont(option.font);
    style()->drawItemText(&painter, room, flags, option.palette, option.state & QStyle::State_Enabled,
                          option.text, QPalette::ButtonText);
}

void PictureButton::drawFocusFrame(QPainter& painter) const {
    // The style marks the focus only after a Tab, but the drill moves the focus here itself after
    // every answer: the mark shows whenever the button has the focus.
    focusframe::draw(painter, rect().adjusted(frameInset, frameInset, -frameInset, -frameInset),
                     palette().color(QPalette::Button));
}
