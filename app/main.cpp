// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "application.h"
#include "session.h"
#include "stopsignals.h"

#include <QApplication>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace {

// Exit statuses, as the manual page and the README list them.
constexpr int endedNormally = 0;
constexpr int noDisplay = 1;
constexpr int bySignalBase = 128;

// For libdbus's sake the program looks at its environment here: with no session bus there is no
// screen reader to talk to, and libdbus would otherwise launch a bus of its own that writes under
// the home directory and outlives the program. A login session's own bus, named by the variable or
// found as the user bus socket, is left for the accessibility bridge to use.
void keepOffMissingSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code unknown;
    if (runtime && *runtime && std::filesystem::is_socket(std::string(runtime) + "/bus", unknown)) return;
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

// A fatal message while the application starts means no display could be opened: say why and end
// with the documented status instead of aborting with a core dump.
QtMessageHandler defaultHandler = nullptr;

void startupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    defaultHandler(type, context, message);
    if (type != QtFatalMsg) return;
    std::fflush(stderr);
    std::_Exit(noDisplay);
}

} // namespace

int main(int argc, char* argv[]) {
    // The frame and task bar hints the window relies on are X11 window-manager hints that Wayland
    // has no protocol for, so on a Wayland desktop the program runs through XWayland, and natively
    // only where there is no X server. A platform the user has chosen is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    keepOffMissingSessionBus();
    defaultHandler = qInstallMessageHandler(startupMessage);
    // Fontconfig reads its whole configuration when the first font is looked up. Let it do so while
    // Qt connects to the display, instead of while the window waits for its first fonts. Started
    // after the environment is set, which it reads.
    std::thread fontConfiguration(FcInit);
    QApplication application(argc, argv);
    qInstallMessageHandler(defaultHandler);
    // Docks and task switchers match the window to its menu entry by this id (the Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.contavel.Contavel"));
    // The X11 WM_CLASS class the menu entry names, whatever name the program was started under.
    QCoreApplication::setApplicationName(QStringLiteral("contavel"));
    prepareApplication(application);
    fontConfiguration.join();

    std::optional<int> status; // the first reason to end is the one reported
    const auto end = [&status](int code) {
        if (!status) status = code;
        QCoreApplication::exit(*status); // leaves a message box's loop too
    };
    drill::GeneratoreMisto generatore(drill::orologioDiSistema());
    Session session(Sources{.generatore = &generatore});
    QObject::connect(&session, &Session::finished, &application, [&end] { end(endedNormally); });
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::received, &application,
                     [&end](int signalNumber) { end(bySignalBase + signalNumber); });
    session.start();
    const int loop = application.exec();
    return status.value_or(loop);
}
