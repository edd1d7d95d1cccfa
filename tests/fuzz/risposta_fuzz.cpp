// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// The exact-answer check: the first two bytes choose the number on the abacus, the rest is the
// answer. Only the plain digits of that number, as the child would type them, are ever right.
#include "tests/fuzz/checks.h"

#include "drill/esercizio.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using fuzz::require;

// Draws one chosen number through the same road as the window's exercises.
class ChosenNumber final : public drill::Generatore {
public:
    explicit ChosenNumber(int number)
        : number_(number) {}
    void rimescola(std::uint64_t) override {}
    double uniforme() override { return (number_ + 0.5) / 10000.0; }

private:
    int number_;
};

// The answer names the number with its plain digits: no sign, blank, point or leading zero.
bool plainDigitsOf(std::string_view answer, int number) {
    if (!fuzz::digitsOnly(answer)) return false;
    if (answer.size() > 1 && answer.front() == '0') return false;
    return fuzz::readWhole<int>(answer) == number;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int number = (data[0] | data[1] << 8) % (drill::numeroMassimo + 1);
    const std::string_view answer(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    ChosenNumber generator(number);
    const drill::Esercizio exercise = drill::nuovoEsercizio(generator, [] { return std::uint64_t{0}; });
    require(exercise.numero == number, "the exercise does not hold the number drawn", input);
    require(plainDigitsOf(exercise.testo, number), "the exercise text is not the plain digits", input);

    const bool right = drill::rispostaEsatta(exercise.testo, answer);
    require(right == plainDigitsOf(answer, number),
            right ? "an answer other than the plain digits was judged right"
                  : "the plain digits of the number were judged wrong",
            input);
    if (right)
        require(drill::cifre(answer) == drill::cifre(exercise.testo), "a right answer names other digits",
                input);
    return 0;
}
