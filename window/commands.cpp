// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// The commands that end a competition: "nuovo" and the exit button.
#include "tavola.h"

#include "messageboxes.h"

void Tavola::nuovaGara() {
    const bool yes = askNewCompetition(this);
    activateWindow(); // without a window manager the window stays inactive after a box
    if (yes) emit newCompetitionConfirmed();
}

void Tavola::esci() {
    sayGoodbye(this, sources_.now());
    close();
    emit finished();
}
