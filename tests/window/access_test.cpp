// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// What assistive tools find in the window: the controls by name, the abacus as one picture, and
// nothing that tells the current number; what a screen reader is given to say after an answer.
#include "tests/window/harness.h"

#include "window/controls/captionlabel.h"
#include "window/controls/picturebutton.h"
#include "window/paint/surface.h"

#include "drill/numlett.h"

#include <QAccessible>
#include <QLineEdit>

namespace {

using Node = std::pair<QAccessible::Role, QString>;

// Takes direct children only, in index order, so comparing the result also checks the order in
// which a tool meets the controls.
QList<Node> namedChildren(QAccessibleInterface* iface) {
    QList<Node> nodes;
    for (int i = 0; i < iface->childCount(); ++i)
        nodes.append({iface->child(i)->role(), iface->child(i)->text(QAccessible::Name)});
    return nodes;
}

// Every text an assistive tool can read off the tree below iface, in any order.
QStringList everythingReadable(QAccessibleInterface* iface) {
    // Empty texts are kept; they can match neither the digits nor the words searched for.
    QStringList texts{iface->text(QAccessible::Name), iface->text(QAccessible::Description),
                      iface->text(QAccessible::Value), iface->text(QAccessible::Help)};
    // Both interfaces are null on nodes that do not offer them, hence the tests. They can expose
    // content that appears in none of the four texts above.
    if (auto* text = iface->textInterface()) texts.append(text->text(0, text->characterCount()));
    if (auto* value = iface->valueInterface()) texts.append(value->currentValue().toString());
    for (int i = 0; i < iface->childCount(); ++i)
        texts += everythingReadable(iface->child(i));
    return texts;
}

} // namespace

class AccessTest : public QObject {
    Q_OBJECT

private:
    // The numbers come up in the order given, the first as soon as the window starts, so the queue
    // is filled before startedTavola. The result can be null, which is why callers verify it
    // first.
    std::unique_ptr<Tavola> start(std::initializer_list<int> numbers) {
        generator_ = std::make_unique<ScriptedGenerator>();
        generator_->queue(numbers);
        return startedTavola(*generator_);
    }
    // The interface belongs to Qt's accessibility cache; callers must not delete it.
    static QAccessibleInterface* of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

    // A member because the window still draws from it after start returns. Each window is local to
    // its test and so is gone before the next start replaces the generator.
    std::unique_ptr<ScriptedGenerator> generator_;

private slots:
    void controlsByName() {
        auto tavola = start({4072});
        QVERIFY(tavola);
        QAccessibleInterface* surface = of(tavola->surface());
        QCOMPARE(surface->text(QAccessible::Name), QString("Esercizio"));
        const QList<Node> expected{
            {QAccessible::Graphic, "Abaco"},
            {QAccessible::StaticText, "Risposte esatte"},
            {QAccessible::StaticText, "Risposte esatte: 0"},
            {QAccessible::StaticText, "Risposte errate: 0"},
            {QAccessible::StaticText, "Risposte totali: 0"},
            {QAccessible::StaticText, "Risposte totali"},
            {QAccessible::StaticText, "Risposte errate"},
            {QAccessible::StaticText, ""}, // the message, empty until an answer
            {QAccessible::Button, "Esci"},
            {QAccessible::Button, "Nuovo calcolo"},
            {QAccessible::EditableText, "Risposta"},
        };
        QCOMPARE(namedChildren(surface), expected);
        // Going from index to child and back must give the same index, or a tool could not find
        // its way from a control to its neighbours.
        for (int i = 0; i < surface->childCount(); ++i)
            QCOMPARE(surface->indexOfChild(surface->child(i)), i);

        QAccessibleInterface* abacus = surface->child(0);
        // No children, value, text or description: any of these could give away the beads' number.
        // The picture must still have a place and be visible.
        QCOMPARE(abacus->childCount(), 0);
        QVERIFY(!abacus->valueInterface() && !abacus->textInterface());
        QCOMPARE(abacus->parent(), surface);
        QVERIFY(abacus->rect().isValid());
        QVERIFY(!abacus->state().invisible);
        QCOMPARE(abacus->text(QAccessible::Description), QString());

        QAccessibleInterface* menuBar = of(tavola->menuWidget());
        QCOMPARE(menuBar->text(QAccessible::Name), QString("Menu"));
        QCOMPARE(namedChildren(menuBar),
                 QList<Node>({{QAccessible::MenuItem, "INFORMAZIONI"}, {QAccessible::MenuItem, "nuovo"}}));
    }

