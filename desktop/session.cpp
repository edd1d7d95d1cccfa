// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "desktop/session.h"

#include "desktop/desktopwindow.h"
#include "window/tavola.h"

#include <QPixmapCache>

Session::Session(Sources sources, QObject* parent)
    : QObject(parent)
    , sources_(std::move(sources)) {}

Session::~Session() {
    delete window_;
}

void Session::start() {
    replaceWindow();
}

void Session::replaceWindow() {
    Tavola* old = window_;
    // The new window is up before the old one goes, so the program never runs out of windows.
    window_ = new Tavola(sources_, [this](Tavola& window) { showOnDesktop(window); });
    connect(window_, &Tavola::newCompetitionConfirmed, this, &Session::replaceWindow, Qt::QueuedConnection);
    connect(window_, &Tavola::finished, this, &Session::finished);
    if (old) {
        old->deleteLater();
        // The style caches what it draws under keys made from each control's colours, and a rebuilt
        // window's colours are new objects: without this the cache would fill with the old window's.
        QPixmapCache::clear();
    }
    emit windowReplaced(window_);
}

void Session::showOnDesktop(Tavola& window) {
    auto* desktop = new DesktopWindow(&window);
    // A window destroyed from outside cannot come back.
    connect(desktop, &DesktopWindow::destroyedOutside, this, &Session::finished);
    desktop->showMaximized();
}
