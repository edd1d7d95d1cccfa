// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include "drill/sorteggio.h"

#include <QDateTime>

#include <functional>

// Where the window takes its numbers and its time from; tests hand in their own.
struct Sources {
    drill::Generatore* generatore = nullptr; // outlives every window that uses it
    drill::Orologio orologio = drill::orologioDiSistema;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};