    // Whatever the exercise, neither its digits nor its words can be read off the tree.
    void numberNowhere_data() {
        QTest::addColumn<int>("number");
        QTest::newRow("four digits") << 4072;
        QTest::newRow("all beads") << 9999;
        QTest::newRow("no bead") << 0; // words are empty: only the digit counts
        QTest::newRow("one digit") << 7;
    }
    void numberNowhere() {
        QFETCH(int, number);
        auto tavola = start({number});
        QVERIFY(tavola);
        // Both forms are searched for, since either one would give the answer away.
        const QString digits = QString::number(number);
        const QString words = QString::fromStdString(drill::numlett(drill::Importo::daIntero(number)));
        // Shows that the window really holds this exercise; without it the search below could pass
        // for the wrong reason.
        QCOMPARE(control<QLineEdit>(tavola.get(), "Text1")->text(), digits);

        const QStringList readable = everythingReadable(of(tavola.get()));
        // Matches the digits only as a complete number: for 7, "n. 7" matches but "17" does not.
        const QRegularExpression asNumber(QStringLiteral("(^|\\D)%1(\\D|$)").arg(digits));
        for (const QString& text : readable) {
            // The score labels count answers, not the exercise; none is given yet.
            if (text.startsWith("Risposte ") && text.endsWith(": 0")) continue;
            if (text.contains("Via dei Tigli")) continue; // the address in the menu has its own numbers
            QVERIFY2(!asNumber.match(text).hasMatch(), qPrintable(text));
            // Zero has empty words, and every text contains the empty string, so that case must be
            // let through first.
            QVERIFY2(words.isEmpty() || !text.contains(words, Qt::CaseInsensitive), qPrintable(text));
        }
    }

    // After Enter the button that takes the focus carries the verdict and the scores it counts in,
    // as the board shows them (a right answer moves the board only at the next exercise); the next
    // exercise takes them off again.
    void saidAfterAnswer_data() {
        QTest::addColumn<QStringList>("before"); // answers to the exercises before, each right
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("said");
        const QString right = QString::fromUtf8("Esatto, \u00e8 incredibile!!!");
        QTest::newRow("right") << QStringList() << "4072" << right
                               << right + " Risposte esatte: 0. Risposte totali: 0.";
        QTest::newRow("right after a right one")
            << QStringList{"4072"} << "15" << right << right + " Risposte esatte: 1. Risposte totali: 1.";
        QTest::newRow("wrong") << QStringList() << "4027"
                               << "Sbagliato!! 4072"
                               << "Sbagliato!! 4072. Risposte errate: 1. Risposte totali: 1.";
        QTest::newRow("wrong after a right one") << QStringList{"4072"} << "51"
                                                 << "Sbagliato!! 15"
                                                 << "Sbagliato!! 15. Risposte errate: 1. Risposte totali: 2.";
        QTest::newRow("empty") << QStringList() << ""
                               << "Sbagliato!! 4072"
                               << "Sbagliato!! 4072. Risposte errate: 1. Risposte totali: 1.";
    }
    void saidAfterAnswer() {
        QFETCH(QStringList, before);
        QFETCH(QString, typed);
        QFETCH(QString, verdict);
        QFETCH(QString, said);
        auto tavola = start({4072, 15, 300});
        QVERIFY(tavola);
        auto* text3 = control<QLineEdit>(tavola.get(), "Text3");
        auto* cmdNext = control<PictureButton>(tavola.get(), "cmdNext");
        const QString hint = cmdNext->toolTip();
        QCOMPARE(of(cmdNext)->text(QAccessible::Description), hint);
        for (const QString& answer : before) {
            QTest::keyClicks(text3, answer);
            QTest::keyClick(text3, Qt::Key_Return);
            QTest::keyClick(cmdNext, Qt::Key_Return);
        }

        QTest::keyClicks(text3, typed);
        QTest::keyClick(text3, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), cmdNext);
        QCOMPARE(of(cmdNext)->text(QAccessible::Description), said + ' ' + hint);
        QCOMPARE(of(control<CaptionLabel>(tavola.get(), "lblMessage"))->text(QAccessible::Name), verdict);
        // Each score said is the one its label shows, and is named so.
        for (const char* name : {"lblScore", "lblScore1", "lblScore2"}) {
            auto* label = control<CaptionLabel>(tavola.get(), name);
            const QString shown = label->nameFor(label->text());
            QCOMPARE(of(label)->text(QAccessible::Name), shown);
            if (said.contains(shown.section(':', 0, 0) + ':'))
                QVERIFY2(said.contains(shown + '.'), qPrintable(shown));
        }

        QTest::keyClick(cmdNext, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), text3);
        QCOMPARE(of(cmdNext)->text(QAccessible::Description), hint);
    }

    // The score labels' names follow their captions.
    void scoreNames() {
        auto tavola = start({4072, 15, 300});
        QVERIFY(tavola);
        auto* text3 = control<QLineEdit>(tavola.get(), "Text3");
        QTest::keyClicks(text3, "4072");
        QTest::keyClick(text3, Qt::Key_Return);
        QTest::keyClick(control<PictureButton>(tavola.get(), "cmdNext"), Qt::Key_Return);
        // The second exercise is 15, so 16 is wrong: one right, one wrong, two in total.
        QTest::keyClicks(text3, "16");
        QTest::keyClick(text3, Qt::Key_Return);
        // Asks for the name at the time of the call, so it reflects the caption after both
        // answers.
        const auto name = [&](const char* label) {
            return of(control<CaptionLabel>(tavola.get(), label))->text(QAccessible::Name);
        };
        QCOMPARE(name("lblScore"), QString("Risposte esatte: 1"));
        QCOMPARE(name("lblScore1"), QString("Risposte errate: 1"));
        QCOMPARE(name("lblScore2"), QString("Risposte totali: 2"));
    }
};

// The moc include that follows is needed because a Q_OBJECT class is defined in this source file
// rather than in a header.
CONTAVEL_TEST_MAIN(AccessTest)
#include "access_test.moc"
