// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;

// How a top-level window lives on the desktop beyond what Qt does for it: shown maximized and
// filling the screen where no window manager would, off the task bar while that is safe, given the
// keyboard where nobody else would, and watched for being destroyed from outside the program.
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

    QWidget* window_;
    bool shown_ = false;
    bool offTaskbar_ = false;
};
