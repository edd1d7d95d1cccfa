// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// The exercise cycle driven through the window's own keys and clicks: start-up, judging, the score
// board, the gradient and the tint, the beads, and the limits of the counters.
#include "tests/window/harness.h"

#include "window/controls/captionlabel.h"
#include "window/controls/picturebutton.h"
#include "window/paint/shape.h"
#include "window/paint/surface.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QTemporaryDir>

namespace {

const QString rightVerdict = QString::fromUtf8("Esatto, \u00e8 incredibile!!!");

// The controls a test reads or drives, found by name as the user's window has them.
struct Drill {
    explicit Drill(Tavola* window)
        : window(window)
        , surface(window->surface())
        , text1(control<QLineEdit>(window, "Text1"))
        , text2(control<QLineEdit>(window, "Text2"))
        , text3(control<QLineEdit>(window, "Text3"))
        , cmdNext(control<PictureButton>(window, "cmdNext"))
        , lblMessage(control<CaptionLabel>(window, "lblMessage"))
        , lblScore(control<CaptionLabel>(window, "lblScore"))
        , lblScore1(control<CaptionLabel>(window, "lblScore1"))
        , lblScore2(control<CaptionLabel>(window, "lblScore2")) {}

    bool complete() const {
        return surface && text1 && text2 && text3 && cmdNext && lblMessage && lblScore && lblScore1 &&
               lblScore2;
    }

    // Types the answer into the box and presses Enter, as the child does.
    void answer(const QString& typed) const {
        QTest::keyClicks(text3, typed);
        QTest::keyClick(text3, Qt::Key_Return);
    }

    // lblScore, lblScore1, lblScore2: right, wrong, total.
    QStringList scores() const { return {lblScore->text(), lblScore1->text(), lblScore2->text()}; }

    const Shape* bead(int rod, int k) const {
        static const char* const arrays[] = {"Shape3", "Shape4", "Shape5", "Shape6"};
        return shape(window, QString("%1(%2)").arg(arrays[rod]).arg(k));
    }

    QPoint freeTop() const { return ::freeTop(surface); }
    QPoint freeBottom() const { return ::freeBottom(surface); }

    Tavola* window;
    Surface* surface;
    QLineEdit* text1;
    QLineEdit* text2;
    QLineEdit* text3;
    PictureButton* cmdNext;
    CaptionLabel* lblMessage;
    CaptionLabel* lblScore;
    CaptionLabel* lblScore1;
    CaptionLabel* lblScore2;
};

// How many pixels of exactly this colour the area holds.
int pixelsOf(const QImage& image, QRect area, QColor colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour) ++count;
    return count;
}

// What part of a widget gets painted, from the moment it is watched.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        painted += static_cast<QPaintEvent*>(event)->region();
        ++paints;
        return false;
    }
};

// Paints what waits to be painted, as the event loop does before it goes idle.
void paintPending() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::processEvents();
}

} // namespace

class CycleTest : public QObject {
    Q_OBJECT

private:
    // A started window whose exercises draw the given numbers, first one on screen.
    std::unique_ptr<Tavola> start(std::initializer_list<int> numbers) {
        generator_ = std::make_unique<ScriptedGenerator>();
        generator_->queue(numbers);
        return activeTavola(*generator_);
    }

    std::unique_ptr<ScriptedGenerator> generator_;

private slots:
    void startUp() {
        auto tavola = start({4072});
        QVERIFY(tavola);
        const Drill d(tavola.get());
        QVERIFY(d.complete());

        QCOMPARE(tavola->gara(), drill::Gara{});
        QCOMPARE(d.scores(), QStringList({"0", "0", "0"}));
        QVERIFY(d.lblMessage->text().isEmpty());
        QVERIFY(d.cmdNext->isEnabled());
        QVERIFY(d.text3->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), d.text3);
        QCOMPARE(d.text1->text(), QString("4072"));
        QCOMPARE(d.text2->text(), QString("quattromilasettantadue"));
        QCOMPARE(generator_->mixes, 1); // one exercise drawn, not one per activation

