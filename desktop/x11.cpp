// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "desktop/x11.h"

#include <QByteArray>

#ifdef CONTAVEL_X11
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

namespace x11 {
namespace {

// xcb allocates every reply with malloc and hands it to the caller.
struct FreeReply {
    // Lets Reply below own an xcb reply: unique_ptr calls this only for a non-null pointer, so a
    // failed request needs no special care.
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// Null when there is no application object yet or Qt runs on another platform than X11. The public
// functions test for null before they send a request, and then give a fixed answer or do nothing.
xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr; // offscreen offers the interface with no server behind
}

// Each enumerator is the index of its string in the names array of atom(), and atomCount, kept
// last, sizes the arrays. A new entry needs its string at the same position: the static_assert
// catches a missing name, but not two in the wrong order.
enum Atom {
    AllowedActions,
    ActionMinimize,
    State,
    StateSkipTaskbar,
    SupportingWmCheck,
    StateMaximizedVert,
    StateMaximizedHorz,
    MotifHints,
    WindowTypeAtom,
    WindowTypeNormal,
    WmName,
    Utf8String,
    atomCount
};

// Interned once for the process's one connection: every request goes out before the first reply
// is read, so all of them cost one round trip.
xcb_atom_t atom(xcb_connection_t* c, Atom which) {
    // The lambda runs on the first call only, with that call's connection; later calls just index
    // the array.
    static const std::array<xcb_atom_t, atomCount> atoms = [c] {
        constexpr auto names = std::to_array<const char*>(
            {"_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_STATE",
             "_NET_WM_STATE_SKIP_TASKBAR", "_NET_SUPPORTING_WM_CHECK", "_NET_WM_STATE_MAXIMIZED_VERT",
             "_NET_WM_STATE_MAXIMIZED_HORZ", "_MOTIF_WM_HINTS", "_NET_WM_WINDOW_TYPE",
             "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_NAME", "UTF8_STRING"});
        static_assert(names.size() == atomCount, "one name for each atom");
        std::array<xcb_intern_atom_cookie_t, atomCount> cookies{};
        // The 0 for only_if_exists makes the server create a name that nobody has used yet, so the
        // atom is valid even before a window manager starts.
        for (std::size_t i = 0; i < atomCount; ++i)
            cookies[i] = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
        std::array<xcb_atom_t, atomCount> interned{};
        for (std::size_t i = 0; i < atomCount; ++i) {
            const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
            // A failed reply leaves XCB_ATOM_NONE in the table for the rest of the process, since
            // the array is never filled again.
            interned[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        }
        return interned;
    }();
    return atoms[which];
}

// The screen a window is on: its root, and the selection that its window manager owns (WM_S and the
// screen's number). The program's windows are on the screen that Qt opened, which need not be the
// first one (DISPLAY=:0.1). A window never changes screen: the last one asked is remembered.
struct Screen {
    xcb_window_t root = XCB_NONE;
    xcb_atom_t manager = XCB_ATOM_NONE;
};

// A window that is not the remembered one costs two round trips, one for the tree and one for the
// selection's atom. Only a complete answer is remembered; after a failure the next call asks
// again.
Screen screenOf(xcb_connection_t* c, xcb_window_t window) {
    static xcb_window_t known = XCB_NONE;
    static Screen screen;
    if (window == known) return screen;
    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    if (!tree) return {};
    int number = 0;
    // A screen's number is its place in the setup's list of roots: if the second root matches, the
    // loop stops with number at 1 and the selection is WM_S1.
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem && it.data->root != tree->root;
         xcb_screen_next(&it))
        ++number;
    const QByteArray name = "WM_S" + QByteArray::number(number);
    const Reply<xcb_intern_atom_reply_t> selection(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.constData()), nullptr));
    // The root is still good for callers that need nothing else, such as setSkipTaskbar();
    // windowManagerRuns() reads the missing atom as "cannot tell".
    if (!selection) return {tree->root, XCB_ATOM_NONE};
    known = window;
    screen = {tree->root, selection->atom};
    return screen;
}

