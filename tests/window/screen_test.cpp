// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// What depends on the desktop: the goodbye box's width against its title.
#include "harness.h"

#include "messageboxes.h"

#include <QMessageBox>
#include <QTimer>

class ScreenTest : public QObject {
    Q_OBJECT
private slots:
    void goodbyeBoxFitsTitle_data();
    void goodbyeBoxFitsTitle();
};

void ScreenTest::goodbyeBoxFitsTitle_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDate>("date");
    const QDate longest(2026, 12, 22);
    for (const char* name : {"C", "it_IT", "en_US", "de_DE", "zh_CN", "ar_EG", "fi_FI"})
        QTest::newRow(name) << name << longest;
    QTest::newRow("C, a short date") << "C" << QDate(2026, 5, 1);
}

void ScreenTest::goodbyeBoxFitsTitle() {
    QFETCH(QString, locale);
    QFETCH(QDate, date);
    QString title;
    int width = 0;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        poll.stop();
        title = box->windowTitle();
        width = box->width();
        box->accept();
    });
    poll.start(10);
    sayGoodbye(nullptr, QDateTime(date, QTime(9, 5, 7)), QLocale(locale));
    QCOMPARE(title, goodbyeTitle(date, QLocale(locale)));

    // Title bars mostly draw in bold, beside an icon and three buttons: openbox takes about seven
    // lines of the title font for them and their padding.
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int needed = metrics.horizontalAdvance(title) + 7 * metrics.height();
    QVERIFY2(width >= needed,
             qPrintable(QString("%1 px wide for a title that needs %2").arg(width).arg(needed)));
}

CONTAVEL_TEST_MAIN(ScreenTest)
#include "screen_test.moc"
