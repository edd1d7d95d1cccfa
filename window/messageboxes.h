// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

class QWidget;

// Asks whether to start a new competition; No is the default answer. True for Yes.
bool askNewCompetition(QWidget* parent);

// The goodbye box, with the time and date of now written as the locale writes them. It is wide
// enough for its whole title in a window manager's title bar.
void sayGoodbye(QWidget* parent, const QDateTime& now, const QLocale& locale = QLocale::system());

QString goodbyeText(QTime time, const QLocale& locale);
QString goodbyeTitle(QDate date, const QLocale& locale);
