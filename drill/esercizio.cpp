// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "drill/esercizio.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace drill {

// Draws an exercise number and works on its decimal text: splitting it into rod digits and
// comparing it with an answer. A draw first mixes the clock reading into the generator, then
// scales one uniform value and stores the result both as an integer and as text without leading
// zeros. That text is in the form cifre accepts.
Esercizio nuovoEsercizio(Generatore& generatore, const Orologio& orologio) {
    generatore.rimescola(orologio());
    const double scalato = std::floor(10000.0 * generatore.uniforme());
    // Keep the conversion defined even if a generator strays from [0, 1) or rounding reaches 10000.
    int numero = 0;
    if (scalato >= numeroMassimo)
        numero = numeroMassimo;
    else if (scalato > 0)
        numero = static_cast<int>(scalato);

    Esercizio esercizio;
    esercizio.numero = static_cast<std::int16_t>(numero);
    esercizio.testo = std::to_string(numero);
    return esercizio;
}

Cifre cifre(std::string_view testo) {
    if (testo.empty()) throw std::invalid_argument("cifre: empty text");
    constexpr int massimo = std::numeric_limits<int>::max();
    int v = 0;
    for (const char c : testo) {
        if (c < '0' || c > '9')
            throw std::invalid_argument("cifre: not a digit in \"" + std::string(testo) + '"');
        const int cifra = c - '0';
        // Rearranged from v * 10 + cifra > massimo so that the test itself cannot overflow: with v
        // at 214748364, a 7 passes and an 8 throws.
        if (v > (massimo - cifra) / 10)
            throw std::invalid_argument("cifre: number too large in \"" + std::string(testo) + '"');
        v = v * 10 + cifra;
    }
    return Cifre{v % 10, v / 10 % 10, v / 100 % 10, v / 1000};
}

bool rispostaEsatta(std::string_view testo, std::string_view risposta) {
    return testo == risposta;
}

} // namespace drill
