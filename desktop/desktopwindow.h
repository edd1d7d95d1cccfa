// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include "desktop/x11.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;

// How a top-level window lives on the desktop beyond what Qt does for it: shown maximized and
// filling the screen where no window manager would, off the task bar while that is safe and on it
// and in Alt+Tab while it is hidden, given the keyboard from the moment it shows and where nobody
// else would, and watched for being destroyed from outside the program.
class DesktopWindow : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Looks after the window, as its child, from now on.
    explicit DesktopWindow(QWidget* window);
    ~DesktopWindow() override;

    void showMaximized();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // Something outside the program (a session manager, a crashed panel) destroyed the window.
    void destroyedOutside();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillScreen();
    void updateTaskbarEntry();
    void activateIfShown();
    void onExposed();
    void onHidden();

    QWidget* window_;
    bool shown_ = false;
    bool offTaskbar_ = false;
    bool firstExpose_ = false; // shown, and not yet on screen
    bool hidden_ = false;      // put out of sight by the window manager (minimized, another workspace)
    // As Qt set them, while the window passes for a normal one.
    x11::WindowType type_;
    WId owner_ = 0;
};
