// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// A key storm: seeded random keys, held keys and clicks on every control and on the menu bar, with
// the two message boxes answered as they come up and a fresh program after each exit. After every
// event the window must agree with a model kept from what the test sent and what the window showed.
// CONTAVEL_STORM_SEED replays a run, CONTAVEL_STORM_EVENTS sets its length.
#include "tests/window/harness.h"

#include "window/controls/captionlabel.h"
#include "window/controls/picturebutton.h"
#include "window/layout/layout.h"
#include "window/paint/surface.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>
#include <deque>
#include <random>

#ifndef CONTAVEL_STORM_EVENTS
// Used when the environment variable of the same name is unset or does not parse as a number; a
// build can define another length.
#define CONTAVEL_STORM_EVENTS 100000
#endif

namespace {

// The program's own generator, noting each number it hands out.
class RecordingGenerator final : public drill::Generatore {
public:
    // Wraps the drill's generator so that the test learns which number each exercise must show
    // without asking the window.
    explicit RecordingGenerator(std::uint64_t seed)
        : inner_(seed) {}
    void rimescola(std::uint64_t valore) override { inner_.rimescola(valore); }
    double uniforme() override {
        const double r = inner_.uniforme();
        // Scales the draw to the number the test expects on the beads: 0.04275 gives 427.5, which
        // is rounded down to 427.
        last = static_cast<int>(std::floor(10000.0 * r));
        // One draw is taken to mean one new exercise, so a rise in this count is how the storm
        // notices that an exercise has begun.
        ++draws;
        return r;
    }

