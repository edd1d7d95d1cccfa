// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// The window on Windows: a tool window, which Windows keeps off the task bar, fixed in place over
// the work area, and a normal one while it is minimized, so that a child finds it on the task bar.
#include "desktop/desktopwindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <windows.h>

namespace {

HWND handleOf(const QWidget* window) {
    return reinterpret_cast<HWND>(window->internalWinId());
}

// The system menu offers neither moving nor sizing a window that stays where it is put.
void fixInPlace(HWND window) {
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu) return;
    RemoveMenu(menu, SC_MOVE, MF_BYCOMMAND);
    RemoveMenu(menu, SC_SIZE, MF_BYCOMMAND);
}

void setOnTaskbar(HWND window, bool on) {
    LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    style =
        on ? (style & ~WS_EX_TOOLWINDOW) | WS_EX_APPWINDOW : (style & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW;
    SetWindowLongPtrW(window, GWL_EXSTYLE, style);
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool movesOrSizes(const MSG& message) {
    switch (message.message) {
    case WM_SYSCOMMAND: {
        const WPARAM command = message.wParam & 0xFFF0;
        return command == SC_MOVE || command == SC_SIZE;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        return message.wParam == HTCAPTION;
    default:
        return false;
    }
}

} // namespace

DesktopWindow::DesktopWindow(QWidget* window)
    : QObject(window)
    , window_(window) {
    window->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

DesktopWindow::~DesktopWindow() {
    if (auto* application = QCoreApplication::instance()) application->removeNativeEventFilter(this);
}

void DesktopWindow::showMaximized() {
    window_->winId(); // the native window exists from here on
    fixInPlace(handleOf(window_));
    window_->showMaximized();
    shown_ = true;
    activateIfShown();
    // Some hosts (Wine) leave a tool window at its normal size although it says it is maximized;
    // they may settle it only once the event loop runs.
    fillScreen();
    QMetaObject::invokeMethod(this, &DesktopWindow::fillScreen, Qt::QueuedConnection);
}

// The frame over the whole work area. A maximized frame reaches past it by its border.
void DesktopWindow::fillScreen() {
    const QScreen* screen = window_->screen();
    if (!screen || !window_->isVisible() || window_->isMinimized()) return;
    const QRect available = screen->availableGeometry();
    const QRect frame = window_->frameGeometry();
    if (frame.width() >= available.width() && frame.height() >= available.height()) return;
    const QRect client = window_->geometry();
    const QMargins border(client.left() - frame.left(), client.top() - frame.top(),
                          frame.right() - client.right(), frame.bottom() - client.bottom());
    window_->setGeometry(available.marginsRemoved(border));
}

// Off the task bar while shown, as a tool window; on it while minimized.
void DesktopWindow::updateTaskbarEntry() {
    if (!shown_) return;
    const bool off = !window_->isMinimized();
    if (off == offTaskbar_) return;
    offTaskbar_ = off;
    setOnTaskbar(handleOf(window_), !off);
}

// The keyboard for the answer box: a closed message box, or Wine, may leave the window shown but not
// in the foreground.
void DesktopWindow::activateIfShown() {
    if (!window_->isVisible() || window_->isMinimized()) return;
    window_->activateWindow();
    SetForegroundWindow(handleOf(window_));
}

bool DesktopWindow::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowStateChange:
        updateTaskbarEntry();
        if (!window_->isMinimized())
            QMetaObject::invokeMethod(this, &DesktopWindow::fillScreen, Qt::QueuedConnection);
        break;
    case QEvent::WindowUnblocked:
        // A window that the box's answer closed stays closed.
        QMetaObject::invokeMethod(this, &DesktopWindow::activateIfShown, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return false;
}

bool DesktopWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) {
    if (eventType != "windows_generic_MSG") return false;
    const MSG& msg = *static_cast<const MSG*>(message);
    if (msg.hwnd != handleOf(window_)) return false;
    if (movesOrSizes(msg)) {
        *result = 0;
        return true;
    }
    return false;
}