        QVERIFY(!d.surface->isClear());
        QVERIFY(!d.surface->childAt(d.freeTop()) && !d.surface->childAt(d.freeBottom()));
        QVERIFY(showsGradient(d.surface));
    }

    // Only the window's activation starts the first exercise: showing it does not, nor does coming
    // back to it later.
    void startsOnActivation() {
        generator_ = std::make_unique<ScriptedGenerator>();
        generator_->queue({4072, 7});
        Tavola tavola(scriptedSources(*generator_));
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        tavola.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tavola));
        QCoreApplication::processEvents();
        auto* text3 = control<QLineEdit>(&tavola, "Text3");
        if (!tavola.isActiveWindow()) {
            QCOMPARE(generator_->mixes, 0);
            QCOMPARE(text3->text(), QString("Text3"));
        }

        tavola.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tavola));
        QTRY_COMPARE(generator_->mixes, 1);
        QCOMPARE(text3->text(), QString());
        QCOMPARE(QApplication::focusWidget(), text3);

        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        tavola.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tavola));
        QCoreApplication::processEvents();
        QCOMPARE(generator_->mixes, 1);
        QCOMPARE(control<QLineEdit>(&tavola, "Text1")->text(), QString("4072"));
    }

    // Digits typed the moment the window shows can come in one batch with its activation, ahead of
    // the first exercise that the activation queues: they go to the box, start it and stay there.
    void keysAheadOfFirstExercise() {
        generator_ = std::make_unique<ScriptedGenerator>();
        generator_->queue({4072, 7});
        Tavola tavola(scriptedSources(*generator_));
        tavola.show();
        auto* text3 = control<QLineEdit>(&tavola, "Text3");
        QApplication::setActiveWindow(&tavola); // no events handled after it: the first exercise waits
        QCOMPARE(generator_->mixes, 0);
        QCOMPARE(QApplication::focusWidget(), text3); // where the keys go from the first
        QTest::keyClicks(QApplication::focusWidget(), "40");
        QCOMPARE(generator_->mixes, 1);
        QCOMPARE(text3->text(), QString("40"));
        QCoreApplication::processEvents(); // the activation's own first exercise comes now
        QCOMPARE(generator_->mixes, 1);
        QCOMPARE(text3->text(), QString("40"));
        QTest::keyClicks(text3, "72");
        QTest::keyClick(text3, Qt::Key_Return);
        QCOMPARE(tavola.gara(), (drill::Gara{.esatte = 1, .errate = 0}));
    }

    // The three looks of one exercise, saved for a person to look at: in the folder that
    // CONTAVEL_LOOKS names, or else in a temporary one of this run's own.
    void threeLooks() {
        auto tavola = start({4072});
        QVERIFY(tavola);
        const Drill d(tavola.get());
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QDir folder(qEnvironmentVariable("CONTAVEL_LOOKS", scratch.path()));

        QImage look = tavola->grab().toImage();
        QVERIFY(look.save(folder.filePath("look-1.png")));
        QVERIFY(showsGradient(d.surface));

        QTest::keyClick(d.text3, Qt::Key_4);
        QVERIFY(d.surface->isClear());
        look = tavola->grab().toImage();
        QVERIFY(look.save(folder.filePath("look-2.png")));
        const QImage tinted = d.surface->grab().toImage();
        QCOMPARE(tinted.pixelColor(d.freeTop()), QColor(20, 125, 25));
        QCOMPARE(tinted.pixelColor(d.freeBottom()), QColor(20, 125, 25));

        d.answer("072");
        look = tavola->grab().toImage();
        QVERIFY(look.save(folder.filePath("look-3.png")));
        const QImage judged = d.surface->grab().toImage();
        QVERIFY(pixelsOf(judged, d.lblMessage->geometry(), QColor(255, 255, 0)) > 50);
        QCOMPARE(judged.pixelColor(d.freeTop()), QColor(20, 125, 25));
    }

    void rightAnswer() {
        auto tavola = start({4072, 15});
        QVERIFY(tavola);
        const Drill d(tavola.get());

        d.answer("4072");
        QCOMPARE(d.lblMessage->text(), rightVerdict);
        QCOMPARE(d.lblMessage->textColour(), QColor(255, 255, 0));
        QCOMPARE(QApplication::focusWidget(), d.cmdNext);
        QCOMPARE(tavola->gara(), (drill::Gara{1, 0}));
        // The board catches up only when the next exercise starts.
        QCOMPARE(d.scores(), QStringList({"0", "0", "0"}));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(d.text1->text(), QString("15"));
        QCOMPARE(d.scores(), QStringList({"1", "0", "1"}));
        QVERIFY(d.lblMessage->text().isEmpty());
        QCOMPARE(tavola->gara(), (drill::Gara{1, 0}));
    }

    void wrongAnswer() {
        auto tavola = start({4072, 15});
        QVERIFY(tavola);
        const Drill d(tavola.get());

        d.answer("4027");
        QCOMPARE(d.lblMessage->text(), QString("Sbagliato!! 4072"));
        QCOMPARE(d.lblMessage->textColour(), QColor(255, 0, 0));
        QVERIFY(pixelsOf(d.surface->grab().toImage(), d.lblMessage->geometry(), QColor(255, 0, 0)) > 50);
        QCOMPARE(QApplication::focusWidget(), d.cmdNext);
        QCOMPARE(tavola->gara(), (drill::Gara{0, 1}));
        QCOMPARE(d.scores(), QStringList({"0", "1", "1"}));

        // The next exercise wipes the verdict and keeps the board.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(d.text1->text(), QString("15"));
        QVERIFY(d.lblMessage->text().isEmpty());
        QCOMPARE(d.scores(), QStringList({"0", "1", "1"}));
    }

    void exactTextJudging_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("right");
        QTest::newRow("42") << 42 << "42" << true;
        QTest::newRow("leading zero") << 42 << "042" << false;
        QTest::newRow("leading blank") << 42 << " 42" << false;
        QTest::newRow("trailing blank") << 42 << "42 " << false;
        QTest::newRow("nothing for 42") << 42 << "" << false;
        QTest::newRow("0") << 0 << "0" << true;
        QTest::newRow("nothing for 0") << 0 << "" << false;
    }

    void exactTextJudging() {
        QFETCH(int, number);
        QFETCH(QString, typed);
        QFETCH(bool, right);
        auto tavola = start({number});
        QVERIFY(tavola);
        const Drill d(tavola.get());

        d.answer(typed);
        QCOMPARE(d.text3->text(), typed); // every key reached the box unfiltered
        QCOMPARE(tavola->gara(), (right ? drill::Gara{1, 0} : drill::Gara{0, 1}));
        QCOMPARE(d.lblMessage->text(), right ? rightVerdict : "Sbagliato!! " + QString::number(number));
    }

    void gradientGoesAtFirstKey_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("clears");
        QTest::newRow("digit") << int(Qt::Key_4) << int(Qt::NoModifier) << true;
        QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier) << true;
        QTest::newRow("backspace in the empty box") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << true;
        QTest::newRow("enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        // Keys that type no character leave the gradient alone.
        QTest::newRow("shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << false;
        QTest::newRow("left arrow") << int(Qt::Key_Left) << int(Qt::NoModifier) << false;
        QTest::newRow("tab out of the box") << int(Qt::Key_Tab) << int(Qt::NoModifier) << false;
    }

    void gradientGoesAtFirstKey() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, clears);
        auto tavola = start({42, 7});
        QVERIFY(tavola);
        const Drill d(tavola.get());
        d.answer("1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(d.text1->text(), QString("7"));
        QVERIFY(!d.surface->isClear());
        QVERIFY(showsGradient(d.surface));

        QTest::keyClick(d.text3, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(d.surface->isClear(), clears);
        const QImage shown = d.surface->grab().toImage();
        if (clears) {
            // The tint of one wrong answer, from top to bottom.
            QCOMPARE(shown.pixelColor(d.freeTop()), QColor(21, 125, 75));
            QCOMPARE(shown.pixelColor(d.freeBottom()), QColor(21, 125, 75));
        } else {
            QVERIFY(showsGradient(d.surface));
        }
    }

    // Once the first key has wiped the gradient, typing repaints only the answer box and the verdict
    // only the controls it changes, never the whole window again.
    void laterKeysRepaintOnlyWhatChanges() {
        auto tavola = start({4072});
        QVERIFY(tavola);
        const Drill d(tavola.get());
        QTest::keyClick(d.text3, Qt::Key_4);
        paintPending();

        PaintWatch surface(d.surface), box(d.text3);
        QTest::keyClicks(d.text3, "07");
        paintPending();
        QVERIFY(!box.painted.isEmpty());
        QVERIFY((surface.painted - d.text3->geometry()).isEmpty());

        surface.painted = {};
        QTest::keyClicks(d.text3, "2\r");
        paintPending();
        QCOMPARE(d.lblMessage->text(), rightVerdict);
        QRegion changed;
        for (const QWidget* w : {static_cast<QWidget*>(d.text3), static_cast<QWidget*>(d.cmdNext),
                                 static_cast<QWidget*>(d.lblMessage)})
            changed += w->geometry();
        QVERIFY(!surface.painted.isEmpty());
        QVERIFY((surface.painted - changed).isEmpty());
    }

    // The gradient and all the beads of a new exercise come in one paint of the surface.
    void newExerciseIsOnePaint() {
        auto tavola = start({1111, 8888});
        QVERIFY(tavola);
        const Drill d(tavola.get());
        d.answer("1111");
        paintPending();

        PaintWatch surface(d.surface);
        QTest::keyClick(d.cmdNext, Qt::Key_Return);
        paintPending();
        QCOMPARE(d.text1->text(), QString("8888"));
        QCOMPARE(surface.paints, 1);
        QCOMPARE(surface.painted.boundingRect(), d.surface->rect()); // all but the opaque controls
        QCOMPARE(d.bead(0, 8)->isVisible(), true);
    }

    void beads_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QList<int>>("digits"); // units, tens, hundreds, thousands
        QTest::newRow("0") << 0 << QList<int>{0, 0, 0, 0};
        QTest::newRow("407") << 407 << QList<int>{7, 0, 4, 0};
        QTest::newRow("1000") << 1000 << QList<int>{0, 0, 0, 1};
        QTest::newRow("9999") << 9999 << QList<int>{9, 9, 9, 9};
    }

    // Each number follows its complement to 9999, so every rod both shows and hides beads again.
    void beads() {
        QFETCH(int, number);
        QFETCH(QList<int>, digits);
        auto tavola = start({9999 - number, number});
        QVERIFY(tavola);
        const Drill d(tavola.get());
        QTest::mouseClick(d.cmdNext, Qt::LeftButton);
        QCOMPARE(d.text1->text(), QString::number(number));

        for (int rod = 0; rod < 4; ++rod) {
            for (int k = 1; k <= 9; ++k) {
                const Shape* bead = d.bead(rod, k);
                QVERIFY(bead);
                QVERIFY2(bead->isVisible() == (k <= digits[rod]),
                         qPrintable(QString("%1 on rod %2").arg(bead->name()).arg(rod)));
            }
        }
        if (number == 0) QVERIFY(d.text2->text().isEmpty());
    }

    void judgedOnce_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("right, back with shift+tab") << "42" << false;
        QTest::newRow("wrong, back with a click") << "24" << true;
    }

    void judgedOnce() {
        QFETCH(QString, first);
        QFETCH(bool, byMouse);
        auto tavola = start({42, 7});
        QVERIFY(tavola);
        const Drill d(tavola.get());

        d.answer(first);
        const drill::Gara counted = tavola->gara();
        const QStringList board = d.scores();
        const QString verdict = d.lblMessage->text();
        const QColor colour = d.lblMessage->textColour();
        QCOMPARE(counted.esatte + counted.errate, 1);

        // Whatever the box holds by then, the verdict stands.
        for (const QString& again : {QString(), QString("42"), QString("9")}) {
            if (byMouse)
                QTest::mouseClick(d.text3, Qt::LeftButton);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), d.text3);
            d.answer(again);
            QCOMPARE(QApplication::focusWidget(), d.cmdNext);
            QCOMPARE(tavola->gara(), counted);
            QCOMPARE(d.scores(), board);
            QCOMPARE(d.lblMessage->text(), verdict);
            QCOMPARE(d.lblMessage->textColour(), colour);
        }

        // The next exercise is judged again.
        QTest::keyClick(d.cmdNext, Qt::Key_Return);
        QCOMPARE(d.text1->text(), QString("7"));
        d.answer("8");
        QCOMPARE(tavola->gara().errate, counted.errate + 1);
        QCOMPARE(d.lblMessage->text(), QString("Sbagliato!! 7"));
    }

    void skipCountsNothing_data() {
        QTest::addColumn<bool>("byShortcut");
        QTest::newRow("alt+n in the answer box") << true;
        QTest::newRow("click on cmdNext") << false;
    }

    // A right answer typed but never sent with Enter is not counted when the exercise is skipped.
    void skipCountsNothing() {
        QFETCH(bool, byShortcut);
        auto tavola = start({42, 7});
        QVERIFY(tavola);
        const Drill d(tavola.get());

        QTest::keyClicks(d.text3, "42");
        if (byShortcut)
            QTest::keyClick(d.text3, Qt::Key_N, Qt::AltModifier);
        else
            QTest::mouseClick(d.cmdNext, Qt::LeftButton);
        QCOMPARE(d.text1->text(), QString("7"));
        QCOMPARE(tavola->gara(), drill::Gara{});
        QCOMPARE(d.scores(), QStringList({"0", "0", "0"}));
        QVERIFY(d.lblMessage->text().isEmpty());
        QVERIFY(d.text3->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), d.text3);
        QVERIFY(!d.surface->isClear());
        QCOMPARE(generator_->mixes, 2);
    }

    void keysOnFocusedNext_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier);
        QTest::newRow("alt+n") << int(Qt::Key_N) << int(Qt::AltModifier);
    }

    // Each key starts the next exercise before it returns, so the digits typed right after it are
    // the answer to the new number.
    void keysOnFocusedNext() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        auto tavola = start({42, 7});
        QVERIFY(tavola);
        const Drill d(tavola.get());

        d.answer("1");
        QCOMPARE(QApplication::focusWidget(), d.cmdNext);
        QTest::keyClick(d.cmdNext, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(d.text1->text(), QString("7"));
        QCOMPARE(QApplication::focusWidget(), d.text3);
        QCOMPARE(tavola->gara(), (drill::Gara{0, 1}));

        d.answer("7");
        QCOMPARE(tavola->gara(), (drill::Gara{1, 1}));
        QCOMPARE(d.lblMessage->text(), rightVerdict);
    }

    void countersStopAtTheirLimit() {
        auto tavola = start({42, 7, 8, 9});
        QVERIFY(tavola);
        const Drill d(tavola.get());
        tavola->setGara({32767, 32766});

        d.answer("1");
        QCOMPARE(tavola->gara(), (drill::Gara{32767, 32767}));
        QCOMPARE(d.scores(), QStringList({"32767", "32767", "65534"}));

        QTest::keyClick(d.cmdNext, Qt::Key_Return);
        d.answer("1");
        QCOMPARE(tavola->gara(), (drill::Gara{32767, 32767}));
        QCOMPARE(d.scores(), QStringList({"32767", "32767", "65534"}));

        QTest::keyClick(d.cmdNext, Qt::Key_Return);
        QCOMPARE(d.text1->text(), QString("8"));
        d.answer("8");
        QCOMPARE(tavola->gara(), (drill::Gara{32767, 32767}));
        QCOMPARE(d.lblMessage->text(), rightVerdict);

        QTest::keyClick(d.cmdNext, Qt::Key_Return);
        QCOMPARE(d.scores(), QStringList({"32767", "32767", "65534"}));
        QTest::keyClick(d.text3, Qt::Key_Backspace);
        const QImage shown = d.surface->grab().toImage();
        QCOMPARE(shown.pixelColor(d.freeTop()), QColor(255, 255, 255));
    }
};

CONTAVEL_TEST_MAIN(CycleTest)
#include "cycle_test.moc"
