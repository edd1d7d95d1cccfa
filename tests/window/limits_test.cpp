// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// The counters at their 16-bit limit, reached through the window: they stay at 32767, the board
// keeps showing them and their true total, and the tint stays at its brightest.
#include "tests/window/harness.h"

#include "window/controls/captionlabel.h"
#include "window/controls/picturebutton.h"
#include "window/paint/surface.h"

#include <QLineEdit>

class LimitsTest : public QObject {
    Q_OBJECT

private slots:
    void countersStayAtTheLimit() {
        ScriptedGenerator generator;
        for (int i = 0; i < 24; ++i)
            generator.queue({1000 + i});
        auto tavola = startedTavola(generator);
        QVERIFY(tavola);
        tavola->setGara({32760, 32760});
        auto* text1 = control<QLineEdit>(tavola.get(), "Text1");
        auto* text3 = control<QLineEdit>(tavola.get(), "Text3");
        auto* cmdNext = control<PictureButton>(tavola.get(), "cmdNext");
        const auto board = [&] {
            return QStringList{control<CaptionLabel>(tavola.get(), "lblScore")->text(),
                               control<CaptionLabel>(tavola.get(), "lblScore1")->text(),
                               control<CaptionLabel>(tavola.get(), "lblScore2")->text()};
        };

        // Ten right and ten wrong answers: the last three of each find the counter full.
        int esatte = 32760;
        int errate = 32760;
        for (int i = 0; i < 20; ++i) {
            const bool right = i % 2 == 1; // a wrong one first brings the whole board to the score set
            QTest::keyClicks(text3, right ? text1->text() : QStringLiteral("no"));
            QTest::keyClick(text3, Qt::Key_Return);
            (right ? esatte : errate) = std::min((right ? esatte : errate) + 1, 32767);
            QCOMPARE(int(tavola->gara().esatte), esatte);
            QCOMPARE(int(tavola->gara().errate), errate);
            if (!right)
                QCOMPARE(board(), QStringList({QString::number(esatte), QString::number(errate),
                                               QString::number(esatte + errate)}));
            QTest::keyClick(cmdNext, Qt::Key_Return);
            // Each new exercise shows the whole board and tints by the score.
            QCOMPARE(board(), QStringList({QString::number(esatte), QString::number(errate),
                                           QString::number(esatte + errate)}));
            QCOMPARE(tavola->surface()->background(), QColor(255, 255, 255));
        }
        QCOMPARE(tavola->gara(), (drill::Gara{32767, 32767}));
        QCOMPARE(board(), QStringList({"32767", "32767", "65534"}));

        // The tint at the limit of one counter only: the other's components keep following it.
        tavola->setGara({32767, 0});
        QTest::keyClick(text3, Qt::Key_Return); // an empty answer, judged wrong
        QTest::keyClick(cmdNext, Qt::Key_Return);
        QCOMPARE(tavola->gara(), (drill::Gara{32767, 1}));
        QCOMPARE(tavola->surface()->background(), QColor(21, 255, 75));
        QCOMPARE(board(), QStringList({"32767", "1", "32768"}));
    }
};

CONTAVEL_TEST_MAIN(LimitsTest)
#include "limits_test.moc"