// A 32-bit property's values, empty when it is missing or of another type.
std::vector<std::uint32_t> property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name,
                                    xcb_atom_t type) {
    // The length counts 32-bit units, so at most 256 values come back and a longer property is cut
    // there. The first 0 keeps the property on the window after the read.
    const auto cookie = xcb_get_property(c, 0, window, name, type, 0, 256);
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
    // A missing property comes back as a reply with format 0, not as an error, so a non-null reply
    // alone proves nothing.
    if (!reply || reply->format != 32 || reply->type != type) return {};
    // The length is in bytes: 12 bytes make 3 values.
    const std::span values(static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())),
                           static_cast<std::size_t>(xcb_get_property_value_length(reply.get()) / 4));
    // Copied out because the values lie inside the reply, which is freed on return.
    return {values.begin(), values.end()};
}

// Replaces the whole property, so a caller that changes one value must pass the others along. No
// reply is awaited: an error, such as a window already destroyed, is not reported to the caller.
void setProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                 const std::vector<std::uint32_t>& values) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, name, type, 32,
                        static_cast<std::uint32_t>(values.size()), values.data());
    xcb_flush(c);
}

// A text property's bytes, empty when it is missing or of another type.
QByteArray text(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
    // Here too the length is in 32-bit units, so up to 1024 bytes of text are read.
    const auto cookie = xcb_get_property(c, 0, window, name, type, 0, 256);
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
    if (!reply || reply->format != 8 || reply->type != type) return {};
    return {static_cast<const char*>(xcb_get_property_value(reply.get())),
            xcb_get_property_value_length(reply.get())};
}

// Viewable means that the window and all its ancestors are mapped. The server refuses the input
// focus to any other window, so both keyboard functions ask this first. A failed request counts as
// not viewable.
bool viewable(xcb_connection_t* c, xcb_window_t window) {
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Says false only when the server has answered that nobody owns the selection. Each failure on the
// way says true, so that reclaimKeyboard() does not step in on a doubt.
bool windowManagerRuns(xcb_connection_t* c, xcb_window_t window) {
    const xcb_atom_t selection = screenOf(c, window).manager;
    if (selection == XCB_ATOM_NONE) return true;
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return !owner || owner->owner != XCB_NONE;
}

} // namespace

bool windowManagerRuns(WId window) {
    xcb_connection_t* c = connection();
    return !c || !window || windowManagerRuns(c, static_cast<xcb_window_t>(window));
}

void flush() {
    if (xcb_connection_t* c = connection()) xcb_flush(c);
}

bool mayBeMinimized(WId window) {
    xcb_connection_t* c = connection();
    if (!c) return true;
    // Read here and not through property(), which returns empty both for a missing list and for a
    // list with no entries. The two differ: a missing one allows minimizing, an empty one does
    // not.
    const auto cookie = xcb_get_property(c, 0, static_cast<xcb_window_t>(window), atom(c, AllowedActions),
                                         XCB_ATOM_ATOM, 0, 256);
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM) return true;
    const std::span actions(static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get())),
                            static_cast<std::size_t>(xcb_get_property_value_length(reply.get()) / 4));
    return std::ranges::find(actions, atom(c, ActionMinimize)) != actions.end();
}

