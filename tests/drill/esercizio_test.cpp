// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "drill/esercizio.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace drill {
namespace {

using namespace std::string_view_literals;

// Visible beads on each rod, units first, as the window would show them.
std::array<std::string, 4> perleMostrate(const Cifre& c) {
    std::array<std::string, 4> aste;
    const std::array<int, 4> cifrePerAsta = {c.u, c.t, c.h, c.m};
    // Appending from bead 1 upwards puts the lowest bead first in each string, so digit 4 reads
    // "||||.....".
    for (std::size_t asta = 0; asta < aste.size(); ++asta)
        for (int perla = 1; perla <= perlePerAsta; ++perla)
            aste[asta] += perlaVisibile(cifrePerAsta[asta], perla) ? '|' : '.';
    return aste;
}

// One digit-splitting case: the text to parse, with the digits and bead strings it must give. nome
// becomes the suffix of the test's name, so it must be unique within the suite and hold only
// letters, digits or underscores.
struct CasoAbaco {
    const char* nome;
    const char* testo;
    Cifre cifre;
    std::array<std::string, 4> perle; // units, tens, hundreds, thousands; bead 1 first
};

class Abaco : public testing::TestWithParam<CasoAbaco> {};

// Both checks use the same parsed Cifre, so a bead mismatch alongside matching digits points at
// the bead rule rather than at the parsing.
TEST_P(Abaco, SplitsDigitsAndShowsBeads) {
    const auto& caso = GetParam();
    const Cifre c = cifre(caso.testo);
    EXPECT_EQ(c, caso.cifre);
    EXPECT_EQ(perleMostrate(c), caso.perle);
}

// 0 and 9999 are the ends of the drawn range. 407 has an empty rod between two filled ones and
// 1000 has a single bead on the last rod, so a swapped rod order or a skipped zero would show.
INSTANTIATE_TEST_SUITE_P(
    Cases, Abaco,
    testing::Values(
        CasoAbaco{"Zero", "0", {0, 0, 0, 0}, {".........", ".........", ".........", "........."}},
        CasoAbaco{"AllNines", "9999", {9, 9, 9, 9}, {"|||||||||", "|||||||||", "|||||||||", "|||||||||"}},
        CasoAbaco{"Thousand", "1000", {0, 0, 0, 1}, {".........", ".........", ".........", "|........"}},
        CasoAbaco{
            "FourHundredSeven", "407", {7, 0, 4, 0}, {"|||||||..", ".........", "||||.....", "........."}}),
    [](const auto& info) { return std::string(info.param.nome); });

// cifre accepts more than four digits although a draw stops at 9999; the surplus stays in m, so
// 12345 gives 12 thousands. Leading zeros add nothing to the value, so 0042 splits like 42.
TEST(Cifre, ThousandsAreNotReducedPastFourDigits) {
    EXPECT_EQ(cifre("12345"), (Cifre{5, 4, 3, 12}));
    EXPECT_EQ(cifre("0042"), (Cifre{2, 4, 0, 0}));
    // The largest int is the last value accepted, and dividing it by 1000 leaves 2147483 in m.
    EXPECT_EQ(cifre("2147483647"), (Cifre{7, 4, 6, 2147483}));
}

struct CasoTestoErrato {
    const char* nome;
    std::string_view testo;
};

class CifreNonValide : public testing::TestWithParam<CasoTestoErrato> {};

// Empty text, a non-digit and an overflow all throw the same type, so this test does not tell
// which of the checks fired.
TEST_P(CifreNonValide, ThrowInvalidArgument) {
    EXPECT_THROW(cifre(GetParam().testo), std::invalid_argument);
}

// The NUL case needs the sv suffix, since a plain literal would be cut at the NUL and read as a
// valid "4". Its literal is split in two because "\02" would be taken as one octal escape.
// 2147483648 is one past the int maximum and is refused at its last digit.
INSTANTIATE_TEST_SUITE_P(Cases, CifreNonValide,
                         testing::Values(CasoTestoErrato{"Empty", ""}, CasoTestoErrato{"Negative", "-1"},
                                         CasoTestoErrato{"Plus", "+7"}, CasoTestoErrato{"Blank", "4 2"},
                                         CasoTestoErrato{"Letter", "12a"},
                                         CasoTestoErrato{"EmbeddedNul", "4\0"
                                                                        "2"sv},
                                         CasoTestoErrato{"PastIntRange", "2147483648"},
                                         CasoTestoErrato{"ManyDigits", "99999999999999999999"}),
                         [](const auto& info) { return std::string(info.param.nome); });

struct CasoRisposta {
    const char* nome;
    std::string_view testo;
    std::string_view risposta;
    bool esatta;
};

class Risposta : public testing::TestWithParam<CasoRisposta> {};

TEST_P(Risposta, IsRightOnlyWhenIdentical) {
    const auto& caso = GetParam();
    EXPECT_EQ(rispostaEsatta(caso.testo, caso.risposta), caso.esatta);
}

// "042" equals 42 as a number and "4" is a leading part of "42", so a numeric or prefix comparison
// would wrongly accept them.
INSTANTIATE_TEST_SUITE_P(
    Cases, Risposta,
    testing::Values(CasoRisposta{"Same", "42", "42", true}, CasoRisposta{"LeadingZero", "42", "042", false},
                    CasoRisposta{"LeadingBlank", "42", " 42", false},
                    CasoRisposta{"TrailingBlank", "42", "42 ", false}, CasoRisposta{"Empty", "42", "", false},
                    CasoRisposta{"Swapped", "42", "24", false}, CasoRisposta{"Prefix", "42", "4", false},
                    CasoRisposta{"ZeroAgainstEmpty", "0", "", false}, CasoRisposta{"Zero", "0", "0", true}),
    [](const auto& info) { return std::string(info.param.nome); });

// A generator that hands out chosen values and logs the calls it receives.
class GeneratoreFisso final : public Generatore {
public:
    explicit GeneratoreFisso(std::vector<double> valori)
        : valori_(std::move(valori)) {}

