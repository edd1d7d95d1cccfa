// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "drill/esercizio.h"
#include "drill/sorteggio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

namespace drill {
namespace {

std::vector<int> estrai(Generatore& generatore, const Orologio& orologio, int quanti) {
    std::vector<int> numeri;
    for (int k = 0; k < quanti; ++k)
        numeri.push_back(nuovoEsercizio(generatore, orologio).numero);
    return numeri;
}

const Orologio orologioFermo = [] { return std::uint64_t{1'700'000'000'000'000'000}; };

// Exercises started within one clock tick must still draw fresh numbers.
TEST(GeneratoreMisto, UnchangedClockDoesNotRestartTheSequence) {
    GeneratoreMisto generatore(1);
    const auto primi = estrai(generatore, orologioFermo, 50);
    const auto secondi = estrai(generatore, orologioFermo, 50);
    EXPECT_NE(primi, secondi);
    // Within one run the draws must not be stuck on a single value either.
    EXPECT_NE(std::count(primi.begin(), primi.end(), primi.front()), 50);
}

// Folding the same value twice in a row must not cancel out and return to the earlier state.
TEST(GeneratoreMisto, SameValueTwiceDoesNotCancel) {
    GeneratoreMisto mescolato(7);
    GeneratoreMisto intatto(7);
    mescolato.rimescola(42);
    mescolato.rimescola(42);
    std::array<double, 8> a{};
    std::array<double, 8> b{};
    for (std::size_t k = 0; k < a.size(); ++k) {
        a[k] = mescolato.uniforme();
        b[k] = intatto.uniforme();
    }
    EXPECT_NE(a, b);
}

TEST(GeneratoreMisto, IsDeterministicForEqualSeedAndClock) {
    std::uint64_t tempoA = 5;
    std::uint64_t tempoB = 5;
    GeneratoreMisto a(99);
    GeneratoreMisto b(99);
    EXPECT_EQ(estrai(
                  a, [&] { return tempoA += 3; }, 1000),
              estrai(
                  b, [&] { return tempoB += 3; }, 1000));
}

TEST(GeneratoreMisto, ClockValueAndSeedBothMatter) {
    GeneratoreMisto base(3);
    GeneratoreMisto altroOrologio(3);
    GeneratoreMisto altroSeme(4);
    const auto numeri = estrai(
        base, [] { return std::uint64_t{1}; }, 50);
    EXPECT_NE(numeri, estrai(
                          altroOrologio, [] { return std::uint64_t{2}; }, 50));
    EXPECT_NE(numeri, estrai(
                          altroSeme, [] { return std::uint64_t{1}; }, 50));
}

// Seeds and clock values of zero are the likeliest to leave xoshiro in its all-zero fixed point.
TEST(GeneratoreMisto, ZeroSeedAndZeroClockStillVary) {
    GeneratoreMisto generatore(0);
    const auto numeri = estrai(
        generatore, [] { return std::uint64_t{0}; }, 50);
    EXPECT_NE(std::count(numeri.begin(), numeri.end(), numeri.front()), 50);
}

// Deterministic for the fixed seed and clock; 27.88 is the 0.001 critical value for 9 degrees of freedom.
TEST(GeneratoreMisto, DrawsAreUniformOverTheTenThousandNumbers) {
    constexpr int estrazioni = 100'000;
    GeneratoreMisto generatore(2024);
    std::uint64_t tempo = 0;
    const Orologio orologio = [&] { return ++tempo; };

    std::array<int, 10> classi{};
    bool zero = false;
    bool massimo = false;
    for (int k = 0; k < estrazioni; ++k) {
        const Esercizio esercizio = nuovoEsercizio(generatore, orologio);
        ASSERT_GE(esercizio.numero, 0);
        ASSERT_LE(esercizio.numero, numeroMassimo);
        ++classi[static_cast<std::size_t>(esercizio.numero / 1000)];
        zero = zero || esercizio.numero == 0;
        massimo = massimo || esercizio.numero == numeroMassimo;
    }

    const double attese = estrazioni / 10.0;
    double chiQuadro = 0;
    for (const int osservate : classi)
        chiQuadro += (osservate - attese) * (osservate - attese) / attese;
    EXPECT_LT(chiQuadro, 27.88);
    EXPECT_TRUE(zero);
    EXPECT_TRUE(massimo);
}

TEST(GeneratoreMisto, UniformStaysInHalfOpenUnitInterval) {
    GeneratoreMisto generatore(11);
    for (int k = 0; k < 10'000; ++k) {
        const double r = generatore.uniforme();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

TEST(OrologioDiSistema, CountsNanosecondsOfTheSystemClock) {
    using namespace std::chrono;
    const auto prima = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    const std::uint64_t lettura = orologioDiSistema();
    const auto dopo = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_GE(lettura, static_cast<std::uint64_t>(prima));
    EXPECT_LE(lettura, static_cast<std::uint64_t>(dopo));
}

} // namespace
} // namespace drill
