// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "drill/gara.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace drill {
namespace {

// Checks what is derived from a score, namely the background tint and the captions, as well as the
// counting itself and the gradient colours. The parameterised tests fill a Gara from a case or
// start from zero counts, call the functions and compare with fixed values. Each test builds its
// own Gara, so no count carries over and the tests can run in any order.
struct CasoTinta {
    const char* nome;
    std::int16_t esatte;
    std::int16_t errate;
    Colore tinta;
};

class Tinta : public testing::TestWithParam<CasoTinta> {};

TEST_P(Tinta, FollowsTheScoreAndCapsAt255) {
    const auto& caso = GetParam();
    const Colore c = tintaSfondo(Gara{caso.esatte, caso.errate});
    // The unary plus promotes each std::uint8_t to int, so a failure prints a plain number rather
    // than a character.
    EXPECT_EQ(+c.r, +caso.tinta.r);
    EXPECT_EQ(+c.g, +caso.tinta.g);
    EXPECT_EQ(+c.b, +caso.tinta.b);
}

// Blue rises by 50 for each wrong answer: four give 225, while five would give 275 and are held at
// 255. Green reaches 255 exactly at 130 right answers and red at 235 wrong ones. The negative pair
// works out to -80, -75 and -4975, which all clamp to 0.
INSTANTIATE_TEST_SUITE_P(Cases, Tinta,
                         testing::Values(CasoTinta{"Start", 0, 0, {20, 125, 25}},
                                         CasoTinta{"OneWrong", 0, 1, {21, 125, 75}},
                                         CasoTinta{"FourWrong", 0, 4, {24, 125, 225}},
                                         CasoTinta{"FiveWrong", 0, 5, {25, 125, 255}},
                                         CasoTinta{"GreenOneBelowCap", 129, 0, {20, 254, 25}},
                                         CasoTinta{"GreenCapped", 130, 0, {20, 255, 25}},
                                         CasoTinta{"RedCapped", 0, 235, {255, 125, 255}},
                                         // 50 * 655 + 25 no longer fits in 16 bits.
                                         CasoTinta{"BluePast16Bits", 0, 655, {255, 125, 255}},
                                         CasoTinta{"BothSaturated", 32767, 32767, {255, 255, 255}},
                                         CasoTinta{"NegativeClampsToZero", -200, -100, {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.nome); });

struct CasoPunteggio {
    const char* nome;
    std::int16_t esatte;
    std::int16_t errate;
    const char* testoEsatte;
    const char* testoErrate;
    const char* testoTotale;
};

class Punteggio : public testing::TestWithParam<CasoPunteggio> {};

TEST_P(Punteggio, ShowsPlainDecimalCounts) {
    const auto& caso = GetParam();
    const Gara gara{caso.esatte, caso.errate};
    EXPECT_EQ(punteggioEsatte(gara), caso.testoEsatte);
    EXPECT_EQ(punteggioErrate(gara), caso.testoErrate);
    EXPECT_EQ(punteggioTotale(gara), caso.testoTotale);
}

// 20000 + 12768 is 32768, one past the std::int16_t maximum, so a total narrowed to 16 bits would
// come out negative.
INSTANTIATE_TEST_SUITE_P(
    Cases, Punteggio,
    testing::Values(CasoPunteggio{"Zero", 0, 0, "0", "0", "0"},
                    CasoPunteggio{"TwelveAndThree", 12, 3, "12", "3", "15"},
                    CasoPunteggio{"TotalPast16Bits", 20000, 12768, "20000", "12768", "32768"},
                    CasoPunteggio{"BothSaturated", 32767, 32767, "32767", "32767", "65534"}),
    [](const auto& info) { return std::string(info.param.nome); });

// Pairs a counting function with pointers to the member it must raise and the one it must leave
// alone, so the same test bodies serve both counters.
struct CasoConteggio {
    const char* nome;
    void (*conta)(Gara&);
    std::int16_t Gara::*contato;
    std::int16_t Gara::*altro;
};

class Conteggio : public testing::TestWithParam<CasoConteggio> {};

TEST_P(Conteggio, AddsOneToItsOwnCounterOnly) {
    const auto& caso = GetParam();
    Gara gara;
    caso.conta(gara);
    caso.conta(gara);
    EXPECT_EQ(gara.*caso.contato, 2);
    EXPECT_EQ(gara.*caso.altro, 0);
}

TEST_P(Conteggio, StaysAt32767) {
    const auto& caso = GetParam();
    Gara gara;
    // Starting one below the limit shows that the last step still counts; the two calls after it
    // must change nothing.
    gara.*caso.contato = 32766;
    caso.conta(gara);
    EXPECT_EQ(gara.*caso.contato, 32767);
    caso.conta(gara);
    caso.conta(gara);
    EXPECT_EQ(gara.*caso.contato, 32767);
    EXPECT_EQ(gara.*caso.altro, 0);
}

INSTANTIATE_TEST_SUITE_P(Counters, Conteggio,
                         testing::Values(CasoConteggio{"Esatte", contaEsatta, &Gara::esatte, &Gara::errate},
                                         CasoConteggio{"Errate", contaErrata, &Gara::errate, &Gara::esatte}),
                         [](const auto& info) { return std::string(info.param.nome); });

// Tests both ends of the std::uint8_t range; only the blue component follows the band.
TEST(ColoreBanda, RunsFromRedToViolet) {
    EXPECT_EQ(coloreBanda(0), (Colore{180, 0, 0}));
    EXPECT_EQ(coloreBanda(255), (Colore{180, 0, 255}));
}

} // namespace
} // namespace drill
