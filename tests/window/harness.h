// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

// What the window tests share: a prepared application, numbers chosen by the test, a started window.

#include "desktop/application.h"
#include "desktop/session.h"
#include "window/paint/surface.h"
#include "window/tavola.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTest>

#include <deque>
#include <memory>

// Draws exactly the numbers a test queues, then 0.
class ScriptedGenerator final : public drill::Generatore {
public:
    void queue(std::initializer_list<int> numbers) { numbers_.insert(numbers_.end(), numbers); }
    void rimescola(std::uint64_t valore) override {
        lastMixed = valore;
        ++mixes;
    }
    double uniforme() override {
        int n = 0;
        if (!numbers_.empty()) {
            n = numbers_.front();
            numbers_.pop_front();
        }
        return (n + 0.5) / 10000.0;
    }

    std::uint64_t lastMixed = 0;
    int mixes = 0;

private:
    std::deque<int> numbers_;
};

inline Sources scriptedSources(ScriptedGenerator& generator) {
    return Sources{.generatore = &generator,
                   .orologio = [] { return std::uint64_t{1234}; },
                   .now = [] { return QDateTime(QDate(2026, 12, 22), QTime(9, 5, 7)); }};
}

// A window shown and started as at program start, its first exercise on screen.
inline std::unique_ptr<Tavola> startedTavola(ScriptedGenerator& generator) {
    auto tavola = std::make_unique<Tavola>(scriptedSources(generator));
    tavola->show();
    tavola->activateWindow();
    if (!QTest::qWaitForWindowExposed(tavola.get())) return nullptr;
    QCoreApplication::processEvents(); // the queued start-up runs here
    return tavola;
}

// The same, once the window is the active one, as it is for the keyboard.
inline std::unique_ptr<Tavola> activeTavola(ScriptedGenerator& generator) {
    auto tavola = startedTavola(generator);
    if (!tavola) return nullptr;
    tavola->activateWindow();
    if (!QTest::qWaitForWindowActive(tavola.get())) return nullptr;
    return tavola;
}

namespace drill {
// Lets QCOMPARE print both scores when they differ.
inline char* toString(const Gara& gara) {
    return QTest::toString(QStringLiteral("{esatte %1, errate %2}").arg(gara.esatte).arg(gara.errate));
}
} // namespace drill

template <typename T> T* control(QWidget* window, const char* name) {
    return window->findChild<T*>(QString::fromUtf8(name));
}

// A shape of the window's drawing, by its name in the layout.
inline const Shape* shape(const Tavola* window, const QString& name) {
    return window->surface()->drawing().find(name);
}

// Places near the top and the bottom edge of the window surface that no control covers.
inline QPoint freeTop(const QWidget* surface) {
    return {surface->width() - 5, 3};
}
inline QPoint freeBottom(const QWidget* surface) {
    return {surface->width() - 5, surface->height() - 4};
}

// Whether the surface shows the gradient there: dark red (180, 0, ~0) on top, violet (180, 0, ~255) below.
inline bool showsGradient(QWidget* surface) {
    const QImage shown = surface->grab().toImage();
    const QColor top = shown.pixelColor(freeTop(surface));
    const QColor bottom = shown.pixelColor(freeBottom(surface));
    return top.red() == 180 && top.green() == 0 && top.blue() <= 5 && bottom.red() == 180 &&
           bottom.green() == 0 && bottom.blue() >= 250;
}

// A picture as the build made it, at one size, as the window's icons read it: on Windows the
// rendering the build machine made (there is no SVG module there), elsewhere the SVG image plugin's.
inline QImage builtPicture(const QString& file, QSize size) {
#ifdef Q_OS_WIN
    const QString name = QFileInfo(file).completeBaseName();
    QImageReader reader(QStringLiteral(":/contavel/rendered/%1-%2.png").arg(name).arg(size.width()));
    return reader.read()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .convertToFormat(QImage::Format_ARGB32);
#else
    QImageReader reader(file);
    reader.setScaledSize(size);
    return reader.read().convertToFormat(QImage::Format_ARGB32);
#endif
}

#define CONTAVEL_TEST_MAIN(TestObject)                                                                       \
    int main(int argc, char* argv[]) {                                                                       \
        /* Offscreen always; a test run may give it options such as its screens. */                          \
        if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith("offscreen"))                                \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                         \
        QApplication application(argc, argv);                                                                \
        prepareApplication(application);                                                                     \
        TestObject test;                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
