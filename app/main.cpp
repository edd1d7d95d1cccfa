// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "application.h"
#include "session.h"

#include <QApplication>

#include <fontconfig/fontconfig.h>

#include <thread>

int main(int argc, char* argv[]) {
    // Fontconfig reads its whole configuration when the first font is looked up. Let it do so while
    // Qt connects to the display, instead of while the window waits for its first fonts.
    std::thread fontConfiguration(FcInit);
    QApplication application(argc, argv);
    // Docks and task switchers match the window to its menu entry by this id (the Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.contavel.Contavel"));
    // The X11 WM_CLASS class the menu entry names, whatever name the program was started under.
    QCoreApplication::setApplicationName(QStringLiteral("contavel"));
    prepareApplication(application);
    fontConfiguration.join();
    drill::GeneratoreMisto generatore(drill::orologioDiSistema());
    Session session(Sources{.generatore = &generatore});
    QObject::connect(&session, &Session::finished, &application, &QApplication::quit);
    session.start();
    return application.exec();
}
