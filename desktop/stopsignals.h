// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGHUP, SIGINT and SIGTERM into a Qt signal on the thread that made this object, so the
// program can close its window and end on its own terms instead of dying in the middle of a handler.
// Where it has not ended a second after the first of them (its event loop stuck), the process ends
// at once with the status it would have ended with.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

signals:
    void received(int signalNumber);

private:
    void readPending();

    QSocketNotifier* notifier_ = nullptr;
};
