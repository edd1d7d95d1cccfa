// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// What a child can paste into the answer box: pages of text, emoji, accents, control characters and
// digits of other scripts. The box keeps at most 250 units, never half a character, and every such
// answer is judged wrong without stopping the drill.
#include "tests/window/harness.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyleHints>

namespace {

const QString emoji = QString::fromUtf8("\U0001F600");
const QString flag = QString::fromUtf8("\U0001F1EE\U0001F1F9");
const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
const QString accented = QString::fromUtf8("e\u0301");

constexpr int limit = 250;

void paste(QLineEdit* box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

class AnswerBoxTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Tavola> start(std::initializer_list<int> numbers) {
        generator_ = std::make_unique<ScriptedGenerator>();
        generator_->queue(numbers);
        return startedTavola(*generator_);
    }

    std::unique_ptr<ScriptedGenerator> generator_;

private slots:
    void pasteKeepsWholeCharacters_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("cursor"); // where the paste goes into what was typed
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        const QString x250(limit, 'x');
        QTest::newRow("10000 letters") << "" << 0 << QString(10000, 'x') << x250;
        QTest::newRow("10000 digits")
            << "" << 0 << QString("42").repeated(5000) << QString("42").repeated(125);
        QTest::newRow("a and 5000 emoji")
            << "" << 0 << "a" + emoji.repeated(5000) << "a" + emoji.repeated(124);
        QTest::newRow("a and flags") << "" << 0 << "a" + flag.repeated(100) << "a" + flag.repeated(62);
        QTest::newRow("families") << "" << 0 << family.repeated(100) << family.repeated(31);
        QTest::newRow("accented letters")
            << "" << 0 << "x" + accented.repeated(300) << "x" + accented.repeated(124);
        QTest::newRow("accent past the end") << "" << 0 << QString(249, 'x') + accented << QString(249, 'x');
        QTest::newRow("emoji into a full box") << QString(249, 'x') << 249 << emoji << QString(249, 'x');
        QTest::newRow("emoji into the middle")
            << "123" << 1 << emoji.repeated(200) << "1" + emoji.repeated(123) + "23";
        QTest::newRow("exactly the limit") << "" << 0 << emoji.repeated(125) << emoji.repeated(125);
    }

