// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "application.h"
#include "session.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    prepareApplication(application);
    drill::GeneratoreMisto generatore(drill::orologioDiSistema());
    Session session(Sources{.generatore = &generatore});
    QObject::connect(&session, &Session::finished, &application, &QApplication::quit);
    session.start();
    return application.exec();
}
