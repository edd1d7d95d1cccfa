// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace drill {

// A signed fixed-point amount with four decimals, as the window's decimal text converts to.
class Importo {
public:
    static constexpr std::int64_t scala = 10000;

    constexpr Importo() = default;
    static constexpr Importo daIntero(std::int64_t intero) { return Importo(intero * scala); }
    static constexpr Importo daScalato(std::int64_t scalato) { return Importo(scalato); }

    // "42", "-7", "12.5": optional minus, digits, optional point with 1..4 decimals.
    // Throws std::invalid_argument for any other text, std::out_of_range when it does not fit.
    static Importo daTesto(std::string_view testo);

    constexpr std::int64_t scalato() const { return scalato_; }
    // Whole part, truncated toward zero.
    constexpr std::int64_t intero() const { return scalato_ / scala; }

    friend constexpr bool operator==(const Importo&, const Importo&) = default;

private:
    constexpr explicit Importo(std::int64_t scalato)
        : scalato_(scalato) {}
    std::int64_t scalato_ = 0;
};

inline constexpr std::int64_t numlettMassimo = 999'999'999'999;

// The whole part of numer written out as one Italian word; 0 gives the empty text.
// Throws std::out_of_range for a value below 0 or above 999 999 999 999.
std::string numlett(Importo numer);

} // namespace drill
