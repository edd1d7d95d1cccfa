// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include "drill/colore.h"

#include <cstdint>
#include <string>

namespace drill {

// The competition: right and wrong answers since the window was created.
struct Gara {
    std::int16_t esatte = 0;
    std::int16_t errate = 0;

    friend constexpr bool operator==(const Gara&, const Gara&) = default;
};

// A counter that reaches 32767 stays there rather than wrapping to a negative count.
void contaEsatta(Gara& gara);
void contaErrata(Gara& gara);

// Captions of lblScore, lblScore1 and lblScore2; the total is the true sum of both counters.
std::string punteggioEsatte(const Gara& gara);
std::string punteggioErrate(const Gara& gara);
std::string punteggioTotale(const Gara& gara);

// Background tint for the score; every component is capped at 255.
Colore tintaSfondo(const Gara& gara);

// Colour of gradient band i, 0 at the top of the window, 255 at the bottom.
Colore coloreBanda(std::uint8_t i);

} // namespace drill
