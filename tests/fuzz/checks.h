// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

// What the fuzz targets share: a failed property ends the run, and a reading of decimal text
// done another way than the drill does it, to compare against.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace fuzz {

// abort() rather than an exception: libFuzzer then keeps the input, and the replay run fails.
inline void require(bool holds, const char* property, std::string_view input) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\ninput (%zu bytes):", property, input.size());
    for (const char c : input)
        std::fprintf(stderr, " %02x", static_cast<unsigned char>(c));
    std::fputc('\n', stderr);
    std::abort();
}

inline bool digitsOnly(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The whole text read as a signed integer by the standard library; nothing if it does not fit.
template <typename Integer> std::optional<Integer> readWhole(std::string_view text) {
    Integer value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A decimal amount: optional minus, digits, optionally a point and one to four digits.
struct Reading {
    bool wellFormed = false;
    std::optional<std::int64_t> scaled; // times 10 000; empty when well formed but too large
};

inline Reading readAmount(std::string_view text) {
    std::string_view whole = text;
    std::string_view fraction;
    bool negative = false;
    if (whole.starts_with('-')) {
        negative = true;
        whole.remove_prefix(1);
    }
    if (const auto point = whole.find('.'); point != std::string_view::npos) {
        fraction = whole.substr(point + 1);
        whole = whole.substr(0, point);
        if (!digitsOnly(fraction) || fraction.size() > 4) return {};
    }
    if (!digitsOnly(whole)) return {};

    // Scaling by 10 000 is appending the decimals padded to four digits.
    std::string scaled = negative ? "-" : "";
    scaled.append(whole).append(fraction).append(4 - fraction.size(), '0');
    return {true, readWhole<std::int64_t>(scaled)};
}

} // namespace fuzz