    // The box's limit counts UTF-16 units but cuts only between characters.
    void pasteKeepsWholeCharacters() {
        QFETCH(QString, typed);
        QFETCH(int, cursor);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        auto tavola = start({42});
        QVERIFY(tavola);
        auto* text3 = control<QLineEdit>(tavola.get(), "Text3");
        text3->setText(typed);
        text3->setCursorPosition(cursor);

        paste(text3, pasted);
        QCOMPARE(text3->text(), kept);
        QVERIFY(text3->text().isValidUtf16());
        QVERIFY(text3->text().size() <= limit);
        // Undoing and redoing the paste never brings back what was cut.
        QTest::keyClick(text3, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(text3, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(text3->text(), kept);
    }

    void undoStartsEmpty_data() {
        QTest::addColumn<QString>("how"); // how the exercise under test was reached
        QTest::newRow("start") << "start";
        QTest::newRow("after an answer") << "answer";
        QTest::newRow("after alt+n") << "skip";
        QTest::newRow("after a long paste") << "paste";
    }

    // Nothing from before the exercise comes back: not the box's first text, not an earlier answer.
    void undoStartsEmpty() {
        QFETCH(QString, how);
        auto tavola = start({42, 7});
        QVERIFY(tavola);
        auto* text3 = control<QLineEdit>(tavola.get(), "Text3");
        auto* text1 = control<QLineEdit>(tavola.get(), "Text1");
        if (how == "answer") {
            QTest::keyClicks(text3, "41");
            QTest::keyClick(text3, Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else if (how == "skip") {
            QTest::keyClicks(text3, "41");
            QTest::keyClick(text3, Qt::Key_N, Qt::AltModifier);
        } else if (how == "paste") {
            paste(text3, QString(250, 'x'));
            QTest::keyClick(text3, Qt::Key_N, Qt::AltModifier);
        }
        QCOMPARE(text1->text(), QString(how == "start" ? "42" : "7"));
        QCOMPARE(QApplication::focusWidget(), text3);
        QVERIFY(!text3->isUndoAvailable());
        QTest::keyClick(text3, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text3->text(), QString());

        // What the child types now can still be undone, back to the empty box and no further.
        QTest::keyClicks(text3, "9");
        QVERIFY(text3->isUndoAvailable());
        text3->undo();
        QCOMPARE(text3->text(), QString());
        QVERIFY(!text3->isUndoAvailable());
    }

    void oddAnswersAreWrong_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("only blanks") << "   ";
        QTest::newRow("no-break space") << QString::fromUtf8("\u00a042");
        QTest::newRow("zero-width space") << QString::fromUtf8("42\u200b");
        QTest::newRow("tab") << "4\t2";
        QTest::newRow("escape") << QChar(0x1b) + QString("42");
        QTest::newRow("nul") << QString("4") + QChar(0) + "2";
        QTest::newRow("bell") << "42\a";
        QTest::newRow("delete") << "42\x7f";
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0664\u0662");
        QTest::newRow("fullwidth digits") << QString::fromUtf8("\uff14\uff12");
        QTest::newRow("devanagari digits") << QString::fromUtf8("\u096a\u0968");
        QTest::newRow("superscript digits") << QString::fromUtf8("\u2074\u00b2");
        QTest::newRow("han") << QString::fromUtf8("\u56db\u5341\u4e8c");
        QTest::newRow("cyrillic") << QString::fromUtf8("\u0441\u043e\u0440\u043e\u043a \u0434\u0432\u0430");
        QTest::newRow("emoji") << "4" + emoji + "2";
        QTest::newRow("digits 10000 times") << QString("42").repeated(5000);
    }

    // Pasted, judged with Enter, counted once as wrong; the next exercise still comes with Enter.
    void oddAnswersAreWrong() {
        QFETCH(QString, answer);
        auto tavola = start({42, 7});
        QVERIFY(tavola);
        auto* text3 = control<QLineEdit>(tavola.get(), "Text3");
        auto* text1 = control<QLineEdit>(tavola.get(), "Text1");
        auto* lblMessage = control<QLabel>(tavola.get(), "lblMessage");
        QCOMPARE(text1->text(), QString("42"));

        paste(text3, answer);
        QVERIFY(!text3->text().isEmpty()); // something arrived, so it is the answer being judged
        QTest::keyClick(text3, Qt::Key_Return);
        QCOMPARE(tavola->gara(), (drill::Gara{0, 1}));
        QCOMPARE(lblMessage->text(), QString("Sbagliato!! 42"));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(text1->text(), QString("7"));
        QCOMPARE(QApplication::focusWidget(), text3);
        QVERIFY(text3->text().isEmpty());
    }

    // The cursor shows over the outline of the text beside it, as over the ground: a child sees
    // where the next digit goes. The cursor inverts what lies under it; the box's picture is
    // otherwise the same as with no cursor (read-only).
    void cursorShowsOverOutline_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("at");        // the cursor's place in the text
        QTest::addColumn<bool>("touching"); // whether the cursor crosses the outline there
        QTest::newRow("after one digit") << "1" << 1 << false;
        QTest::newRow("after four digits") << "4072" << 4 << true;
        QTest::newRow("between digits") << "4072" << 2 << true;
        QTest::newRow("before the digits") << "7" << 0 << true;
    }
    void cursorShowsOverOutline() {
        QFETCH(QString, typed);
        QFETCH(int, at);
        QFETCH(bool, touching);
#ifdef Q_OS_WIN
        // Where the cursor meets the last digit's outline depends on how the rasteriser hints the
        // glyph: the Windows build's offscreen font engine ends the "2" a pixel short of it.
        if (at == typed.size() && touching) QSKIP("glyph hinting of the Windows build's offscreen engine");
#endif
        ScriptedGenerator generator;
        generator.queue({4072});
        auto tavola = activeTavola(generator);
        QVERIFY(tavola);
        auto* box = control<QLineEdit>(tavola.get(), "Text3");
        QTest::keyClicks(box, typed);
        box->setCursorPosition(at);
        const int flash = QGuiApplication::styleHints()->cursorFlashTime();
        QGuiApplication::styleHints()->setCursorFlashTime(0); // shown, never blinking
        const QRect place = box->geometry();
        const QImage shown = tavola->surface()->grab(place).toImage();
        QGuiApplication::styleHints()->setCursorFlashTime(flash);
        box->setReadOnly(true);
        const QImage plain = tavola->surface()->grab(place).toImage();
        box->setReadOnly(false);
        QCOMPARE(shown.size(), plain.size());

        const int column = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().x() + 5;
        const QRgb shade = qRgb(0, 0, 0); // the outline of the box's light-blue text
        int first = -1, last = -1, overOutline = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb now = shown.pixel(x, y), before = plain.pixel(x, y);
                if (now == before) continue;
                if (x != column)
                    QFAIL(qPrintable(QStringLiteral("pixel %1, %2 changed beside the cursor").arg(x).arg(y)));
                if (qRgb(255 - qRed(before), 255 - qGreen(before), 255 - qBlue(before)) != (now | 0xff000000))
                    QFAIL(qPrintable(QStringLiteral("pixel %1, %2 is not inverted").arg(x).arg(y)));
                if (first >= 0 && y != last + 1)
                    QFAIL(qPrintable(QStringLiteral("the cursor is broken at row %1").arg(last + 1)));
                if (first < 0) first = y;
                last = y;
                overOutline += (before | 0xff000000) == shade;
            }
        }
        QVERIFY2(last - first + 1 >= 50,
                 qPrintable(QStringLiteral("cursor %1 rows tall").arg(last - first + 1)));
        QCOMPARE(overOutline > 0, touching);
    }

    // The cursor the box draws itself comes and goes as the toolkit's would: shown at once when a
    // digit is typed, blinking at the desktop's rate, gone when the focus leaves the box.
    void cursorBlinks() {
        ScriptedGenerator generator;
        generator.queue({4072});
        auto tavola = activeTavola(generator);
        QVERIFY(tavola);
        auto* box = control<QLineEdit>(tavola.get(), "Text3");
        auto* next = control<QWidget>(tavola.get(), "cmdNext");
        const int flash = QGuiApplication::styleHints()->cursorFlashTime();
        const auto restoreFlash =
            qScopeGuard([flash] { QGuiApplication::styleHints()->setCursorFlashTime(flash); });
        const QRect place = box->geometry();
        const auto shown = [&] {
            const QImage now = tavola->surface()->grab(place).toImage();
            box->setReadOnly(true);
            const QImage plain = tavola->surface()->grab(place).toImage();
            box->setReadOnly(false);
            return now != plain;
        };
        QGuiApplication::styleHints()->setCursorFlashTime(600000); // a blink every five minutes
        QTest::keyClicks(box, "40");
        QVERIFY(shown());
        next->setFocus();
        QVERIFY(!shown());
        box->setFocus();
        QVERIFY(shown());
        QGuiApplication::styleHints()->setCursorFlashTime(4);
        QVERIFY(QTest::qWaitFor([&] { return !shown(); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return shown(); }, 5000));
    }
};

CONTAVEL_TEST_MAIN(AnswerBoxTest)
#include "answerbox_test.moc"