    int last = -1;
    long draws = 0;

private:
    drill::GeneratoreMisto inner_;
};

// Keys typed through the keyboard as the toolkit routes them: to a grabbing or popup widget first.
QWidget* keyboardTarget() {
    // Mirrors the toolkit's order: a grabber first, then an open popup or the child in it that has
    // focus, then the ordinary focus widget. The result is null when the application has no focus
    // widget, as when no window is active.
    if (QWidget* grabber = QWidget::keyboardGrabber()) return grabber;
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

// What the test expects of the window, from what it has sent and seen.
struct Model {
    // The counters move at the judgement, while the board may lag behind them: a right answer
    // reaches the labels with the next exercise, a wrong one at once.
    int esatte = 0;
    int errate = 0;
    QStringList board{"0", "0", "0"};
    // Set by the first Enter in the answer box and cleared by the next exercise, so further Enters
    // in between add nothing to the counters.
    bool judged = false;
    int number = -1;
    // Draws already accounted for. The generator outlives windows and programs, so its count is
    // compared with this one rather than with zero.
    long draws = 0;
    int altNPending = 0; // Alt+N presses whose click may still come
};

const QStringList latin{"a", "z", "Q", "0", "1", "4", "7", "9", "-", " ", "."};
const QStringList accented{QString::fromUtf8("\u00e8"), QString::fromUtf8("\u00e0"),
                           QString::fromUtf8("\u00f9"), QString::fromUtf8("\u00c9"),
                           QString::fromUtf8("\u00e7")};
// The last entry lies outside the 16-bit range and takes two QChars, so it also tests input longer
// than one code unit.
const QStringList nonLatin{QString::fromUtf8("\u03a9"), QString::fromUtf8("\u0436"),
                           QString::fromUtf8("\u4e03"), QString::fromUtf8("\u0663"),
                           QString::fromUtf8("\U0001F600")};

// Sends the random events and judges the window after them. run() loops over step(), which picks
// one event and notes what it must cause; afterEvent() compares that with the generator, the
// session and the model. Message boxes arrive on another path: BoxWatcher queues a call to
// answer(), which runs while events are processed and leaves its result in answeredYes_ and
// boxesSeen_.
class Storm {
public:
    // One seed feeds both the choice of events and the numbers of the exercises, so it is enough
    // to replay both.
    Storm(std::uint64_t seed, long events)
        : seed_(seed)
        , events_(events)
        , random_(seed)
        , generator_(seed) {}

    // Runs the storm; an empty text means every invariant held after every event.
    QString run() {
        // A failed start skips the loop and is reported as event 0.
        QString failure = startProgram();
        for (event_ = 0; failure.isEmpty() && event_ < events_; ++event_)
            failure = step();
        // The loop has already advanced event_ when a step fails, so the first event is reported
        // as 1. The failure and the recent events go into one arg() call, so a percent sign in the
        // first is not taken for a place marker.
        if (!failure.isEmpty())
            return QStringLiteral("seed %1, event %2 of %3: %4\nlast events: %5")
                .arg(seed_)
                .arg(event_)
                .arg(events_)
                .arg(failure, recent_.join(" | "));
        return {};
    }

    int exercises() const { return exercisesStarted_; }
    int judgements() const { return judgements_; }
    int competitions() const { return competitions_; }
    int programs() const { return programs_; }
    int reactivations() const { return reactivations_; }

private:
    // Uniform from 0 to n - 1; n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool chance(int percent) { return pick(100) < percent; }

    void note(const QString& what) {
        // Keeps the latest 24 notes, enough to show what led up to a failure without growing over
        // a long run.
        recent_.append(what);
        if (recent_.size() > 24) recent_.removeFirst();
    }

    void settle() {
        // Runs queued calls, among them the answers to message boxes. Deferred deletions need the
        // second call, because processEvents() does not carry them out; without it a closed window
        // could linger.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A fresh program, as after the child started it again.
    QString startProgram() {
        // The old session goes first and its pending deletions are carried out before a new one
        // exists, so two programs do not overlap. The generator stays and simply continues its
        // sequence.
        session_.reset();
        settle();
        session_ = std::make_unique<Session>(sources());
        QObject::connect(session_.get(), &Session::finished, [this] { ended_ = true; });
        // Cleared before start(), so that an end signalled during the start itself would still be
        // seen.
        ended_ = false;
        session_->start();
        ++programs_;
        return adoptWindow();
    }

    Sources sources() {
        Sources s;
        s.generatore = &generator_;
        // A counter in place of real time: it yields 1, 2, 3 and so on, whatever the speed of the
        // machine, so a replay does not depend on it.
        s.orologio = [this] { return std::uint64_t(++clock_); };
        // A fixed moment, so that nothing derived from date or time differs between two runs of
        // one seed.
        s.now = [] { return QDateTime(QDate(2026, 12, 22), QTime(9, 5, 7)); };
        return s;
    }

    // The window just built: its first exercise, from zero.
    QString adoptWindow() {
        window_ = session_->window();
        if (!window_) return "no window";
        // Taken from the model, not from the generator: the new window may have drawn its number
        // before this point, and waiting for a draw beyond that one would time out.
        const long before = model_.draws;
        if (!QTest::qWaitFor([&] { return generator_.draws > before; }, 5000))
            return "the new window started no exercise";
        // Keys are aimed at the application's focus widget, and there is none until a window is
        // active.
        if (!QTest::qWaitFor([&] { return window_->isActiveWindow(); }, 5000))
            return "the new window never became active";
        // These are plain pointers into the window just built, so they must be looked up again
        // whenever the window is replaced.
        text3_ = control<QLineEdit>(window_, "Text3");
        text1_ = control<QLineEdit>(window_, "Text1");
        cmdNext_ = control<PictureButton>(window_, "cmdNext");
        cmdExit_ = control<PictureButton>(window_, "cmdExit");
        lblMessage_ = control<CaptionLabel>(window_, "lblMessage");
        labels_ = {control<CaptionLabel>(window_, "lblScore"), control<CaptionLabel>(window_, "lblScore1"),
                   control<CaptionLabel>(window_, "lblScore2")};
        // Counters, board and pending Alt+N presses start from zero with a new window. The draw
        // count and the number must then be copied from the generator, or the first exercise would
        // look like one nobody asked for.
        model_ = Model{};
        model_.draws = generator_.draws;
        model_.number = generator_.last;
        ++exercisesStarted_;
        return checkNewExercise();
    }

    QString checkNewExercise() {
        const QString digits = QString::number(model_.number);
        if (text1_->text() != digits) return "Text1 shows " + text1_->text() + " for " + digits;
        // Units come first: 427 gives 7, 2, 4, 0. The last entry needs no remainder because the
        // number stays below 10000.
        const int rodDigit[4] = {model_.number % 10, model_.number / 10 % 10, model_.number / 100 % 10,
                                 model_.number / 1000};
        for (int rod = 0; rod < 4; ++rod)
            for (int k = 1; k <= drill::perlePerAsta; ++k) {
                // Bead k of a rod must show exactly when k does not exceed the digit: for 427 the
                // first rod shows beads 1 to 7 and hides the rest, and a digit of 0 hides the
                // whole rod.
                const QString name = QString("%1(%2)").arg(layout::beadArrays[rod]).arg(k);
                const Shape* bead = shape(window_, name);
                if (bead->isVisible() != (k <= rodDigit[rod]))
                    return QString("bead %1 wrong for %2").arg(name).arg(model_.number);
            }
        if (!text3_->text().isEmpty()) return "the answer box is not empty at a new exercise";
        if (!lblMessage_->text().isEmpty())
            return "the message stays at a new exercise: " + lblMessage_->text();
        // The gradient marks an exercise not yet touched; afterEvent() demands that it goes with
        // the first key in the answer box.
        if (window_->surface()->isClear()) return "no gradient at a new exercise";
        if (window_->focusWidget() != text3_) return "focus not in the answer box at a new exercise";
        return {};
    }

    QString checkAlways() {
        const drill::Gara gara = window_->gara();
        if (gara.esatte < 0 || gara.errate < 0) return "a negative counter";
        if (gara.esatte != model_.esatte || gara.errate != model_.errate)
            return QString("counters %1/%2, judged %3/%4")
                .arg(gara.esatte)
                .arg(gara.errate)
                .arg(model_.esatte)
                .arg(model_.errate);
        // Compared as text with the model's board, not with the counters, since after a right
        // answer the labels may still hold the older score.
        const QStringList shown{labels_[0]->text(), labels_[1]->text(), labels_[2]->text()};
        if (shown != model_.board)
            return "score labels " + shown.join(',') + ", expected " + model_.board.join(',');
        // The focus: a control that may hold it, or a menu the child opened.
        if (QApplication::activePopupWidget()) return {};
        // The window's own record of its focus child, which remains even while the window is not
        // active.
        QWidget* focus = window_->focusWidget();
        const bool allowed = focus == text3_ || focus == cmdExit_ ||
                             (focus == cmdNext_ && cmdNext_->isEnabled()) || focus == window_->menuBar();
        if (!allowed) return QString("focus on %1").arg(focus ? focus->objectName() : "nothing");
        if (!focus->isVisible() || !focus->isEnabled()) return "focus on a hidden or disabled control";
        return {};
    }

    // One random event, then the invariants.
    QString step() {
        // Offscreen nobody hands the activation back after a menu or a box has closed, as a window
        // manager does: do it here, or every key would go nowhere.
        if (!QApplication::activePopupWidget() && !window_->isActiveWindow()) {
            window_->activateWindow();
            settle();
            // Counted so that the closing summary shows how often the test had to step in.
            ++reactivations_;
        }
        // Fixed before the event is sent, because the event may move the focus; the expectations
        // below refer to the widget that received the key.
        QWidget* target = keyboardTarget();
        // A bar holding the focus with nothing highlighted hands each key on to the drill.
        const bool handedOn = target == window_->menuBar() && !window_->menuBar()->activeAction();
        // The event is then sent straight to the control the bar would pass it to: cmdNext once
        // the exercise is judged, the answer box before that.
        if (handedOn) target = model_.judged ? static_cast<QWidget*>(cmdNext_) : text3_;
        const bool popupOpen = QApplication::activePopupWidget() != nullptr;
        // Enter may change what the box holds, so the text to be judged is saved first.
        const QString before = text3_->text();
        bool mustStart = false; // a new exercise must begin
        bool mustExit = false;
        bool typedInBox = false;
        bool enterInBox = false;
        bool needsLoop = popupOpen || model_.altNPending > 0;
        // answer() sets these two while the event is being handled or in settle(), so they must be
        // reset before anything is sent.
        answeredYes_ = false;
        boxesSeen_ = 0;
        QWidget* expectedFocus = nullptr;

        const auto key = [&](Qt::Key k, const QString& text, Qt::KeyboardModifiers mods = {}) {
            // The text travels with the key code, which lets characters without a code of their
            // own reach the window.
            if (target) QTest::sendKeyEvent(QTest::Click, target, k, text, mods);
        };
        // Called after the key has been sent: target is still the widget that received it, but
        // isEnabled() is read as the key left it.
        const auto onNext = [&] { return !popupOpen && target == cmdNext_ && cmdNext_->isEnabled(); };
        const auto onExit = [&] { return !popupOpen && target == cmdExit_; };

        const int roll = pick(100);
        // A held key takes precedence over the roll, so its repeats follow one another, one to a
        // step, with the full set of checks between them.
        if (heldRepeats_ > 0) {
            // A repeat of a held Enter is no new press: it judges nothing and clicks nothing.
            note("Enter repeat");
            // The final true marks the press as an automatic repeat, which is what sets it apart
            // from a new press.
            if (target) QTest::simulateEvent(target, true, Qt::Key_Return, {}, "\r", true);
            // In the answer box a repeat still has to clear the gradient, but enterInBox stays
            // false, so no judgement is expected from it.
            typedInBox = target == text3_;
            // After the last repeat the release goes to whichever widget has the keyboard by then,
            // which need not be the one that took the press.
            if (--heldRepeats_ == 0 && keyboardTarget())
                QTest::sendKeyEvent(QTest::Release, keyboardTarget(), Qt::Key_Return, "\r", {});
        } else if (popupOpen) {
            // A menu is open: keys and clicks go to it and the drill must not move.
            if (roll < 30) {
                // None of the menu events sets mustStart or mustExit, so afterEvent() rejects a
                // new exercise here unless an earlier Alt+N accounts for it.
                note("menu: Escape");
                key(Qt::Key_Escape, {});
            } else if (roll < 50) {
                note("menu: Down");
                key(Qt::Key_Down, {});
            } else if (roll < 60) {
                note("menu: Return");
                key(Qt::Key_Return, "\r");
            } else if (roll < 75) {
                note("menu: click entry");
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (menu && !menu->actions().isEmpty())
                    QTest::mouseClick(menu, Qt::LeftButton, {},
                                      menu->actionGeometry(menu->actions().first()).center());
            } else if (roll < 85) {
                note("menu: click INFORMAZIONI");
                clickMenuBar(0);
            } else {
                note("menu: character");
                key(Qt::Key_A, "a");
            }
            needsLoop = true;
        } else if (roll < 30) {
            // Out of 100 rolls, 20 type a plain character, 5 an accented one and 5 one from
            // another script.
            const QStringList& set = roll < 20 ? latin : roll < 25 ? accented : nonLatin;
            const QString c = set[pick(set.size())];
            note("type " + c);
            // ASCII letters share their upper-case value with the key code, so "a" becomes Key_A.
            // Accented letters, other scripts and the two-unit character go out as Key_unknown and
            // count by their text alone.
            const Qt::Key code =
                c.size() == 1 && c[0].unicode() < 128 ? Qt::Key(c[0].toUpper().unicode()) : Qt::Key_unknown;
            key(c == " " ? Qt::Key_Space : code, c);
            typedInBox = target == text3_;
            // Space presses a focused button, so this one character can also start an exercise or
            // end the program.
            if (c == " ") mustStart = onNext(), mustExit = onExit();
        } else if (roll < 38) {
            // The child reads the beads and types the number, over whatever is in the box.
            note("type the answer");
            if (target == text3_) {
                // Selects the old content so that the first digit replaces it; otherwise the
                // answer would be appended to earlier stray characters.
                QTest::keyClick(text3_, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(text3_, QString::number(model_.number));
                typedInBox = true;
            }
        } else if (roll < 55) {
            note("Enter");
            key(Qt::Key_Return, "\r");
            enterInBox = target == text3_;
            mustStart = onNext();
            mustExit = onExit();
        } else if (roll < 59) {
            // Held down: this press, then the keyboard's repeats as events of their own, then the release.
            heldRepeats_ = 2 + pick(20);
            note(QString("Enter held, %1 repeats").arg(heldRepeats_));
            QTest::sendKeyEvent(QTest::Press, target, Qt::Key_Return, "\r", {});
            // The press alone must judge, start or exit; the repeats and the release that follow
            // add no expectation of that kind.
            enterInBox = target == text3_;
            mustStart = onNext();
            mustExit = onExit();
        } else if (roll < 65) {
            const bool back = chance(50);
            note(back ? "Shift+Tab" : "Tab");
            QList<QWidget*> ring{text3_, cmdNext_, cmdExit_};
            const qsizetype at = ring.indexOf(target);
            // Going back adds 2 modulo 3, which is one step backwards: from cmdNext (1 + 2) % 3 =
            // 0 is the answer box. Forward from cmdExit, (2 + 1) % 3 wraps to it as well. With the
            // focus in the menu bar no target is predicted.
            if (at >= 0 && !handedOn) expectedFocus = ring[(at + (back ? 2 : 1)) % 3];
            key(back ? Qt::Key_Backtab : Qt::Key_Tab, {}, back ? Qt::ShiftModifier : Qt::NoModifier);
        } else if (roll < 70) {
            note("Space");
            key(Qt::Key_Space, " ");
            typedInBox = target == text3_;
            mustStart = onNext();
            mustExit = onExit();
        } else if (roll < 78) {
            note("Backspace");
            key(Qt::Key_Backspace, "\b");
            typedInBox = target == text3_;
        } else if (roll < 81) {
            note("Alt+N");
            // Counted before the key is sent, since the click may come during the sending or in a
            // later loop. It is an allowance and not a demand: a press that leads to no click
            // fails nothing.
            if (window_->isActiveWindow() && cmdNext_->isEnabled()) ++model_.altNPending;
            key(Qt::Key_N, "n", Qt::AltModifier);
            needsLoop = true;
        } else if (roll < 84) {
            note("Escape");
            key(Qt::Key_Escape, {});
        } else if (roll < 86) {
            note("click answer box");
            // The height is fixed at the middle and the column is random, so the cursor lands at
            // various places in the text.
            QTest::mouseClick(text3_, Qt::LeftButton, {},
                              QPoint(pick(text3_->width()), text3_->height() / 2));
            expectedFocus = text3_;
        } else if (roll < 90) {
            note("click cmdNext");
            QTest::mouseClick(cmdNext_, Qt::LeftButton);
            mustStart = cmdNext_->isEnabled();
        } else if (roll < 91) {
            note("click cmdExit");
            QTest::mouseClick(cmdExit_, Qt::LeftButton);
            mustExit = true;
        } else if (roll < 95) {
            // Labels, beads, the panel and the bare surface take no focus and do nothing. The shapes
            // are the surface's own drawing: a click on one is a click on the surface there.
            QList<std::pair<QString, QPoint>> spots{{"surface", freeTop(window_->surface())}};
            for (const Shape& item : window_->surface()->drawing().shapes())
                if (item.isVisible()) spots.append({item.name(), item.figure().center()});
            const QList<CaptionLabel*> labels =
                window_->surface()->findChildren<CaptionLabel*>(Qt::FindDirectChildrenOnly);
            // One index covers both lists: with 10 spots and 4 labels, 0 to 9 click the surface
            // and 10 to 13 a label. The surface itself is in the list from the start, so the range
            // is not empty.
            const int at = pick(static_cast<int>(spots.size() + labels.size()));
            if (at < spots.size()) {
                note("click " + spots[at].first);
                QTest::mouseClick(window_->surface(), Qt::LeftButton, {}, spots[at].second);
            } else if (CaptionLabel* label = labels[at - spots.size()];
                       label->isVisibleTo(window_) && label->width() > 0 && label->height() > 0) {
                note("click " + label->objectName());
                QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
            }
        } else if (roll < 98) {
            note("click INFORMAZIONI");
            clickMenuBar(0);
            needsLoop = true;
        } else {
            note("click nuovo");
            clickMenuBar(1);
            needsLoop = true;
        }

        // Other events leave queued work lying, so that several inputs can pile up before the loop
        // runs; every 32nd event clears the backlog in any case.
        needsLoop = needsLoop || mustExit || answeredYes_ || event_ % 32 == 0;
        if (needsLoop) settle();
        return afterEvent(before, mustStart, mustExit, typedInBox, enterInBox, expectedFocus);
    }

    void clickMenuBar(int index) {
        QMenuBar* bar = window_->menuBar();
        // value() yields null for an index beyond the last entry, and then nothing is clicked.
        QAction* action = bar->actions().value(index);
        if (action) QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
    }

    QString afterEvent(const QString& before, bool mustStart, bool mustExit, bool typedInBox, bool enterInBox,
                       QWidget* expectedFocus) {
        // The end comes first and a replaced window second, because in both cases the old window
        // and its model no longer apply and a fresh start brings its own checks.
        if (ended_) {
            if (!mustExit) return "the program ended unasked";
            // The count covers this event alone, so exactly one box, the goodbye, must have come
            // up.
            if (boxesSeen_ != 1) return "the program ended without its goodbye";
            return startProgram();
        }
        if (mustExit) return "the exit command did not end the program";
        if (answeredYes_) {
            // The swap of windows may take several turns of the loop; adoptWindow() must not run
            // while the session still names the old one.
            if (!QTest::qWaitFor([&] { return session_->window() != window_; }, 5000))
                return "Yes to a new competition kept the old window";
            ++competitions_;
            return adoptWindow();
        }

        // Enter in the answer box judges the exercise once; the text it judges is what was typed.
        if (enterInBox && !model_.judged) {
            model_.judged = true;
            ++judgements_;
            // Compared as text, not as a number: for 42 an answer of "042", " 42" or an empty box
            // counts as wrong.
            if (before == QString::number(model_.number)) {
                // The counters stop at 32767 instead of wrapping round, and the window is held to
                // the same limit.
                model_.esatte = std::min(model_.esatte + 1, 32767);
            } else {
                model_.errate = std::min(model_.errate + 1, 32767);
                // A wrong answer shows at once. With the board at 2, 0, 2, a right answer makes
                // the counters 3/0 but leaves the labels; a wrong answer in the next exercise
                // turns them to 3, 1, 4 straight away.
                model_.board = {QString::number(model_.esatte), QString::number(model_.errate),
                                QString::number(model_.esatte + model_.errate)};
            }
        }
        // If a number was drawn during the same event, the gradient belongs to the new exercise
        // and may stay. The model's draw count must therefore still be the old one here.
        if (typedInBox && !window_->surface()->isClear() && model_.draws == generator_.draws)
            return "a key in the answer box left the gradient";

        const long started = generator_.draws - model_.draws;
        if (mustStart && started == 0) return "no new exercise";
        // One draw belongs to the event itself and the rest must be covered by Alt+N. If cmdNext
        // is clicked while one Alt+N is pending and two draws appear, one is left over and uses up
        // the pending press; with none pending it is a failure.
        const long unexplained = started - (mustStart ? 1 : 0);
        if (unexplained > model_.altNPending) return QString("%1 new exercises unasked").arg(unexplained);
        if (started > 0) {
            model_.altNPending -= int(unexplained);
            model_.draws = generator_.draws;
            model_.number = generator_.last;
            model_.judged = false;
            // Comes after the judgement above, so right answers that were held back now reach the
            // expected labels.
            model_.board = {QString::number(model_.esatte), QString::number(model_.errate),
                            QString::number(model_.esatte + model_.errate)};
            // If several exercises began in one event, each is counted, but only the last is still
            // on screen to be checked.
            exercisesStarted_ += int(started);
            if (QString f = checkNewExercise(); !f.isEmpty()) return f;
        } else if (enterInBox && QApplication::focusWidget() != cmdNext_) {
            // Holds for an Enter after the judgement too: whenever no new exercise began, the
            // focus has to end on cmdNext.
            return "Enter in the answer box left the focus off cmdNext";
        } else if (expectedFocus && QApplication::focusWidget() != expectedFocus) {
            return "focus moved to " + (QApplication::focusWidget()
                                            ? QApplication::focusWidget()->objectName()
                                            : QString("nothing"));
        }
        return checkAlways();
    }

public:
    // The message boxes, answered as a child would once each is on screen.
    void answer(QMessageBox* box) {
        ++boxesSeen_;
        // Told apart by object name; a box with another name is answered as the new-competition
        // question.
        const bool goodbye = box->objectName() == "goodbyeBox";
        note(goodbye ? "goodbye box" : "new-competition box");
        if (goodbye) {
            // Both ways of closing the box must lead to the end of the program.
            if (chance(50))
                QTest::keyClick(box, Qt::Key_Return);
            else
                box->button(QMessageBox::Ok)->click();
            return;
        }
        // Drawn from the same seeded source as the events, so the answers belong to the replay.
        // Three in four refuse, which lets a competition run on.
        switch (pick(4)) {
        case 0:
            note("Yes");
            // Set before the click, so it already holds whatever the click sets off.
            answeredYes_ = true;
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            break;
        case 1:
            note("No");
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
            break;
        case 2:
            // Enter and Escape must both act as No: answeredYes_ stays false, so the model carries
            // on with the same window and score.
            note("Enter: No");
            QTest::keyClick(box, Qt::Key_Return);
            break;
        default:
            note("Escape: No");
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        }
    }

private:
    std::uint64_t seed_;
    long events_;
    long event_ = 0;
    std::mt19937_64 random_;
    // Declared before session_ and so destroyed after it: the session holds a pointer to the
    // generator and must not outlive it. The same order covers clock_, which the session's time
    // source increments.
    RecordingGenerator generator_;
    std::uint64_t clock_ = 0;
    std::unique_ptr<Session> session_;
    // Becomes null by itself when the window is destroyed, unlike the control pointers below.
    QPointer<Tavola> window_;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text3_ = nullptr;
    PictureButton* cmdNext_ = nullptr;
    PictureButton* cmdExit_ = nullptr;
    CaptionLabel* lblMessage_ = nullptr;
    std::array<CaptionLabel*, 3> labels_{};
    Model model_;
    // Set by the session's finished signal and read after each event.
    bool ended_ = false;
    bool answeredYes_ = false;
    int boxesSeen_ = 0;
    // Kept outside the model, so an Enter held on cmdExit goes on repeating in the window of the
    // next program.
    int heldRepeats_ = 0;
    int reactivations_ = 0;
    QStringList recent_;
    int exercisesStarted_ = 0;
    int judgements_ = 0;
    int competitions_ = 0;
    int programs_ = 0;
};

// Hands each message box to the storm once it is shown.
class BoxWatcher : public QObject {
public:
    explicit BoxWatcher(Storm& storm)
        : storm_(storm) {}

protected:
    // Show arrives while the box is still opening, so the answer is queued and runs once the event
    // loop turns. With the box as context, the call is dropped if the box is destroyed first.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                QMetaObject::invokeMethod(
                    box, [this, box] { storm_.answer(box); }, Qt::QueuedConnection);
        // The event is watched and not consumed; returning true would keep it from the box.
        return false;
    }

private:
    Storm& storm_;
};

// The handler in place before the storm: quietIgnoredKeys() passes other messages on to it, and
// storm() puts it back afterwards.
QtMessageHandler defaultHandler = nullptr;

// Keys that a button or a menu ignores are normal in a storm; everything else is still shown.
void quietIgnoredKeys(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith("Keyboard event not accepted") || message.startsWith("Mouse event")) return;
    defaultHandler(type, context, message);
}

} // namespace

