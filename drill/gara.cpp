// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "drill/gara.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace drill {

namespace {

constexpr std::int16_t contatoreMassimo = std::numeric_limits<std::int16_t>::max();

// Saturate instead of wrapping: a wrapped counter would show a negative score.
void incrementa(std::int16_t& contatore) {
    if (contatore < contatoreMassimo) ++contatore;
}

// Worked out in int, which holds 50 * 32767 + 25 with room to spare.
std::uint8_t componente(int valore) {
    return static_cast<std::uint8_t>(std::clamp(valore, 0, 255));
}

} // namespace

void contaEsatta(Gara& gara) {
    incrementa(gara.esatte);
}

void contaErrata(Gara& gara) {
    incrementa(gara.errate);
}

std::string punteggioEsatte(const Gara& gara) {
    return std::to_string(gara.esatte);
}

std::string punteggioErrate(const Gara& gara) {
    return std::to_string(gara.errate);
}

std::string punteggioTotale(const Gara& gara) {
    // The sum of two saturated counters reaches 65534, past the 16-bit range.
    const int totale = int{gara.esatte} + int{gara.errate};
    return std::to_string(totale);
}

Colore tintaSfondo(const Gara& gara) {
    const int esatte = gara.esatte;
    const int errate = gara.errate;
    return Colore{componente(errate + 20), componente(esatte + 125), componente(50 * errate + 25)};
}

Colore coloreBanda(std::uint8_t i) {
    return Colore{180, 0, i};
}

} // namespace drill
