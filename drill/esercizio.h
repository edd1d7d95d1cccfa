// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include "drill/sorteggio.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace drill {

inline constexpr int numeroMassimo = 9999;
inline constexpr int perlePerAsta = 9;

// One exercise: the number on the abacus and the text every answer is compared with.
struct Esercizio {
    std::int16_t numero = 0;
    std::string testo = "0";
};

// The four rod digits: units, tens, hundreds, thousands.
struct Cifre {
    int u = 0;
    int t = 0;
    int h = 0;
    int m = 0;

    friend constexpr bool operator==(const Cifre&, const Cifre&) = default;
};

// Re-seeds the generator from the clock, then draws a number 0..9999 uniformly.
Esercizio nuovoEsercizio(Generatore& generatore, const Orologio& orologio);

// Digits of the number that testo holds; throws std::invalid_argument unless testo is digits only.
Cifre cifre(std::string_view testo);

// Bead k (1 lowest, 9 highest) of a rod showing digit cifra.
constexpr bool perlaVisibile(int cifra, int perla) {
    return perla <= cifra;
}

// Exact comparison: no trimming, no case folding, no numeric reading.
bool rispostaEsatta(std::string_view testo, std::string_view risposta);

} // namespace drill
