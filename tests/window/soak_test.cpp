// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// A long day in one process: thousands of exercises answered through the window and a thousand new
// competitions, each destroying the window and building it again. Resident memory after warm-up
// must stay flat; the sanitized run leaves the figure out (its allocator keeps freed memory on
// purpose) and checks for leaks instead.
#include "tests/window/harness.h"

#include "window/controls/picturebutton.h"

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#ifndef CONTAVEL_SOAK_COMPETITIONS
#define CONTAVEL_SOAK_COMPETITIONS 1000
#endif

namespace {

constexpr int exercisesPerCompetition = 10;
constexpr int warmUp = 100; // competitions before the first reading

// Resident memory in bytes, after handing freed heap back so that only what is kept counts.
long residentBytes() {
    malloc_trim(0);
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// Says Yes to every new-competition box as soon as it is shown.
class SayYes : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                QMetaObject::invokeMethod(
                    box, [box] { box->button(QMessageBox::Yes)->click(); }, Qt::QueuedConnection);
        return false;
    }
};

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void longDay() {
        const int competitions = CONTAVEL_SOAK_COMPETITIONS;
        drill::GeneratoreMisto generator(20261222);
        Sources sources{.generatore = &generator};
        Session session(sources);
        session.start();
        SayYes yes;
        qApp->installEventFilter(&yes);

        [[maybe_unused]] long baseline = 0;
        int exercises = 0;
        int right = 0;
        for (int competition = 0; competition < competitions; ++competition) {
            QPointer<Tavola> tavola = session.window();
            QVERIFY(tavola);
            auto* text1 = control<QLineEdit>(tavola, "Text1");
            auto* text3 = control<QLineEdit>(tavola, "Text3");
            auto* cmdNext = control<PictureButton>(tavola, "cmdNext");
            QVERIFY(QTest::qWaitFor([&] { return cmdNext->isEnabled(); }, 5000)); // the first exercise is up
            for (int i = 0; i < exercisesPerCompetition; ++i, ++exercises) {
                // Every third answer wrong, so both counters and the whole board move.
                const bool wrong = exercises % 3 == 2;
                QTest::keyClicks(text3, wrong ? QStringLiteral("x") : text1->text());
                QTest::keyClick(text3, Qt::Key_Return);
                right += wrong ? 0 : 1;
                QTest::keyClick(cmdNext, Qt::Key_Return);
            }
            QCOMPARE(int(tavola->gara().esatte) + int(tavola->gara().errate), exercisesPerCompetition);

            tavola->findChild<QAction*>("Next")->trigger();
            QVERIFY(QTest::qWaitFor([&] { return tavola.isNull() && session.window(); }, 5000));
            if (competition + 1 == warmUp) baseline = residentBytes();
        }
        qApp->removeEventFilter(&yes);
        QCOMPARE(exercises, competitions * exercisesPerCompetition);
        QVERIFY(right > 0);

#ifndef CONTAVEL_SANITIZE
        const long growth = residentBytes() - baseline;
        // Printed directly: QtTest stops passing messages on after the offscreen platform's notices.
        std::printf("%d exercises, %d new competitions: resident memory after warm-up grew by %.1f KiB "
                    "(%.2f KiB per competition)\n",
                    exercises, competitions, growth / 1024.0, growth / 1024.0 / (competitions - warmUp));
        QVERIFY2(growth < 2 * 1024 * 1024, qPrintable(QString("grew by %1 bytes").arg(growth)));
#else
        std::printf("%d exercises, %d new competitions\n", exercises, competitions);
#endif
    }
};

CONTAVEL_TEST_MAIN(SoakTest)
#include "soak_test.moc"
