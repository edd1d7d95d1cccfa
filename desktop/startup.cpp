// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "desktop/startup.h"

#include "desktop/application.h"
#include "desktop/startguard.h"

#include <QApplication>

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <system_error>

#include <pthread.h>

namespace {

// Every thread takes the process's stack limit as its stack unless told otherwise: 8 MiB of
// address space each, which under an address-space limit is what stops threads from starting.
// Besides the drawing threads, the threads here are the display's event reader and the bus
// connection, which Qt runs on 1 MiB where that is every thread's default (Windows), and
// fontconfig's start.
void smallThreadStacks() {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return;
    if (pthread_attr_setstacksize(&attributes, 1024 * 1024) == 0) pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
}

// The frame and task bar hints the window relies on are X11 window-manager hints that Wayland has
// no protocol for, so on a Wayland desktop the program runs through XWayland, and natively only
// where there is no X server. A platform the user has chosen is left alone.
void choosePlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

// For libdbus's sake the program looks at its environment here: with no session bus there is no
// screen reader to talk to, and libdbus would otherwise launch a bus of its own that writes under
// the home directory and outlives the program. A login session's own bus, named by the variable or
// found as the user bus socket, is left for the accessibility bridge to use.
void keepOffMissingSessionBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    std::error_code unknown;
    if (!runtime.isEmpty() && std::filesystem::is_socket((runtime + "/bus").toStdString(), unknown)) return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace

StartUp::StartUp() {
    smallThreadStacks();
    guardStart();
    choosePlatform();
    keepOffMissingSessionBus();
    // Fontconfig reads its whole configuration when the first font is looked up. Let it do so while
    // Qt connects to the display, instead of while the window waits for its first fonts. Started
    // after the environment is set, which it reads; where no thread can start, the first font
    // lookup reads it.
    try {
        fontConfiguration_ = std::thread(FcInit);
    } catch (const std::system_error&) {
    }
}

StartUp::~StartUp() {
    if (fontConfiguration_.joinable()) fontConfiguration_.join();
}

void StartUp::prepare(QApplication& application) {
    endStartGuard();
    // Docks and task switchers match the window to its menu entry by this id (the Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.contavel.Contavel"));
    // The X11 WM_CLASS class the menu entry names, whatever name the program was started under.
    QCoreApplication::setApplicationName(QStringLiteral("contavel"));
    prepareApplication(application);
    if (fontConfiguration_.joinable()) fontConfiguration_.join();
}
