// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "messageboxes.h"

#include <QMessageBox>
#include <QRegularExpression>

bool askNewCompetition(QWidget* parent) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("INIZIARE NUOVA GARA"),
                    QStringLiteral("INIZIAMO UNA NUOVA GARA  ?"), QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName("newCompetitionBox");
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void sayGoodbye(QWidget* parent, const QDateTime& now) {
    const QLocale locale = QLocale::system();
    QMessageBox box(QMessageBox::NoIcon, goodbyeTitle(now.date(), locale), goodbyeText(now.time(), locale),
                    QMessageBox::Ok, parent);
    box.setObjectName("goodbyeBox");
    box.exec();
}

QString goodbyeText(QTime time, const QLocale& locale) {
    // The locale's long time form has the seconds. Its time-zone field goes, together with the
    // brackets or comma that set it off: "H:mm:ss (t)", "HH:mm:ss, t", "t HH:mm:ss".
    static const QRegularExpression zone(QStringLiteral("[\\s,]*[(\\[]?\\bt+\\b[)\\]]?[\\s,]*"));
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.replace(zone, QStringLiteral(" "));
    return QStringLiteral("Ciao a presto. Ore ") + locale.toString(time, format.trimmed());
}

QString goodbyeTitle(QDate date, const QLocale& locale) {
    return QStringLiteral("Data ") + locale.toString(date, QLocale::ShortFormat);
}
