// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// The commands that end a competition, driven as the user does: "nuovo" with its Yes/No box, the exit
// button with its goodbye box, and the window's close control.
#include "tests/window/harness.h"

#include "desktop/desktopwindow.h"
#include "window/controls/captionlabel.h"
#include "window/controls/picturebutton.h"
#include "window/messageboxes.h"
#include "window/paint/shape.h"
#include "window/paint/surface.h"

#include <QAbstractButton>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

namespace {

// What the test saw of a message box while it was open.
struct BoxSeen {
    // Set once look() finds a visible message box. While it is false the other fields keep their
    // defaults, so the tests check it first.
    bool shown = false;
    bool stuck = false; // the answer did not close it
    QString objectName;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons; // captions without access-key marks, sorted
    QString defaultButton;
    // Read while the box is still open. It stays false when no owner was given or the owner is
    // already destroyed.
    bool ownerVisible = false;
};

// Answers the next modal message box once it is open: its exec() holds the test until then. The
// box is read first and checked after it is gone, so a failed check never leaves it open.
class BoxAnswer : public QObject {
public:
    // Create it before the action that opens the box. Once exec() blocks the test, only the timer,
    // run by the box's own event loop, can still get to the box.
    BoxAnswer(std::function<void(QMessageBox&)> answer, QWidget* owner = nullptr)
        : answer_(std::move(answer))
        , owner_(owner) {
        connect(&poll_, &QTimer::timeout, this, &BoxAnswer::look);
        poll_.start(10);
    }

    BoxSeen seen;

private:
    void look() {
        // Null, or a modal widget of another kind, leaves the timer running for another try 10 ms
        // later.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        // Stopped before the answer is given, so events handled while answering cannot start a
        // second look. One object therefore answers one box at most.
        poll_.stop();
        seen.shown = true;
        seen.objectName = box->objectName();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text().remove('&');
        // Button order differs between platforms; sorting lets the tests compare with a fixed list
        // such as "No", "Sì".
        seen.buttons.sort();
        if (box->defaultButton()) seen.defaultButton = box->defaultButton()->text().remove('&');
        seen.ownerVisible = owner_ && owner_->isVisible();
        answer_(*box);
        // An answer that did nothing would leave exec() waiting for ever. Rejecting the box lets
        // the test go on and fail on the stuck flag instead.
        if (box->isVisible()) {
            seen.stuck = true;
            box->reject();
        }
    }

    std::function<void(QMessageBox&)> answer_;
    // Guarded, because the window may be destroyed before the box is read; it then counts as not
    // visible.
    QPointer<QWidget> owner_;
    QTimer poll_;
};

// A box without the wanted button is left alone, which look() then reports as stuck.
std::function<void(QMessageBox&)> click(QMessageBox::StandardButton which) {
    return [which](QMessageBox& box) {
        if (QAbstractButton* button = box.button(which)) QTest::mouseClick(button, Qt::LeftButton);
    };
}

// The key goes to the focused widget when that lies inside the box, as a real key press would, and
// otherwise to the box itself. The focus is looked up when the answer runs, since the box does not
// exist yet when press() is called.
std::function<void(QMessageBox&)> press(Qt::Key key) {
    return [key](QMessageBox& box) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && box.isAncestorOf(focus) ? focus : &box, key);
    };
}

QLineEdit* box(QWidget* window, const char* name) {
    return control<QLineEdit>(window, name);
}

// Right answers, wrong answers and their total, in that order: 12 right and 3 wrong read "12",
// "3", "15".
QStringList scores(QWidget* window) {
    return {control<CaptionLabel>(window, "lblScore")->text(),
            control<CaptionLabel>(window, "lblScore1")->text(),
            control<CaptionLabel>(window, "lblScore2")->text()};
}

// Names of the beads that show, in the window's order.
QStringList beadsShown(const Tavola* window) {
    QStringList shown;
    for (const Shape& shape : window->surface()->drawing().shapes())
        if (shape.form() == Shape::Form::Circle && shape.isVisible()) shown << shape.name();
    return shown;
}

// Types into whatever the answer box already holds and confirms with Return. Going on to the next
// number takes a separate key on cmdNext.
void answer(QWidget* window, const QString& typed) {
    QTest::keyClicks(box(window, "Text3"), typed);
    QTest::keyClick(box(window, "Text3"), Qt::Key_Return);
}

