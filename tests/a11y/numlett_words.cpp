// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// Prints the program's word for each number given, one a line: what the assistive-tool tests must
// never find before the child answers.
#include "drill/numlett.h"

#include <iostream>
#include <string>

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        std::cout << drill::numlett(drill::Importo::daIntero(std::stoll(argv[i]))) << '\n';
}
