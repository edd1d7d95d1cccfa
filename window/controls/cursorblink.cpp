// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "window/controls/cursorblink.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QTimerEvent>

// Keeps an on/off phase for the cursor of a text box. Focus changes, cursor moves, edits and a new
// desktop flash time all lead to restart, which turns the phase on and sets or stops the timer.
// Each tick flips the phase and repaints the cursor's rectangle.
CursorBlink::CursorBlink(QLineEdit* box)
    : QObject(box)
    , box_(box) {
    box->installEventFilter(this);
    connect(box, &QLineEdit::cursorPositionChanged, this, &CursorBlink::restart);
    connect(box, &QLineEdit::textChanged, this, &CursorBlink::restart);
    connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this, &CursorBlink::restart);
}

bool CursorBlink::shown() const {
    return on_ && box_->hasFocus() && !box_->isReadOnly() && box_->inputMask().isEmpty();
}

bool CursorBlink::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) restart();
    return QObject::eventFilter(watched, event);
}

void CursorBlink::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_.timerId()) return QObject::timerEvent(event);
    on_ = !on_;
    repaint();
}

void CursorBlink::restart() {
    on_ = true;
    // A flash time under two milliseconds means a cursor that never blinks.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time spans on and off together, so 1000 ms flips every 500; a value of 1 would
    // halve to a zero interval, firing continually.
    if (box_->hasFocus() && flash >= 2)
        timer_.start(flash / 2, this);
    else
        timer_.stop();
    repaint();
}

void CursorBlink::repaint() {
    box_->update(box_->inputMethodQuery(Qt::ImCursorRectangle).toRect());
}