// The state of a mapped window is the window manager's to change, so this sends a request to the
// root and leaves the property alone.
void setSkipTaskbar(WId window, bool skip) {
    xcb_connection_t* c = connection();
    if (!c || !window) return;
    const xcb_window_t root = screenOf(c, static_cast<xcb_window_t>(window)).root;
    if (root == XCB_NONE) return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    // The window the request is about; the event itself is sent to the root.
    message.window = static_cast<xcb_window_t>(window);
    message.type = atom(c, State);
    message.data.data32[0] = skip ? 1 : 0; // add or remove
    message.data.data32[1] = atom(c, StateSkipTaskbar);
    // data32[2] stays 0 from the initializer: there is no second state to change.
    message.data.data32[3] = 1; // from a normal application
    // With these two masks the event reaches the client that redirects the root's children, which
    // is the window manager.
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

void allowMaximize(WId window, bool allow) {
    xcb_connection_t* c = connection();
    if (!c || !window) return;
    const auto id = static_cast<xcb_window_t>(window);
    // Flags, functions, decorations, input mode, status; the decorations keep their buttons as they are.
    std::vector<std::uint32_t> hints = property(c, id, atom(c, MotifHints), atom(c, MotifHints));
    constexpr std::uint32_t functionsGiven = 1, allFunctions = 1, maximizeFunction = 0x10;
    // With the all-functions bit set, the other bits name what is taken away, so setting or
    // clearing 0x10 would do the reverse. Hints that are missing, too short or silent about
    // functions are left alone too.
    if (hints.size() < 3 || !(hints[0] & functionsGiven) || (hints[1] & allFunctions)) return;
    // For example 0x2e becomes 0x3e when maximize is allowed, and 0x3e goes back to 0x2e when it
    // is not.
    const std::uint32_t functions = allow ? hints[1] | maximizeFunction : hints[1] & ~maximizeFunction;
    // Writing the same value again would still send a property change to those who watch the
    // window.
    if (functions == hints[1]) return;
    hints[1] = functions;
    setProperty(c, id, atom(c, MotifHints), atom(c, MotifHints), hints);
}

bool saysMaximized(WId window) {
    xcb_connection_t* c = connection();
    if (!c || !window) return true;
    const auto state = property(c, static_cast<xcb_window_t>(window), atom(c, State), XCB_ATOM_ATOM);
    const auto has = [&state](xcb_atom_t a) { return std::ranges::find(state, a) != state.end(); };
    // Both atoms are needed: a window maximized only in height does not count, nor does one with
    // no state property.
    return has(atom(c, StateMaximizedVert)) && has(atom(c, StateMaximizedHorz));
}

bool floatsUtilityWindows(WId window) {
    xcb_connection_t* c = connection();
    if (!c || !window) return false;
    const xcb_window_t root = screenOf(c, static_cast<xcb_window_t>(window)).root;
    if (root == XCB_NONE) return false;
    // The root names a small window that belongs to the window manager, and that window carries
    // the manager's name. If it is gone, text() returns empty and the answer is false.
    const auto check = property(c, root, atom(c, SupportingWmCheck), XCB_ATOM_WINDOW);
    return !check.empty() && text(c, check.front(), atom(c, WmName), atom(c, Utf8String)) == "wlroots wm";
}

// Empty also when the window has no type property. Passing that result back to setWindowType()
// therefore writes the normal type instead of removing the property.
WindowType windowType(WId window) {
    xcb_connection_t* c = connection();
    if (!c || !window) return {};
    return property(c, static_cast<xcb_window_t>(window), atom(c, WindowTypeAtom), XCB_ATOM_ATOM);
}

void setWindowType(WId window, const WindowType& type) {
    xcb_connection_t* c = connection();
    if (!c || !window) return;
    setProperty(c, static_cast<xcb_window_t>(window), atom(c, WindowTypeAtom), XCB_ATOM_ATOM,
                type.empty() ? WindowType{atom(c, WindowTypeNormal)} : type);
}

WId transientFor(WId window) {
    xcb_connection_t* c = connection();
    if (!c || !window) return 0;
    const auto owner =
        property(c, static_cast<xcb_window_t>(window), XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
    return owner.empty() ? 0 : owner.front();
}

void setTransientFor(WId window, WId owner) {
    xcb_connection_t* c = connection();
    if (!c || !window) return;
    const auto id = static_cast<xcb_window_t>(window);
    // No owner is expressed by removing the property, not by writing a zero into it; deleting one
    // that is not there does no harm.
    if (owner) {
        setProperty(c, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, {static_cast<std::uint32_t>(owner)});
        return;
    }
    xcb_delete_property(c, id, XCB_ATOM_WM_TRANSIENT_FOR);
    xcb_flush(c);
}

void takeKeyboard(WId window) {
    xcb_connection_t* c = connection();
    const auto id = static_cast<xcb_window_t>(window);
    if (!c || !id || !viewable(c, id)) return;
    const Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (!focus || focus->focus == id || focus->focus == XCB_NONE ||
        focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT)
        return;
    // Windows made by one client share the bits above the server's resource mask.
    const std::uint32_t mask = xcb_get_setup(c)->resource_id_mask;
    // With a mask of 0x1fffff, windows 0x3400007 and 0x3400012 both give 0x3400000 and so belong
    // to one client.
    const auto clientOf = [mask](xcb_window_t w) { return w & ~mask; };
    const auto check = property(c, screenOf(c, id).root, atom(c, SupportingWmCheck), XCB_ATOM_WINDOW);
    // The check window was made by the window manager, so its client bits tell whether the focused
    // window is the manager's as well.
    const bool windowManagers = !check.empty() && clientOf(focus->focus) == clientOf(check.front());
    if (!windowManagers && clientOf(focus->focus) != clientOf(id)) return;
    // PARENT lets the focus fall back to the nearest viewable ancestor if this window stops being
    // viewable.
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    xcb_flush(c);
}

void reclaimKeyboard(WId window) {
    xcb_connection_t* c = connection();
    const auto id = static_cast<xcb_window_t>(window);
    if (!c || !id) return;
    const Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (!focus) return;
    const xcb_window_t owner = focus->focus;
    // Focus on the root counts as nobody having the keyboard, like none and pointer root; any
    // other window keeps it.
    if (owner != XCB_NONE && owner != XCB_INPUT_FOCUS_POINTER_ROOT && owner != screenOf(c, id).root) return;
    if (windowManagerRuns(c, id)) return; // where the keyboard goes is then its business
    if (!viewable(c, id)) return;
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    xcb_flush(c);
}

News newsOf(WId window, const QByteArray& eventType, const void* message) {
    // The message may be read as an xcb event only under this type name; other platforms pass
    // their own structures.
    if (!window || eventType != "xcb_generic_event_t") return News::Nothing;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event that a client sent with SendEvent. Without it, 0x92 reads as
    // 0x12, an unmap like the server's own.
    switch (event->response_type & 0x7f) {
    case XCB_DESTROY_NOTIFY: {
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        return destroyed->window == window ? News::Destroyed : News::Nothing;
    }
    case XCB_EXPOSE: {
        const auto* exposed = static_cast<const xcb_expose_event_t*>(message);
        // count is the number of expose events still to follow, so a series for several areas is
        // reported once, at its last.
        return exposed->window == window && exposed->count == 0 ? News::Exposed : News::Nothing;
    }
    case XCB_UNMAP_NOTIFY: {
        const auto* unmapped = static_cast<const xcb_unmap_notify_event_t*>(message);
        return unmapped->window == window ? News::Unmapped : News::Nothing;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->window != window) return News::Nothing;
        xcb_connection_t* c = connection();
        return c && change->atom == atom(c, AllowedActions) ? News::AllowedActionsChanged : News::Nothing;
    }
    default:
        return News::Nothing;
    }
}

} // namespace x11

#else

namespace x11 {

// Built without X11 support, these functions give the same answers as the ones above do when
// connection() is null, so callers need no condition of their own.
bool windowManagerRuns(WId) {
    return true;
}
void flush() {}
bool mayBeMinimized(WId) {
    return true;
}
void setSkipTaskbar(WId, bool) {}
void allowMaximize(WId, bool) {}
bool saysMaximized(WId) {
    return true;
}
bool floatsUtilityWindows(WId) {
    return false;
}
WindowType windowType(WId) {
    return {};
}
void setWindowType(WId, const WindowType&) {}
WId transientFor(WId) {
    return 0;
}
void setTransientFor(WId, WId) {}
void takeKeyboard(WId) {}
void reclaimKeyboard(WId) {}
News newsOf(WId, const QByteArray&, const void*) {
    return News::Nothing;
}

} // namespace x11

#endif
