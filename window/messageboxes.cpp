// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "window/messageboxes.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSpacerItem>

bool askNewCompetition(QWidget* parent) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("INIZIARE NUOVA GARA"),
                    QStringLiteral("INIZIAMO UNA NUOVA GARA  ?"), QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName("newCompetitionBox");
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// A message box is as wide as its text; the date in its title can be wider than the time in its
// text, and the window manager then cuts the title. Title bars draw in bold more often than not,
// beside an icon and up to three buttons, which with their padding take about seven lines of it.
static void makeRoomForTitle(QMessageBox& box) {
    QFont title = QApplication::font("QMdiSubWindowTitleBar");
    title.setBold(true);
    const QFontMetrics metrics(title);
    const int width = metrics.horizontalAdvance(box.windowTitle()) + 7 * metrics.height();
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

void sayGoodbye(QWidget* parent, const QDateTime& now, const QLocale& locale) {
    QMessageBox box(QMessageBox::NoIcon, goodbyeTitle(now.date(), locale), goodbyeText(now.time(), locale),
                    QMessageBox::Ok, parent);
    box.setObjectName("goodbyeBox");
    makeRoomForTitle(box);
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
