// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// The labels and the answer box keep pictures of their looks: whatever changes, what they show
// must be what they would draw afresh, pixel for pixel.
#include "harness.h"

#include "captionlabel.h"
#include "surface.h"

#include <QLineEdit>
#include <QStyle>

#include <functional>

namespace {

using Change = std::function<void(CaptionLabel&)>;

// A label as the window's score labels are made, on a parent of its own.
void makeScoreLabel(CaptionLabel& label, const QString& caption) {
    QFont font("Liberation Serif");
    font.setPointSizeF(36);
    font.setBold(true);
    label.setFont(font);
    label.setAlignment(Qt::AlignCenter);
    label.setTextColour(Qt::red);
    label.setBorder(true);
    label.setCaption(caption);
}

} // namespace

Q_DECLARE_METATYPE(Change)

class LooksTest : public QObject {
    Q_OBJECT

private slots:
    // A label drawn once, then changed, shows what a label made with the change from the start shows.
    void labelShowsItsChange_data() {
        QTest::addColumn<Change>("change");
        QTest::newRow("caption") << Change([](CaptionLabel& l) { l.setCaption("12"); });
        QTest::newRow("caption of the same size") << Change([](CaptionLabel& l) { l.setCaption("8"); });
        QTest::newRow("colour") << Change([](CaptionLabel& l) { l.setTextColour(Qt::blue); });
        QTest::newRow("size of the type") << Change([](CaptionLabel& l) {
            QFont smaller = l.font();
            smaller.setPointSizeF(18);
            l.setFont(smaller);
            l.fitToCaption();
        });
        QTest::newRow("border") << Change([](CaptionLabel& l) { l.setBorder(false); });
        QTest::newRow("back to an earlier caption") << Change([](CaptionLabel& l) {
            l.setCaption("12");
            QVERIFY(!l.grab().isNull());
            l.setCaption("0");
        });
    }
    void labelShowsItsChange() {
        QFETCH(Change, change);
        QWidget ground;
        auto* label = new CaptionLabel(&ground);
        makeScoreLabel(*label, "0");
        ground.resize(300, 200);
        ground.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ground));
        const QImage before = label->grab().toImage();
        change(*label);

        QWidget freshGround;
        auto* fresh = new CaptionLabel(&freshGround);
        makeScoreLabel(*fresh, "0");
        change(*fresh);
        freshGround.resize(300, 200);
        freshGround.show();
        QVERIFY(QTest::qWaitForWindowExposed(&freshGround));

        QCOMPARE(label->size(), fresh->size());
        QCOMPARE(label->text(), fresh->text());
        const QImage after = label->grab().toImage();
        QCOMPARE(after, fresh->grab().toImage());
        if (QTest::currentDataTag() != QByteArray("back to an earlier caption")) QVERIFY(after != before);
    }

    // The surface keeps its bands as rows of pixels: what they leave uncovered follows the
    // background, and what they cover follows them.
    void surfaceRowsFollowChanges() {
        Surface surface(Qt::red);
        surface.resize(100, 100);
        surface.setVerticalScale(512);
        surface.fillBand(0, 256, Qt::blue);
        surface.show();
        QVERIFY(QTest::qWaitForWindowExposed(&surface));
        const auto at = [&surface](int y) { return surface.grab().toImage().pixelColor(50, y); };
        QCOMPARE(at(10), QColor(Qt::blue));
        QCOMPARE(at(90), QColor(Qt::red));

        surface.setBackground(Qt::green); // as a new exercise does, then the same bands again
        surface.fillBand(0, 256, Qt::blue);
        QCOMPARE(at(10), QColor(Qt::blue));
        QCOMPARE(at(90), QColor(Qt::green));

        surface.fillBand(256, 512, Qt::yellow);
        QCOMPARE(at(90), QColor(Qt::yellow));
        surface.clear();
        QCOMPARE(at(10), QColor(Qt::green));
    }

    // The answer box's frame, kept for each ground it lies on, is the very frame the style draws
    // there: on the gradient, on the tints, with and without the focus.
    void answerBoxFrameAsDrawn_data() {
        QTest::addColumn<QStringList>("answers"); // typed and judged before the look is taken
        QTest::addColumn<QString>("typed");       // then typed without Enter
        QTest::addColumn<bool>("judged");         // then Enter
        QTest::newRow("gradient, focus") << QStringList{} << "" << false;
        QTest::newRow("tint, focus, typed") << QStringList{} << "4072" << false;
        QTest::newRow("tint, judged") << QStringList{} << "4072" << true;
        QTest::newRow("another tint") << QStringList{"1", "2", "3"} << "9" << false;
        QTest::newRow("gradient after answers") << QStringList{"1", "2"} << "" << false;
    }
    void answerBoxFrameAsDrawn() {
        QFETCH(QStringList, answers);
        QFETCH(QString, typed);
        QFETCH(bool, judged);
        ScriptedGenerator generator;
        generator.queue({4072, 1, 2, 3, 4072});
        auto tavola = activeTavola(generator);
        QVERIFY(tavola);
        auto* box = control<QLineEdit>(tavola.get(), "Text3");
        auto* next = control<QWidget>(tavola.get(), "cmdNext");
        for (const QString& answer : answers) {
            QTest::keyClicks(box, answer);
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClick(next, Qt::Key_Return);
        }
        QTest::keyClicks(box, typed);
        if (judged) QTest::keyClick(box, Qt::Key_Return);
        const QRect place = box->geometry();
        const QImage kept = tavola->surface()->grab(place).toImage();
        QVERIFY(tavola->surface()->grab(place).toImage() == kept); // drawn again from what was kept
        box->setStyle(QApplication::style()); // the application's style, which keeps nothing
        QCOMPARE(tavola->surface()->grab(place).toImage(), kept);
    }
};

CONTAVEL_TEST_MAIN(LooksTest)
#include "looks_test.moc"
