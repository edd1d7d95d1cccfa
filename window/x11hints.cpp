// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "x11hints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#ifdef CONTAVEL_X11
#include <QAbstractNativeEventFilter>

#include <algorithm>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <span>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}

// Follows what the window manager allows and whether the window is minimized. The task bar entry
// goes only once the window manager has listed its allowed actions without minimize; a window
// manager that says nothing may minimize. Some task bars (tint2) never notice an entry that is
// allowed back later, so a window that may be minimized stays on the task bar all along.
class TaskbarEntry : public QObject, public QAbstractNativeEventFilter {
public:
    TaskbarEntry(QWidget* window, xcb_connection_t* connection)
        : QObject(window)
        , window_(window)
        , connection_(connection)
        , allowedActions_(atom(connection, "_NET_WM_ALLOWED_ACTIONS"))
        , minimize_(atom(connection, "_NET_WM_ACTION_MINIMIZE"))
        , state_(atom(connection, "_NET_WM_STATE"))
        , skipTaskbar_(atom(connection, "_NET_WM_STATE_SKIP_TASKBAR")) {
        setObjectName(QStringLiteral("taskbarEntry"));
        window->installEventFilter(this);
        qGuiApp->installNativeEventFilter(this);
        update();
    }
    ~TaskbarEntry() override {
        if (qGuiApp) qGuiApp->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->atom == allowedActions_ && change->window == id()) update();
        return false;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange) update();
        return false;
    }

private:
    xcb_window_t id() const { return static_cast<xcb_window_t>(window_->winId()); }

    bool mayBeMinimized() const {
        const auto cookie = xcb_get_property(connection_, 0, id(), allowedActions_, XCB_ATOM_ATOM, 0, 256);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
        bool result = true;
        if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const std::span actions(static_cast<const xcb_atom_t*>(xcb_get_property_value(reply)),
                                    static_cast<std::size_t>(xcb_get_property_value_length(reply) / 4));
            result = std::find(actions.begin(), actions.end(), minimize_) != actions.end();
        }
        std::free(reply);
        return result;
    }

    void update() {
        const bool skip = !window_->isMinimized() && !mayBeMinimized();
        if (skip == skipping_) return;
        skipping_ = skip;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id();
        message.type = state_;
        message.data.data32[0] = skip ? 1 : 0; // add or remove
        message.data.data32[1] = skipTaskbar_;
        message.data.data32[3] = 1; // from a normal application
        xcb_send_event(connection_, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }

    QWidget* window_;
    xcb_connection_t* connection_;
    xcb_atom_t allowedActions_;
    xcb_atom_t minimize_;
    xcb_atom_t state_;
    xcb_atom_t skipTaskbar_;
    bool skipping_ = false;
};

} // namespace

void keepOffTaskbarWhileSafe(QWidget* window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Offscreen offers the interface with no X server behind it.
    if (!x11 || !x11->connection() || !window->isWindow()) return;
    if (window->findChild<QObject*>(QStringLiteral("taskbarEntry"), Qt::FindDirectChildrenOnly)) return;
    new TaskbarEntry(window, x11->connection());
}

#else

void keepOffTaskbarWhileSafe(QWidget*) {}

#endif
