// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "drill/numlett.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace drill {
namespace {

using namespace std::string_view_literals;

// Checks how Importo::daTesto turns text into a scaled value, and the two ways it fails. Accepted
// texts are compared through scalato, in units of a ten-thousandth. Texts of the wrong shape must
// throw std::invalid_argument, while well-formed ones beyond the int64 range must throw
// std::out_of_range. The two failure suites share one case type and differ in the exception they
// expect.
struct CasoValido {
    const char* nome;
    std::string_view testo;
    std::int64_t scalato;
};

class ImportoValido : public testing::TestWithParam<CasoValido> {};

TEST_P(ImportoValido, ReadsTheScaledValue) {
    const auto& caso = GetParam();
    EXPECT_EQ(Importo::daTesto(caso.testo).scalato(), caso.scalato);
}

// Missing decimals are filled with zeros, so 12.5 is gathered as 125000. The negative limit is one
// step larger in magnitude than the positive one, so 922337203685477.5808 is accepted only with a
// minus sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportoValido,
    testing::Values(CasoValido{"Whole", "42", 420'000}, CasoValido{"Negative", "-7", -70'000},
                    CasoValido{"OneDecimal", "12.5", 125'000}, CasoValido{"FourDecimals", "3.1415", 31'415},
                    CasoValido{"SmallestStep", "0.0001", 1}, CasoValido{"NegativeFraction", "-0.5", -5'000},
                    CasoValido{"MinusZero", "-0", 0}, CasoValido{"LeadingZeros", "0007", 70'000},
                    CasoValido{"Int64Max", "922337203685477.5807", std::numeric_limits<std::int64_t>::max()},
                    CasoValido{"Int64Min", "-922337203685477.5808",
                               std::numeric_limits<std::int64_t>::min()}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoErrato {
    const char* nome;
    std::string_view testo;
};

class ImportoNonValido : public testing::TestWithParam<CasoErrato> {};

TEST_P(ImportoNonValido, ThrowsInvalidArgument) {
    EXPECT_THROW(Importo::daTesto(GetParam().testo), std::invalid_argument);
}

// The bytes \xc2\xb2 are the UTF-8 form of a superscript two, which looks like a digit but lies
// outside '0'..'9'. A fifth decimal is refused rather than rounded away.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportoNonValido,
    testing::Values(CasoErrato{"Empty", ""}, CasoErrato{"MinusOnly", "-"}, CasoErrato{"LeadingBlank", " 42"},
                    CasoErrato{"TrailingBlank", "42 "}, CasoErrato{"Plus", "+1"},
                    CasoErrato{"Letters", "abc"}, CasoErrato{"TrailingLetter", "12a"},
                    CasoErrato{"Exponent", "1e3"}, CasoErrato{"DoubleMinus", "--1"},
                    CasoErrato{"Comma", "1,5"},
                    CasoErrato{"EmbeddedNul", "4\0"
                                              "2"sv},
                    CasoErrato{"PointWithoutDecimals", "1."}, CasoErrato{"PointWithoutWhole", ".5"},
                    CasoErrato{"FiveDecimals", "1.23456"}, CasoErrato{"TwoPoints", "1.2.3"},
                    CasoErrato{"NonAsciiDigit", "\xc2\xb2"},
                    // The shape is wrong, so the size of the digits must not matter.
                    CasoErrato{"HugeAndMalformed", "99999999999999999999999x"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(ImportoNonValidoMessaggio, NamesTheText) {
    // Catching by hand gives access to the message, which EXPECT_THROW does not. FAIL covers the
    // case where nothing is thrown.
    try {
        Importo::daTesto("12abc");
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        // citato leaves letters and digits unescaped, so the text can be searched for as it was
        // given.
        EXPECT_NE(std::string(e.what()).find("12abc"), std::string::npos) << e.what();
    }
}

class ImportoTroppoGrande : public testing::TestWithParam<CasoErrato> {};

TEST_P(ImportoTroppoGrande, ThrowsOutOfRange) {
    EXPECT_THROW(Importo::daTesto(GetParam().testo), std::out_of_range);
}

// 922337203685478 fits until the four decimal zeros are appended, and is refused at the last of
// them. 18446744073709551616 is 2^64, which would wrap to 0 in unchecked 64-bit arithmetic and
// pass as a valid amount.
INSTANTIATE_TEST_SUITE_P(Cases, ImportoTroppoGrande,
                         testing::Values(CasoErrato{"OnePastMax", "922337203685477.5808"},
                                         CasoErrato{"OnePastMin", "-922337203685477.5809"},
                                         CasoErrato{"WholePartPastMax", "922337203685478"},
                                         CasoErrato{"ManyDigits", "99999999999999999999999"},
                                         CasoErrato{"ManyNegativeDigits", "-18446744073709551616"}),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
} // namespace drill
