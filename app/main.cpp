// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "application.h"
#include "session.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // The frame and task bar hints the window relies on are X11 window-manager hints that Wayland
    // has no protocol for, so on a Wayland desktop the program runs through XWayland, and natively
    // only where there is no X server. A platform the user has chosen is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    QApplication application(argc, argv);
    // Docks and task switchers match the window to its menu entry by this id (the Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.contavel.Contavel"));
    // The X11 WM_CLASS class the menu entry names, whatever name the program was started under.
    QCoreApplication::setApplicationName(QStringLiteral("contavel"));
    prepareApplication(application);
    drill::GeneratoreMisto generatore(drill::orologioDiSistema());
    Session session(Sources{.generatore = &generatore});
    QObject::connect(&session, &Session::finished, &application, &QApplication::quit);
    session.start();
    return application.exec();
}
