// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "drill/numlett.h"

#include <array>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

namespace drill {

namespace {

// Position p holds the name of p - 1 for p = 1..20, then the tens 20..90 at 21..28.
// Position 0 is never read; it keeps the lookups "value + 1" and "tens + 19".
constexpr std::array<std::string_view, 29> parole = {
    "",          "",         "uno",         "due",      "tre",        "quattro", "cinque",  "sei",
    "sette",     "otto",     "nove",        "dieci",    "undici",     "dodici",  "tredici", "quattordici",
    "quindici",  "sedici",   "diciassette", "diciotto", "diciannove", "venti",   "trenta",  "quaranta",
    "cinquanta", "sessanta", "settanta",    "ottanta",  "novanta",
};

// Group words by group index: thousands, millions, billions; the units group has none.
struct ParolaGruppo {
    std::string_view una;
    std::string_view molte;
};
constexpr std::array<ParolaGruppo, 4> paroleGruppo{{
    {"", ""},
    {"mille", "mila"},
    {"unmilione", "milioni"},
    {"unmiliardo", "miliardi"},
}};

// Quotes text for an error message, escaping bytes that would garble or cut it short.
std::string citato(std::string_view testo) {
    std::string risultato = "\"";
    for (const char c : testo) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            risultato += escape;
        } else {
            risultato += c;
        }
    }
    return risultato + '"';
}

// Decimal text of an amount, for error messages: "-0.5", "1000000000000".
std::string testoImporto(Importo importo) {
    const std::int64_t scalato = importo.scalato();
    // Work on the magnitude in unsigned arithmetic so that the int64 minimum has one too.
    const std::uint64_t modulo =
        scalato < 0 ? ~static_cast<std::uint64_t>(scalato) + 1 : static_cast<std::uint64_t>(scalato);
    std::string testo = (scalato < 0 ? "-" : "") + std::to_string(modulo / Importo::scala);
    auto decimali = static_cast<unsigned>(modulo % Importo::scala);
    if (decimali != 0) {
        std::string frazione = std::to_string(decimali + Importo::scala).substr(1);
        frazione.erase(frazione.find_last_not_of('0') + 1);
        testo += '.' + frazione;
    }
    return testo;
}

void togliUltimi(std::string& testo, std::size_t quanti) {
    testo.erase(testo.size() - quanti);
}

} // namespace

Importo Importo::daTesto(std::string_view testo) {
    const auto cifra = [](char c) { return c >= '0' && c <= '9'; };

    // Check the shape first, so that a malformed text is never reported as merely too large.
    std::size_t i = 0;
    const bool negativo = i < testo.size() && testo[i] == '-';
    if (negativo) ++i;
    const std::size_t inizioIntero = i;
    while (i < testo.size() && cifra(testo[i]))
        ++i;
    const std::string_view intero = testo.substr(inizioIntero, i - inizioIntero);
    std::string_view frazione;
    if (i < testo.size() && testo[i] == '.') {
        const std::size_t inizioFrazione = ++i;
        while (i < testo.size() && cifra(testo[i]))
            ++i;
        frazione = testo.substr(inizioFrazione, i - inizioFrazione);
        if (frazione.empty() || frazione.size() > 4)
            throw std::invalid_argument("Importo: not a decimal amount: " + citato(testo));
    }
    if (intero.empty() || i != testo.size())
        throw std::invalid_argument("Importo: not a decimal amount: " + citato(testo));

    // Gather the scaled magnitude digit by digit; the int64 minimum is one past the maximum.
    const std::uint64_t limite =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negativo ? 1 : 0);
    std::uint64_t modulo = 0;
    const auto aggiungi = [&](unsigned valore) {
        if (modulo > (limite - valore) / 10)
            throw std::out_of_range("Importo: amount does not fit: " + citato(testo));
        modulo = modulo * 10 + valore;
    };
    for (const char c : intero)
        aggiungi(static_cast<unsigned>(c - '0'));
    for (std::size_t k = 0; k < 4; ++k)
        aggiungi(k < frazione.size() ? static_cast<unsigned>(frazione[k] - '0') : 0U);

    return Importo(negativo ? static_cast<std::int64_t>(~modulo + 1) : static_cast<std::int64_t>(modulo));
}

std::string numlett(Importo numer) {
    // Past the maximum the billions group exceeds 999 and its hundreds would index beyond the table.
    if (numer.scalato() < 0 || numer.intero() > numlettMassimo)
        throw std::out_of_range("numlett: " + testoImporto(numer) + " is outside 0.." +
                                std::to_string(numlettMassimo));

    std::string result;
    std::int64_t rest = numer.intero();
    for (int n = 3; n >= 0; --n) {
        std::int64_t potenza = 1;
        for (int k = 0; k < n; ++k)
            potenza *= 1000;

        const std::int64_t g = rest / potenza;
        if (g <= 0) continue;

        std::int64_t r = g;
        if (r > 99) {
            const std::int64_t c = r / 100;
            r -= 100 * c;
            if (c != 1) result += parole[c + 1];
            result += "cento";
        }
        if (r > 20) {
            const std::int64_t d = r / 10;
            result += parole[d + 19];
            r -= 10 * d;
            // "venti" + "uno" is "ventuno", "cinquanta" + "otto" is "cinquantotto".
            if (r == 1 || r == 8) togliUltimi(result, 1);
        }
        result += parole[r + 1];

        // A group of exactly one takes the singular word in place of its "uno".
        if (n > 0) {
            if (g == 1) {
                togliUltimi(result, 3);
                result += paroleGruppo[n].una;
            } else {
                result += paroleGruppo[n].molte;
            }
        }
        rest -= g * potenza;
    }
    return result;
}

} // namespace drill
