// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace drill {

// A clock reading with sub-second resolution; any monotonic unit will do, only its changes matter.
using Orologio = std::function<std::uint64_t()>;

// Nanoseconds of the system clock.
std::uint64_t orologioDiSistema();

// A uniform pseudo-random source whose running state a clock value can be mixed into.
class Generatore {
public:
    virtual ~Generatore() = default;

    // Folds value into the current state; the same value twice never restarts the sequence.
    virtual void rimescola(std::uint64_t valore) = 0;

    // Uniform in [0, 1).
    virtual double uniforme() = 0;
};

// xoshiro256** seeded through splitmix64.
class GeneratoreMisto final : public Generatore {
public:
    explicit GeneratoreMisto(std::uint64_t seme = 0);

    void rimescola(std::uint64_t valore) override;
    double uniforme() override;

private:
    std::uint64_t next();

    std::array<std::uint64_t, 4> stato_{};
};

} // namespace drill
