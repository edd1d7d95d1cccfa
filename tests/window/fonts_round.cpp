// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// One round in the window as the program starts it, in whatever fonts the font configuration of
// the environment offers: the number's digits typed into the answer box, Enter, the verdict judged
// right and drawn, then Exit and the goodbye box's OK. The status is the program's own, or says on
// the error stream which step failed.
#include "tests/window/harness.h"

#include "desktop/ending.h"
#include "desktop/startup.h"
#include "window/controls/captionlabel.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int failed = 3;

void fail(const char* step) {
    std::fprintf(stderr, "fonts_round: %s\n", step);
    QCoreApplication::exit(failed);
}

// Pixels of the label's text colour where the window shows the label.
int inkOf(Tavola& window, const CaptionLabel& label) {
    const QImage shown = window.grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    const QRect area(QPointF(label.mapTo(&window, QPoint()) * ratio).toPoint(), label.size() * ratio);
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (shown.valid(x, y) && shown.pixelColor(x, y) == label.textColour()) ++ink;
    return ink;
}

void play(Tavola* window) {
    if (!window || !QTest::qWaitForWindowExposed(window)) return fail("the window never showed");
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) return fail("the window never became active");
    auto* answer = control<QLineEdit>(window, "Text3");
    auto* verdict = control<CaptionLabel>(window, "lblMessage");
    auto* exit = control<QWidget>(window, "cmdExit");
    if (!answer || !verdict || !exit) return fail("a control is missing");

    QTest::keyClicks(answer, "4072");
    QTest::keyClick(answer, Qt::Key_Return);
    if (verdict->text() != QString::fromUtf8("Esatto, \u00e8 incredibile!!!"))
        return fail("the answer was not judged right");
    if (inkOf(*window, *verdict) == 0) return fail("the verdict was not drawn");

    // The goodbye box holds the round in its own loop until its OK is clicked.
    auto* goodbye = new QTimer(window);
    QObject::connect(goodbye, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible() && box->objectName() == "goodbyeBox")
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    goodbye->start(10);
    QTest::mouseClick(exit, Qt::LeftButton);
}

} // namespace

int main(int argc, char* argv[]) {
    StartUp startUp;
    QApplication application(argc, argv);
    startUp.prepare(application);

    ScriptedGenerator generator;
    generator.queue({4072});
    Session session(scriptedSources(generator));
    Ending ending(session);
    session.start();
    QTimer::singleShot(0, [&session] { play(session.window()); });
    return ending.status(application.exec());
}