// Clicks the middle of the entry in the menu bar, as the mouse would. A failed QVERIFY here leaves
// only this helper; the caller goes on and fails when no box is seen.
void chooseNuovo(Tavola* window) {
    QMenuBar* bar = window->menuBar();
    QAction* next = window->findChild<QAction*>("Next");
    QVERIFY(next);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(next).center());
}

// Some locales put a narrow or plain no-break space in a time. As ordinary blanks, "9:05:07",
// U+202F, "AM" equals the "9:05:07 AM" of the test rows.
QString plainBlanks(QString text) {
    return text.replace(QChar(0x202f), ' ').replace(QChar(0xa0), ' ');
}

} // namespace

// Each test builds its own generator and window, so no score or queued number passes from one to
// the next.
class CommandsTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this first and skips the other tests if it fails. The second check proves that
    // the translation is loaded as well as installed, since the box tests compare Italian
    // captions.
    void initTestCase() {
        const QString italian = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_it.qm";
        QVERIFY2(QFile::exists(italian),
                 qPrintable(italian + " is missing: install qt6-translations-l10n for the Italian buttons"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString::fromUtf8("&S\u00ec"));
    }

    void newCompetitionNo_data() {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<int>("key");
        QTest::newRow("enter takes the default") << true << int(Qt::Key_Return);
        QTest::newRow("escape") << true << int(Qt::Key_Escape);
        // The key is not used in this row; byKey selects the click.
        QTest::newRow("click on No") << false << 0;
    }

    void newCompetitionNo() {
        QFETCH(bool, byKey);
        QFETCH(int, key);
        ScriptedGenerator generator;
        generator.queue({42, 407});
        auto tavola = startedTavola(generator);
        QVERIFY(tavola);
        // Nothing here gives the window the keyboard back after the box: it takes it, as on a desktop.
        new DesktopWindow(tavola.get());
        QVERIFY(QTest::qWaitForWindowActive(tavola.get()));
        // 42 is right, so the board reads 1, 0, 1. The next number is then 407, and the "4" typed
        // for it stays unconfirmed, to show that No keeps even a half-typed answer.
        answer(tavola.get(), "42");
        QTest::keyClick(control<PictureButton>(tavola.get(), "cmdNext"), Qt::Key_Return);
        QTest::keyClicks(box(tavola.get(), "Text3"), "4");

        // Taken before the box opens, to be compared with the same values after No.
        const drill::Gara gara = tavola->gara();
        const QStringList board = scores(tavola.get());
        const QStringList beads = beadsShown(tavola.get());
        QCOMPARE(box(tavola.get(), "Text1")->text(), QString("407"));
        QCOMPARE(board, QStringList({"1", "0", "1"}));
        QCOMPARE(beads.size(), 11);

        QSignalSpy confirmed(tavola.get(), &Tavola::newCompetitionConfirmed);
        BoxAnswer no(byKey ? press(Qt::Key(key)) : click(QMessageBox::No), tavola.get());
        chooseNuovo(tavola.get());
        QTRY_VERIFY(no.seen.shown);
        QVERIFY(!no.seen.stuck);
        QCOMPARE(no.seen.objectName, QString("newCompetitionBox"));
        QCOMPARE(no.seen.title, QString("INIZIARE NUOVA GARA"));
        QCOMPARE(no.seen.text, QString("INIZIAMO UNA NUOVA GARA  ?"));
        QCOMPARE(no.seen.icon, QMessageBox::Question);
        QCOMPARE(no.seen.buttons, QStringList({"No", QString::fromUtf8("S\u00ec")}));
        QCOMPARE(no.seen.defaultButton, QString("No"));

        QCOMPARE(confirmed.count(), 0);
        QCOMPARE(tavola->gara(), gara);
        QCOMPARE(box(tavola.get(), "Text1")->text(), QString("407"));
        QCOMPARE(box(tavola.get(), "Text3")->text(), QString("4"));
        QCOMPARE(scores(tavola.get()), board);
        QCOMPARE(beadsShown(tavola.get()), beads);
        QVERIFY(tavola->isVisible());
        // The window has the keyboard again, with the focus back in the answer box.
        QTRY_VERIFY(tavola->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), box(tavola.get(), "Text3"));
        // One mix for each number shown, 42 and 407: answering No draws no further number.
        QCOMPARE(generator.mixes, 2);
    }

    void newCompetitionYes() {
        ScriptedGenerator generator;
        // Sixteen numbers: 101 to 115 for the old window and 116 for the one that replaces it.
        for (int n = 101; n <= 116; ++n)
            generator.queue({n});
        Session session(scriptedSources(generator));
        session.start();
        // The session destroys this window after Yes; the guarded pointer turns null then, which
        // is how the test sees it happen.
        QPointer<Tavola> old = session.window();
        QVERIFY(old);
        QVERIFY(QTest::qWaitForWindowExposed(old));
        QTRY_COMPARE(box(old, "Text1")->text(), QString("101"));

        // 12 right, then 3 wrong: the last wrong answer brings the whole board up to date.
        for (int n = 101; n <= 115; ++n) {
            QCOMPARE(box(old, "Text1")->text(), QString::number(n));
            answer(old, n <= 112 ? QString::number(n) : "0");
            // No step onwards after 115, as that would use up 116, which the new window must show.
            if (n < 115) QTest::keyClick(control<PictureButton>(old, "cmdNext"), Qt::Key_Return);
        }
        QCOMPARE(old->gara(), (drill::Gara{12, 3}));
        QCOMPARE(scores(old), QStringList({"12", "3", "15"}));

        QSignalSpy replaced(&session, &Session::windowReplaced);
        BoxAnswer yes(click(QMessageBox::Yes), old);
        QAction* next = old->findChild<QAction*>("Next");
        QVERIFY(next);
        // The action is triggered directly and returns after the box has closed, so the result can
        // be checked at once. The old window may go later, hence the wait below.
        next->trigger();
        QVERIFY(yes.seen.shown && !yes.seen.stuck);

        QTRY_VERIFY(old.isNull());
        QCOMPARE(replaced.count(), 1);
        Tavola* fresh = session.window();
        QVERIFY(fresh);
        // The signal must carry the very window that the session now gives out.
        QCOMPARE(replaced.first().first().value<Tavola*>(), fresh);
        QVERIFY(QTest::qWaitForWindowExposed(fresh));
        QVERIFY(fresh->isMaximized());
        // The same generator goes on with its sequence.
        QTRY_COMPARE(box(fresh, "Text1")->text(), QString("116"));
        // Fifteen numbers in the old window and one in the new: the generator was neither
        // restarted nor asked twice.
        QCOMPARE(generator.mixes, 16);

        QCOMPARE(fresh->gara(), drill::Gara{});
        QCOMPARE(scores(fresh), QStringList({"0", "0", "0"}));
        QVERIFY(control<CaptionLabel>(fresh, "lblMessage")->text().isEmpty());
        QVERIFY(control<PictureButton>(fresh, "cmdNext")->isEnabled());
        QVERIFY(box(fresh, "Text3")->text().isEmpty());
        // The gradient covers the maximized window from top to bottom.
        QVERIFY(showsGradient(fresh->surface()));
        QTRY_VERIFY(fresh->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), box(fresh, "Text3"));
    }

    void exit_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("click") << "click";
        QTest::newRow("alt+x") << "alt+x";
        QTest::newRow("enter on cmdExit after two tabs") << "tabs";
    }

    void exit() {
        QFETCH(QString, how);
        ScriptedGenerator generator;
        generator.queue({42});
        // The clock moves on after start-up: the box must show the time of the exit command.
        QDateTime now(QDate(2026, 12, 21), QTime(8, 0, 0));
        Sources sources = scriptedSources(generator);
        // Holds a reference to now, which is declared before the session and so outlives it.
        // Assigning now later moves the session's clock.
        sources.now = [&now] { return now; };
        Session session(sources);
        session.start();
        Tavola* tavola = session.window();
        QVERIFY(QTest::qWaitForWindowExposed(tavola));
        QTRY_COMPARE(box(tavola, "Text1")->text(), QString("42"));
        QTRY_VERIFY(tavola->isActiveWindow());
        QSignalSpy windowFinished(tavola, &Tavola::finished);
        QSignalSpy sessionFinished(&session, &Session::finished);
        auto* cmdExit = control<PictureButton>(tavola, "cmdExit");

        // Both day and time differ from those at start-up, so a value kept from then would fail in
        // the text and in the title.
        now = QDateTime(QDate(2026, 12, 22), QTime(9, 5, 7));
        BoxAnswer ok(click(QMessageBox::Ok), tavola);
        if (how == "click") {
            QTest::mouseClick(cmdExit, Qt::LeftButton);
        } else if (how == "alt+x") {
            // Sent to the answer box, because the shortcut has to work while the user is typing
            // there.
            QTest::keyClick(box(tavola, "Text3"), Qt::Key_X, Qt::AltModifier);
        } else {
            QTest::keyClick(box(tavola, "Text3"), Qt::Key_Tab);
            // The second Tab goes to whichever control took the focus from the first.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), cmdExit);
            QTest::keyClick(cmdExit, Qt::Key_Return);
        }
        QTRY_VERIFY(ok.seen.shown);
        QVERIFY(!ok.seen.stuck);
        QVERIFY2(ok.seen.ownerVisible, "the window closed before the goodbye was said");
        QCOMPARE(ok.seen.objectName, QString("goodbyeBox"));

        const QLocale system = QLocale::system();
        // The expected text comes from the functions that goodbyeTexts() checks with fixed
        // locales, as the system's locale is not known here. The checks below do not depend on
        // them.
        QCOMPARE(ok.seen.text, goodbyeText(QTime(9, 5, 7), system));
        QCOMPARE(ok.seen.title, goodbyeTitle(QDate(2026, 12, 22), system));
        QVERIFY(ok.seen.text.startsWith("Ciao a presto. Ore "));
        QVERIFY(ok.seen.title.startsWith("Data "));
        // Accepts "9:05:07" as well as "09.05.07", with any single non-digit as separator. The
        // word boundary keeps out "19:05:07".
        QVERIFY(ok.seen.text.contains(QRegularExpression("\\b0?9\\D05\\D07\\b")));
        QCOMPARE(ok.seen.buttons, QStringList({"OK"}));
        QCOMPARE(ok.seen.icon, QMessageBox::NoIcon);

        QTRY_VERIFY(!tavola->isVisible());
        // Exactly one signal from the window and one from the session: a single exit command must
        // not end either twice.
        QCOMPARE(windowFinished.count(), 1);
        QCOMPARE(sessionFinished.count(), 1);
    }

    void goodbyeTexts_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("date");
        QTest::newRow("it_IT") << "it_IT"
                               << "09:05:07"
                               << "22/12/26";
        QTest::newRow("en_US") << "en_US"
                               << "9:05:07 AM"
                               << "12/22/26";
        QTest::newRow("C") << "C"
                           << "09:05:07"
                           << "22 Dec 2026";
        // Locales whose zone sits in brackets or in front of the time.
        QTest::newRow("es_ES") << "es_ES"
                               << "9:05:07"
                               << "22/12/26";
        QTest::newRow("zh_CN") << "zh_CN"
                               << "09:05:07"
                               << "2026/12/22";
    }

    // The hour 9 shows whether a locale pads it, and day 22 cannot be taken for a month, so the
    // order of the date is plain. Only the time has its blanks evened out; the date must match
    // exactly.
    void goodbyeTexts() {
        QFETCH(QString, locale);
        QFETCH(QString, time);
        QFETCH(QString, date);
        const QLocale where(locale);
        QCOMPARE(plainBlanks(goodbyeText(QTime(9, 5, 7), where)), "Ciao a presto. Ore " + time);
        QCOMPARE(goodbyeTitle(QDate(2026, 12, 22), where), "Data " + date);
    }

    void closeControl() {
        ScriptedGenerator generator;
        auto tavola = startedTavola(generator);
        QVERIFY(tavola);
        // With this attribute Qt counts the window among those whose closing ends the application.
        QVERIFY(tavola->testAttribute(Qt::WA_QuitOnClose));
        // No box is expected. Should one open, it is rejected so that close() returns, and the
        // last check then fails.
        BoxAnswer any([](QMessageBox& box) { box.reject(); });
        QVERIFY(tavola->close());
        QVERIFY(!tavola->isVisible());
        QVERIFY(!any.seen.shown);
    }
};

CONTAVEL_TEST_MAIN(CommandsTest)
#include "commands_test.moc"
