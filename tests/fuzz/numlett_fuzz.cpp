// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// Number words for every amount the text conversion can produce: the words depend on the whole
// part alone, survive a round trip through its digits, and are the words of each group in turn.
#include "tests/fuzz/checks.h"

#include "drill/esercizio.h"
#include "drill/numlett.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using fuzz::require;

std::string words(std::int64_t whole) {
    return drill::numlett(drill::Importo::daIntero(whole));
}

bool lowerCaseLetters(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

void checkWords(drill::Importo amount, std::string_view input) {
    const std::int64_t whole = amount.intero();
    if (amount.scalato() < 0 || whole > drill::numlettMassimo) {
        try {
            drill::numlett(amount);
            require(false, "an amount outside the words' range was written out", input);
        } catch (const std::out_of_range&) {
        }
        return;
    }

    const std::string written = drill::numlett(amount);
    require(lowerCaseLetters(written), "the words hold something other than lower-case letters", input);
    require(written.empty() == (whole == 0), "only zero is written as the empty text", input);

    const std::string digits = std::to_string(whole);
    require(drill::numlett(drill::Importo::daTesto(digits)) == written,
            "the words change when the number goes through its digits", input);
    require(words(whole) == written, "the decimals change the words", input);

    // Groups are written one after another, each as that group on its own would be.
    constexpr std::int64_t thousand = 1000;
    constexpr std::int64_t million = thousand * thousand;
    constexpr std::int64_t billion = million * thousand;
    require(written == words(whole / billion * billion) + words(whole % billion / million * million) +
                           words(whole % million / thousand * thousand) + words(whole % thousand),
            "the words are not those of each group in turn", input);

    if (whole < drill::numlettMassimo)
        require(words(whole + 1) != written, "two numbers share their words", input);

    if (whole <= drill::numeroMassimo) {
        // What the window does with the text of an exercise.
        const drill::Cifre rods = drill::cifre(digits);
        require(rods.m * 1000 + rods.h * 100 + rods.t * 10 + rods.u == whole, "the rods do not add up",
                input);
        require(written.size() <= 39, "an exercise's words are longer than the longest there is", input);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        checkWords(drill::Importo::daTesto(text), text);
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
        // Only the conversion may refuse here; checkWords catches the words' own refusal.
    }
    return 0;
}
