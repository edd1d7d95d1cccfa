// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "desktop/desktopwindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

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
    const WId id = window_->winId(); // the native window and its hints exist from here on
    x11::allowMaximize(id, true);
    // Where a utility window would float at its normal size (sway), it is mapped as a normal one,
    // which is tiled: filling the screen, and maximized in the window manager's own words.
    if (x11::floatsUtilityWindows(id)) x11::setWindowType(id, {});
    // Asked before the map: a window manager holds the server while it frames a new window, and a
    // question asked then would wait for it.
    const bool managed = x11::windowManagerRuns(id);
    window_->showMaximized();
    shown_ = true;
    firstExpose_ = true;
    window_->activateWindow(); // without a window manager nobody else gives the window the keyboard
    // Nor does anybody act on the maximize request, although the window says it is maximized.
    if (!managed) fillScreen();
    // The window manager starts on it now, while the program goes on; the task bar entry is settled
    // once it is framed.
    x11::flush();
}

void DesktopWindow::fillScreen() {
    const QScreen* screen = window_->screen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    if (window_->geometry() != available) window_->setGeometry(available);
}

// The task bar entry goes only once the window manager has listed its allowed actions without
// minimize; one that says nothing may minimize. Some task bars (tint2) never notice an entry that
// is allowed back later, so a window that may be minimized stays on the task bar all along. A child
// who minimizes the window must find it there.
void DesktopWindow::updateTaskbarEntry() {
    if (!shown_) return;
    const bool off = !hidden_ && !window_->isMinimized() && !x11::mayBeMinimized(window_->winId());
    if (off == offTaskbar_) return;
    offTaskbar_ = off;
    x11::setSkipTaskbar(window_->winId(), off);
}

// On screen at last: the window manager has maximized it, and the child may be typing already.
void DesktopWindow::onExposed() {
    if (firstExpose_) {
        firstExpose_ = false;
        updateTaskbarEntry();
        x11::allowMaximize(window_->winId(), false);
        x11::takeKeyboard(window_->winId());
        // A window manager that has refused the maximize request by now says so, and leaves the window
        // at its normal size.
        if (!x11::saysMaximized(window_->winId())) fillScreen();
    }
    if (!hidden_) return;
    hidden_ = false;
    updateTaskbarEntry();
    x11::setWindowType(window_->winId(), type_);
    x11::setTransientFor(window_->winId(), owner_);
}

// Out of sight by the window manager's doing: a normal window, on the task bar and in Alt+Tab,
// until it is back.
void DesktopWindow::onHidden() {
    if (hidden_ || !shown_ || !window_->isVisible()) return;
    hidden_ = true;
    type_ = x11::windowType(window_->winId());
    owner_ = x11::transientFor(window_->winId());
    x11::setWindowType(window_->winId(), {});
    x11::setTransientFor(window_->winId(), 0);
    updateTaskbarEntry();
}

void DesktopWindow::activateIfShown() {
    if (window_->isVisible()) window_->activateWindow();
}

bool DesktopWindow::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowStateChange:
        if (window_->isMinimized()) onHidden();
        updateTaskbarEntry();
        break;
    case QEvent::WindowDeactivate:
        // Losing the keyboard to nobody (the window manager died) would leave the child's keys unheard.
        if (window_->isVisible()) x11::reclaimKeyboard(window_->internalWinId());
        break;
    case QEvent::WindowUnblocked:
        // A closed message box leaves its window inactive unless a window manager activates it;
        // a window that the box's answer closed stays closed.
        QMetaObject::invokeMethod(this, &DesktopWindow::activateIfShown, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return false;
}

bool DesktopWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    switch (x11::newsOf(window_->internalWinId(), eventType, message)) {
    case x11::News::Destroyed:
        emit destroyedOutside();
        break;
    case x11::News::AllowedActionsChanged:
        updateTaskbarEntry();
        break;
    case x11::News::Exposed:
        onExposed();
        break;
    case x11::News::Unmapped:
        onHidden();
        break;
    case x11::News::Nothing:
        break;
    }
    return false;
}
