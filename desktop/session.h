// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include "window/sources.h"
#include "window/tavola.h"

#include <QObject>
#include <QPointer>

// Keeps the one window alive on the desktop: a new competition replaces it with a fresh one built
// from the layout.
class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(Sources sources, QObject* parent = nullptr);
    ~Session() override;

    void start();
    Tavola* window() const { return window_; }

signals:
    void windowReplaced(Tavola* window);
    // The goodbye box was closed, or the window destroyed from outside: the program ends.
    void finished();

private:
    void replaceWindow();
    void showOnDesktop(Tavola& window);

    Sources sources_;
    QPointer<Tavola> window_;
};
