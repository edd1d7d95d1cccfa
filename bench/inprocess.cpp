// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// In-process benchmarks on the offscreen platform: the new-exercise sequence with the repaint it
// causes against the reference window of the same size repainted whole (a text box as large as the
// answer box and in its type size on a bare window, as bench/bare.cpp's), the number words, one
// judgement.
#include "desktop/application.h"
#include "desktop/drawingthreads.h"
#include "window/tavola.h"

#include "drill/esercizio.h"
#include "drill/gara.h"
#include "drill/numlett.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

drill::GeneratoreMisto generatore(1234);

std::unique_ptr<Tavola> shownWindow() {
    auto tavola = std::make_unique<Tavola>(Sources{.generatore = &generatore});
    tavola->showMaximized();
    if (!QTest::qWaitForWindowExposed(tavola.get())) return nullptr;
    QCoreApplication::processEvents();
    return tavola;
}

// Paints what is waiting to be painted, as the event loop would before going idle.
void paintPending() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::processEvents();
}

void newExercise(benchmark::State& state) {
    const auto tavola = shownWindow();
    if (!tavola) return state.SkipWithError("no window");
    for (auto _ : state) {
        tavola->nuovoCalcolo();
        paintPending();
    }
}
BENCHMARK(newExercise)->Unit(benchmark::kMicrosecond);

// The reference: a bare window, maximized as the drill's, with its text box, filled anew.
void bareRepaint(benchmark::State& state) {
    QWidget bare;
    bare.setAutoFillBackground(true);
    auto* box = new QLineEdit(&bare);
    box->setGeometry(192, 488, 337, 61);
    QFont large = box->font();
    large.setPointSize(48);
    box->setFont(large);
    box->setFocus();
    bare.showMaximized();
    if (!QTest::qWaitForWindowExposed(&bare)) return state.SkipWithError("no window");
    QCoreApplication::processEvents();
    for (auto _ : state) {
        bare.update();
        box->update();
        paintPending();
    }
}
BENCHMARK(bareRepaint)->Unit(benchmark::kMicrosecond);

void numlettAll(benchmark::State& state) {
    for (auto _ : state)
        for (int n = 0; n <= drill::numeroMassimo; ++n)
            benchmark::DoNotOptimize(drill::numlett(drill::Importo::daIntero(n)));
}
BENCHMARK(numlettAll)->Unit(benchmark::kMicrosecond);

void judgement(benchmark::State& state) {
    drill::Gara gara;
    const std::string number = "4072";
    std::string answer = "4072";
    for (auto _ : state) {
        benchmark::DoNotOptimize(answer.data());
        if (drill::rispostaEsatta(number, answer))
            drill::contaEsatta(gara);
        else
            drill::contaErrata(gara);
        benchmark::DoNotOptimize(gara);
        gara = {};
    }
}
BENCHMARK(judgement);

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!startDrawingThreads()) return 1; // as the program draws
    QApplication application(argc, argv);
    prepareApplication(application);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
