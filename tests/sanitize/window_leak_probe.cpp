// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// A window test like the others, linked with an allocation lost at start: it passes as a QtTest run
// and then LeakSanitizer must report the loss when the process ends.
#include "tests/window/harness.h"

#include <QLineEdit>

class WindowLeakProbe : public QObject {
    Q_OBJECT

private slots:
    void windowRuns() {
        ScriptedGenerator generator;
        generator.queue({42});
        auto tavola = startedTavola(generator);
        QVERIFY(tavola);
        QCOMPARE(control<QLineEdit>(tavola.get(), "Text1")->text(), QStringLiteral("42"));
    }
};

CONTAVEL_TEST_MAIN(WindowLeakProbe)
#include "window_leak_probe.moc"
