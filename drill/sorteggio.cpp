// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "drill/sorteggio.h"

#include <chrono>

namespace drill {

namespace {

constexpr std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// One splitmix64 step: advances x and returns a well-mixed word.
constexpr std::uint64_t splitmix64(std::uint64_t& x) {
    x += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Fills a state from a splitmix64 stream starting at x.
std::array<std::uint64_t, 4> espandi(std::uint64_t x) {
    std::array<std::uint64_t, 4> parole{};
    for (auto& parola : parole)
        parola = splitmix64(x);
    return parole;
}

bool tuttoZero(const std::array<std::uint64_t, 4>& stato) {
    return (stato[0] | stato[1] | stato[2] | stato[3]) == 0;
}

} // namespace

std::uint64_t orologioDiSistema() {
    const auto adesso = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(adesso).count());
}

GeneratoreMisto::GeneratoreMisto(std::uint64_t seme)
    : stato_(espandi(seme)) {
    // xoshiro's all-zero state is a fixed point; splitmix64 never yields four zeros, but stay safe.
    if (tuttoZero(stato_)) stato_[0] = 0x9e3779b97f4a7c15ULL;
}

void GeneratoreMisto::rimescola(std::uint64_t valore) {
    const auto miscela = espandi(valore);
    for (std::size_t i = 0; i < stato_.size(); ++i)
        stato_[i] ^= miscela[i];
    if (tuttoZero(stato_)) stato_[0] = 0x9e3779b97f4a7c15ULL;
    // Step past the mixed state so that the same value folded in again lands somewhere new,
    // rather than cancelling the previous XOR.
    next();
}

double GeneratoreMisto::uniforme() {
    // The top 53 bits fill a double's mantissa exactly: the result is in [0, 1).
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

std::uint64_t GeneratoreMisto::next() {
    const std::uint64_t risultato = rotl(stato_[1] * 5, 7) * 9;
    const std::uint64_t t = stato_[1] << 17;
    stato_[2] ^= stato_[0];
    stato_[3] ^= stato_[1];
    stato_[1] ^= stato_[2];
    stato_[0] ^= stato_[3];
    stato_[2] ^= t;
    stato_[3] = rotl(stato_[3], 45);
    return risultato;
}

} // namespace drill