    // Logging the value without mixing it in keeps the draws independent of the clock, so a test
    // knows exactly what uniforme returns.
    void rimescola(std::uint64_t valore) override {
        chiamate.push_back("rimescola " + std::to_string(valore));
    }
    double uniforme() override {
        chiamate.push_back("uniforme");
        // at throws std::out_of_range once the supplied values run out, so an unexpected extra
        // draw fails the test.
        return valori_.at(prossimo_++);
    }

    // Both overrides append to this one log, which lets a test check the order across the two
    // kinds of call.
    std::vector<std::string> chiamate;

private:
    std::vector<double> valori_;
    std::size_t prossimo_ = 0;
};

// Two exercises are drawn because one could not show that the reseeding is repeated for the
// second.
TEST(NuovoEsercizio, ReseedsFromTheClockBeforeEachDraw) {
    GeneratoreFisso generatore({0.25, 0.75});
    std::uint64_t tempo = 100;
    // The post-increment returns 100 and then 101, so the log also reveals how often the clock was
    // read.
    const Orologio orologio = [&] { return tempo++; };
    nuovoEsercizio(generatore, orologio);
    nuovoEsercizio(generatore, orologio);
    EXPECT_EQ(generatore.chiamate,
              (std::vector<std::string>{"rimescola 100", "uniforme", "rimescola 101", "uniforme"}));
}

struct CasoSorteggio {
    const char* nome;
    double r;
    int numero;
    const char* testo;
};

class Sorteggio : public testing::TestWithParam<CasoSorteggio> {};

TEST_P(Sorteggio, NumberIsFloorOfTenThousandR) {
    const auto& caso = GetParam();
    GeneratoreFisso generatore({caso.r});
    // A constant clock is enough here, because GeneratoreFisso only logs the reading.
    const Esercizio esercizio = nuovoEsercizio(generatore, [] { return std::uint64_t{0}; });
    EXPECT_EQ(esercizio.numero, caso.numero);
    EXPECT_EQ(esercizio.testo, caso.testo);
}

// 0.00009 scales to about 0.9 and must give 0, and 0.99995 to about 9999.5 and must give 9999, so
// rounding to nearest would fail. Values such as 0.00425, about 42.5 when scaled, sit well away
// from a whole number, so small binary errors cannot change the floor.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sorteggio,
    testing::Values(CasoSorteggio{"Zero", 0.0, 0, "0"}, CasoSorteggio{"JustBelowOne", 0.00009, 0, "0"},
                    CasoSorteggio{"One", 0.0001, 1, "1"}, CasoSorteggio{"NoLeadingZeros", 0.00425, 42, "42"},
                    CasoSorteggio{"InnerZero", 0.07075, 707, "707"}, CasoSorteggio{"Half", 0.5, 5000, "5000"},
                    CasoSorteggio{"NearTop", 0.99995, 9999, "9999"},
                    CasoSorteggio{"LargestBelowOne", std::nextafter(1.0, 0.0), 9999, "9999"},
                    // A generator that strays to 1 must still yield a number the abacus can show.
                    CasoSorteggio{"StrayOneClampsToTop", 1.0, 9999, "9999"}),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
} // namespace drill
