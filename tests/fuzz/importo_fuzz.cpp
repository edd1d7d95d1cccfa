// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// Text to value: the amount conversion and the rod digits. Whatever either accepts, it read whole and
// read right; whatever it rejects, it rejects with the error its contract names.
#include "tests/fuzz/checks.h"

#include "drill/esercizio.h"
#include "drill/numlett.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using fuzz::require;

// The plain decimal text of an amount, built only from its scaled value.
std::string decimalText(drill::Importo amount) {
    const std::int64_t scaled = amount.scalato();
    // The minimum has no positive counterpart in 64 bits, so negating it below would overflow; its
    // text is spelled out instead.
    if (scaled == std::numeric_limits<std::int64_t>::min()) return "-922337203685477.5808";
    const std::int64_t magnitude = scaled < 0 ? -scaled : scaled;
    std::string decimals = std::to_string(magnitude % drill::Importo::scala);
    // to_string drops leading zeros, so a remainder of 50 must become "0050" to read back as .0050
    // and not .50.
    decimals.insert(0, 4 - decimals.size(), '0');
    // The sign comes from the scaled value because the whole part can lose it: -5 gives "-0.0005",
    // though 5 / 10000 is 0.
    return (scaled < 0 ? "-" : "") + std::to_string(magnitude / drill::Importo::scala) + '.' + decimals;
}

// Each outcome of daTesto is matched with one state of the independent reading: a value,
// malformed, or too large. require aborts rather than throws, so the handlers cannot swallow a
// broken property.
void checkAmount(std::string_view text) {
    const fuzz::Reading expected = fuzz::readAmount(text);
    try {
        const drill::Importo amount = drill::Importo::daTesto(text);
        require(expected.wellFormed, "an amount was read from malformed text", text);
        require(expected.scaled.has_value(), "an amount too large for 64 bits was accepted", text);
        require(amount.scalato() == *expected.scaled, "the amount is not the value of the whole text", text);
        // If this second conversion throws, the handlers below still fail, since the text is
        // already known to be well formed and to fit.
        require(drill::Importo::daTesto(decimalText(amount)) == amount,
                "the amount does not survive its own decimal text", text);
    } catch (const std::invalid_argument&) {
        require(!expected.wellFormed, "a well-formed amount was rejected as malformed", text);
    } catch (const std::out_of_range&) {
        require(expected.wellFormed && !expected.scaled, "an amount that fits was rejected as too large",
                text);
    }
}

void checkDigits(std::string_view text) {
    // The digit test comes first because readWhole alone would accept a leading minus.
    const auto expected = fuzz::digitsOnly(text) ? fuzz::readWhole<int>(text) : std::nullopt;
    try {
        const drill::Cifre digits = drill::cifre(text);
        require(expected.has_value(), "rod digits were read from text that is not a number", text);
        const int v = *expected;
        // Units come first, so 4072 gives {2, 7, 0, 4}. The last place is not reduced: 12345
        // expects 12 there.
        require(digits == drill::Cifre{v % 10, v / 10 % 10, v / 100 % 10, v / 1000},
                "the rod digits are not those of the whole number", text);
    } catch (const std::invalid_argument&) {
        // Digits too large for int also leave expected empty, so they must be refused with this
        // same exception.
        require(!expected, "a number that fits was refused its rod digits", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkAmount(text);
    checkDigits(text);
    return 0;
}
