// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "drill/numlett.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

namespace drill {
namespace {

// Pins the exact text numlett gives for whole amounts, and its refusal of amounts outside 0 to
// numlettMassimo. Tables of cases feed two parameterised fixtures: one turns a whole number into
// an Importo and compares the words, the other takes a ready-made Importo and expects
// std::out_of_range. The lambda closing each table makes the row's name part of the test name, so
// names must be unique within a suite and hold only letters and digits. Two plain tests cover the
// rest: dropped decimals, and a sweep over 1 to 9999 for distinct, short, lowercase words.
struct CasoParole {
    const char* nome;
    std::int64_t valore;
    const char* parole;
};

class NumlettParole : public testing::TestWithParam<CasoParole> {};

// Runs once for each row of the Units, Hundreds, Thousands and Groups suites, so a new number
// needs only a new row.
TEST_P(NumlettParole, WritesTheNumberAsOneWord) {
    const auto& caso = GetParam();
    EXPECT_EQ(numlett(Importo::daIntero(caso.valore)), caso.parole);
}

// Tens lose their last vowel before uno and otto: 21 is vent + uno, 28 is vent + otto, while 23
// keeps it and takes no accent. Zero is the empty text, not a word.
INSTANTIATE_TEST_SUITE_P(
    Units, NumlettParole,
    testing::Values(CasoParole{"Zero", 0, ""}, CasoParole{"One", 1, "uno"},
                    CasoParole{"Seventeen", 17, "diciassette"}, CasoParole{"Nineteen", 19, "diciannove"},
                    CasoParole{"Twenty", 20, "venti"}, CasoParole{"TwentyOne", 21, "ventuno"},
                    CasoParole{"TwentyThree", 23, "ventitre"}, CasoParole{"TwentyEight", 28, "ventotto"},
                    CasoParole{"ThirtyOne", 31, "trentuno"}, CasoParole{"Ninety", 90, "novanta"},
                    CasoParole{"NinetyNine", 99, "novantanove"}),
    [](const auto& info) { return std::string(info.param.nome); });

// Unlike the tens, cento keeps its vowel before another one: 108 is cento + otto, 180 is cento +
// ottanta. The tens still elide after it, so 121 is cento + ventuno.
INSTANTIATE_TEST_SUITE_P(Hundreds, NumlettParole,
                         testing::Values(CasoParole{"Hundred", 100, "cento"},
                                         CasoParole{"HundredOne", 101, "centouno"},
                                         CasoParole{"HundredEightNoElision", 108, "centootto"},
                                         CasoParole{"HundredEighteen", 118, "centodiciotto"},
                                         CasoParole{"HundredTwentyOne", 121, "centoventuno"},
                                         CasoParole{"HundredEightyNoElision", 180, "centoottanta"},
                                         CasoParole{"TwoHundred", 200, "duecento"},
                                         CasoParole{"NineHundredNinetyNine", 999, "novecentonovantanove"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// A count of one is the special word mille; other counts are their own words plus mila, so 21000
// is ventuno + mila. The rest follows without elision: 1008 is mille + otto.
INSTANTIATE_TEST_SUITE_P(
    Thousands, NumlettParole,
    testing::Values(CasoParole{"Thousand", 1000, "mille"}, CasoParole{"ThousandOne", 1001, "milleuno"},
                    CasoParole{"ThousandEight", 1008, "milleotto"},
                    CasoParole{"ThousandSeventeen", 1017, "millediciassette"},
                    CasoParole{"ThousandHundred", 1100, "millecento"},
                    CasoParole{"TwoThousand", 2000, "duemila"},
                    CasoParole{"TwoThousandTwentyOne", 2021, "duemilaventuno"},
                    CasoParole{"ThreeThousand458", 3458, "tremilaquattrocentocinquantotto"},
                    CasoParole{"NineThousand999", 9999, "novemilanovecentonovantanove"},
                    CasoParole{"TwentyOneThousand", 21000, "ventunomila"},
                    CasoParole{"HundredOneThousand", 101000, "centounomila"}),
    [](const auto& info) { return std::string(info.param.nome); });

// Larger groups, including zero groups that must contribute neither digits nor a group word.
INSTANTIATE_TEST_SUITE_P(
    Groups, NumlettParole,
    testing::Values(CasoParole{"Million", 1'000'000, "unmilione"},
                    CasoParole{"MillionOne", 1'000'001, "unmilioneuno"},
                    CasoParole{"MillionThousand", 1'001'000, "unmilionemille"},
                    CasoParole{"MillionTwentyOneThousand", 1'021'000, "unmilioneventunomila"},
                    CasoParole{"TwoMillion", 2'000'000, "duemilioni"},
                    CasoParole{"FiveMillion123", 5'000'123, "cinquemilionicentoventitre"},
                    CasoParole{"TwentyOneMillion", 21'000'000, "ventunomilioni"},
                    CasoParole{"Billion", 1'000'000'000, "unmiliardo"},
                    CasoParole{"BillionOne", 1'000'000'001, "unmiliardouno"},
                    CasoParole{"BillionMillion", 1'001'000'000, "unmiliardounmilione"},
                    CasoParole{"ThreeBillion", 3'000'000'000, "tremiliardi"},
                    CasoParole{"TwoBillionThousand", 2'000'001'000, "duemiliardimille"},
                    CasoParole{"Largest", numlettMassimo,
                               "novecentonovantanovemiliardinovecentonovantanovemilioni"
                               "novecentonovantanovemilanovecentonovantanove"}),
    [](const auto& info) { return std::string(info.param.nome); });

// Decimals are cut, not rounded: the first amount is 1017.9999 and still reads as 1017.
TEST(NumlettFraction, IsDropped) {
    EXPECT_EQ(numlett(Importo::daScalato(1017 * Importo::scala + 9999)), "millediciassette");
    // 0.9999 has whole part 0, so it gives the same empty text as zero.
    EXPECT_EQ(numlett(Importo::daScalato(9999)), "");
    EXPECT_EQ(numlett(Importo::daTesto("21.5")), "ventuno");
    // The upper limit is on the whole part: numlettMassimo plus 0.9999 passes, numlettMassimo + 1
    // does not.
    EXPECT_NO_THROW(numlett(Importo::daScalato(numlettMassimo * Importo::scala + 9999)));
}

// Every number the drill can draw gets a plain lowercase word that fits the words box.
TEST(NumlettDrillRange, EveryNumberHasADistinctShortWord) {
    // The words of 4454, 39 letters: 11 for quattromila, 12 for quattrocento, 9 for cinquanta, 7
    // for quattro.
    const std::string piuLunga = "quattromilaquattrocentocinquantaquattro";
    std::set<std::string> viste;
    std::size_t lunghezzaMassima = 0;
    // Holds every word tied for the greatest length so far, not just the last one found.
    std::set<std::string> lunghe;
    // Starts at 1 because zero has empty words and would fail the first assertion.
    for (int v = 1; v <= 9999; ++v) {
        const std::string parola = numlett(Importo::daIntero(v));
        ASSERT_FALSE(parola.empty()) << v;
        ASSERT_LE(parola.size(), piuLunga.size()) << v << ": " << parola;
        ASSERT_EQ(parola.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos)
            << v << ": " << parola;
        // insert reports false in second when the word is already there, which means two numbers
        // share it. EXPECT lets the sweep go on and list further repeats.
        EXPECT_TRUE(viste.insert(parola).second) << v << " repeats " << parola;
        // A strictly longer word makes the earlier ties obsolete. The words of 1, 2 and 3 tie at
        // three letters; quattro, with seven, empties the set.
        if (parola.size() > lunghezzaMassima) {
            lunghezzaMassima = parola.size();
            lunghe.clear();
        }
        // Must follow the update above, so that it adds a new record as well as a tie.
        if (parola.size() == lunghezzaMassima) lunghe.insert(parola);
    }
    // A second word of 39 letters would also be in the set and fail here, so this proves the
    // longest word is unique.
    EXPECT_EQ(lunghe, std::set<std::string>{piuLunga});
}

// Holds an Importo rather than a whole number because some cases, such as -0.0001, exist only as
// scaled values.
struct CasoFuori {
    const char* nome;
    Importo valore;
    const char* nelMessaggio;
};

class NumlettFuoriIntervallo : public testing::TestWithParam<CasoFuori> {};

// Another exception type is not caught here and GoogleTest reports it as a failure. Only the value
// has to appear in the message; the wording around it is free.
TEST_P(NumlettFuoriIntervallo, ThrowsOutOfRangeNamingTheValue) {
    const auto& caso = GetParam();
    try {
        numlett(caso.valore);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find(caso.nelMessaggio), std::string::npos) << e.what();
    }
}

// Used as scaled values, so the largest amount is this number divided by 10 000:
// 922337203685477.5807.
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

// -0.0001 guards the sign check: cut toward zero its whole part is 0, which alone would look in
// range. Int64Min has no positive counterpart, so its message cannot come from simply negating the
// value.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumlettFuoriIntervallo,
    testing::Values(CasoFuori{"MinusOne", Importo::daIntero(-1), "-1"},
                    CasoFuori{"SmallestNegativeFraction", Importo::daScalato(-1), "-0.0001"},
                    CasoFuori{"TenToTheTwelfth", Importo::daIntero(numlettMassimo + 1), "1000000000000"},
                    CasoFuori{"Int64Max", Importo::daScalato(int64Max), "922337203685477.5807"},
                    CasoFuori{"Int64Min", Importo::daScalato(int64Min), "-922337203685477.5808"}),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
} // namespace drill
