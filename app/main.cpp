// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "desktop/ending.h"
#include "desktop/session.h"
#include "desktop/startup.h"

#include <QApplication>

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char* argv[]) {
    // One malloc arena for every thread: Qt's helper threads allocate little, and an arena of
    // their own each keeps pages of its own resident.
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
#endif
    StartUp startUp; // before the application, which reads the environment it sets
    QApplication application(argc, argv);
    startUp.prepare(application);

    drill::GeneratoreMisto generatore(drill::orologioDiSistema());
    Session session(Sources{.generatore = &generatore});
    Ending ending(session);
    session.start();
    return ending.status(application.exec());
}
