// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <cstdint>

namespace drill {

// A 24-bit RGB colour; the window turns it into its toolkit's colour type.
struct Colore {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend constexpr bool operator==(const Colore&, const Colore&) = default;
};

} // namespace drill