// A scripted case pins down how a held Enter behaves, and the random storm covers the mixtures
// nobody would write by hand.
class StormTest : public QObject {
    Q_OBJECT

private slots:
    // Enter held on cmdNext: its press starts the next exercise, and the repeats that then reach the
    // answer box must not judge that exercise before the child has seen it.
    void heldEnterJudgesOnlyItsPress() {
        ScriptedGenerator generator;
        // The first exercise shows 42 and the second 7, so the displayed number tells which one is
        // up.
        generator.queue({42, 7});
        auto tavola = startedTavola(generator);
        QVERIFY(tavola);
        auto* text3 = control<QLineEdit>(tavola.get(), "Text3");
        auto* cmdNext = control<PictureButton>(tavola.get(), "cmdNext");
        QTest::keyClicks(text3, "42");
        QTest::keyClick(text3, Qt::Key_Return);
        QCOMPARE(tavola->gara(), (drill::Gara{1, 0}));
        // A press without its release: the next exercise has to begin on the press, as the
        // following check of Text1 confirms.
        QTest::keyPress(cmdNext, Qt::Key_Return);
        QCOMPARE(control<QLineEdit>(tavola.get(), "Text1")->text(), QString("7"));
        // The focus is looked up for each repeat, since the new exercise has moved it from cmdNext
        // to the answer box.
        for (int i = 0; i < 5; ++i)
            QTest::simulateEvent(QApplication::focusWidget(), true, Qt::Key_Return, {}, "\r", true);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(tavola->gara(), (drill::Gara{1, 0}));
        QVERIFY(control<CaptionLabel>(tavola.get(), "lblMessage")->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), text3);
        // A new press judges as always.
        QTest::keyClick(text3, Qt::Key_Return);
        // The box is still empty, which is not 7, so this Enter adds one wrong answer.
        QCOMPARE(tavola->gara(), (drill::Gara{1, 1}));
    }

    void storm() {
        bool given = false;
        // An unset variable or text that is no valid number leaves given false; a seed of 0 is
        // accepted when it is written out.
        std::uint64_t seed = qEnvironmentVariable("CONTAVEL_STORM_SEED").toULongLong(&given);
        if (!given) seed = QRandomGenerator::system()->generate64();
        bool counted = false;
        long events = qEnvironmentVariable("CONTAVEL_STORM_EVENTS").toLong(&counted);
        if (!counted) events = CONTAVEL_STORM_EVENTS;
        // Printed before the first event, so the seed is known even if the run crashes or hangs.
        qInfo("storm of %ld events, seed %llu (CONTAVEL_STORM_SEED=%llu replays it)", events,
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));

        // Declared before the watcher, which keeps a reference to it.
        Storm storm(seed, events);
        BoxWatcher watcher(storm);
        qApp->installEventFilter(&watcher);
        defaultHandler = qInstallMessageHandler(quietIgnoredKeys);
        const QString failure = storm.run();
        // The handler and the filter are removed before the check, because QVERIFY2 returns from
        // the function on failure and would leave both installed.
        qInstallMessageHandler(defaultHandler);
        qApp->removeEventFilter(&watcher);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        std::printf("%d exercises, %d judged, %d new competitions, %d program starts, %d reactivations\n",
                    storm.exercises(), storm.judgements(), storm.competitions(), storm.programs(),
                    storm.reactivations());
        // A storm that never judged, restarted or exited would prove little.
        QVERIFY(storm.judgements() > 0 && storm.competitions() > 0 && storm.programs() > 1);
    }
};

CONTAVEL_TEST_MAIN(StormTest)
#include "storm_test.moc"
