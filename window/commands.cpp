// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// The commands that end a competition: "nuovo" and the exit button.
#include "tavola.h"

#include "messageboxes.h"
#include "picturebutton.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>

void Tavola::nuovaGara() {
    // Chosen from the keyboard, the command finds the focus on the menu bar, which gets it back after
    // the box with its navigation over: the keys would go nowhere. They go to the drill instead.
    QWidget* focus = focusWidget();
    if (!focus || focus == menuBar()) focus = drillFocus();
    const bool yes = askNewCompetition(this);
    activateWindow(); // without a window manager the window stays inactive after a box
    if (yes)
        emit newCompetitionConfirmed();
    else
        focus->setFocus();
}

void Tavola::esci() {
    sayGoodbye(this, sources_.now());
    close();
    emit finished();
}

QWidget* Tavola::drillFocus() const {
    return judged_ ? static_cast<QWidget*>(cmdNext_) : text3_;
}

void Tavola::keepFocusOffMenuBar() {
    // A menu opened from the bar's keyboard navigation and closed by a click on the bar leaves the
    // bar holding the focus with nothing highlighted.
    if (focusWidget() == menuBar() && !menuBar()->activeAction() && !QApplication::activePopupWidget())
        drillFocus()->setFocus();
}
