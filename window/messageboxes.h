// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

class QWidget;

// Asks whether to start a new competition; No is the default answer. True for Yes.
bool askNewCompetition(QWidget* parent);

// The goodbye box, with the time and date of now.
void sayGoodbye(QWidget* parent, const QDateTime& now);

QString goodbyeText(QTime time, const QLocale& locale);
QString goodbyeTitle(QDate date, const QLocale& locale);
