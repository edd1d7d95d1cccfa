// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <QBasicTimer>
#include <QObject>

class QLineEdit;

// When a text box's cursor shows, for a box that draws its cursor itself: shown while the box has
// the keyboard, blinking at the desktop's rate, and shown again at once whenever it moves or the
// text changes, as the toolkit's own cursor does.
class CursorBlink : public QObject {
public:
    explicit CursorBlink(QLineEdit* box);

    bool shown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // Shown from now, and blinking from now on while the box has the keyboard.
    void restart();
    // The box again where its cursor stands.
    void repaint();

    QLineEdit* box_;
    QBasicTimer timer_;
    bool on_ = false;
};
