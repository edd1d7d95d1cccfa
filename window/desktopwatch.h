// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;

// Hears what the X server says about a top-level window and Qt passes over: that something outside
// the program destroyed it. Hears nothing on other platforms.
class DesktopWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit DesktopWatch(QWidget* window);
    ~DesktopWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void windowDestroyed();

private:
    QWidget* window_;
};

// Where no window manager runs and no window has the keyboard (the window manager died, say), gives
// it to this window, as a window manager would. Does nothing on other platforms.
void reclaimKeyboard(QWidget* window);
