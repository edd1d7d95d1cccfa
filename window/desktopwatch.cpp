// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "desktopwatch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

// Tells when the window's native X11 window is destroyed, and separately can hand the keyboard
// back to a window. The watch sees the native events of the whole application from its
// construction to its destruction, and emits windowDestroyed for the one window it was given.
// reclaimKeyboard acts only when no window holds the keyboard and no window manager runs. Built
// without CONTAVEL_X11, both do nothing.
DesktopWatch::DesktopWatch(QWidget* window)
    : QObject(window)
    , window_(window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

DesktopWatch::~DesktopWatch() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

#ifdef CONTAVEL_X11
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// xcb allocates replies with malloc and leaves the caller to free them.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t* connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr; // offscreen offers the interface with no server behind
}

bool windowManagerRuns(xcb_connection_t* c) {
    // A window manager owns the selection WM_S<screen>, and loses it when it ends.
    const char name[] = "WM_S0";
    Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr), &std::free);
    // Without an answer a window manager is assumed, so that reclaimKeyboard leaves the focus
    // alone.
    if (!atom) return true;
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr), &std::free);
    return !owner || owner->owner != XCB_NONE;
}

} // namespace

bool DesktopWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by another client, so it is masked off before
    // comparing.
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    // Unlike winId(), this does not create a native window where there is none; it gives 0.
    const WId id = window_->internalWinId();
    if (id && destroyed->window == id) emit windowDestroyed();
    // False even on a match, so that Qt still handles the event itself.
    return false;
}

void reclaimKeyboard(QWidget* window) {
    xcb_connection_t* c = connection();
    const auto id = static_cast<xcb_window_t>(window->internalWinId());
    if (!c || !id || !window->isVisible()) return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr),
                                             &std::free);
    if (!focus) return;
    const xcb_window_t owner = focus->focus;
    // Any other owner is a window that has the keyboard, and keeps it.
    if (owner != XCB_NONE && owner != XCB_INPUT_FOCUS_POINTER_ROOT && owner != root) return;
    if (windowManagerRuns(c)) return; // where the keyboard goes is then its business
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr), &std::free);
    // The X server answers with an error when the focus is given to a window that is not viewable.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return;
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    // No reply is awaited, so the request could otherwise wait in the output buffer.
    xcb_flush(c);
}

#else

bool DesktopWatch::nativeEventFilter(const QByteArray&, void*, qintptr*) {
    return false;
}

void reclaimKeyboard(QWidget*) {}

#endif
