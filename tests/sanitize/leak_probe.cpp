// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// Loses one allocation on purpose: its tests pass only if LeakSanitizer reports it. On its own it is a
// whole program; linked into another one it loses the allocation before that program's main runs.
#include <string>

namespace {

bool loseOne() {
    auto* volatile lost = new std::string(64, 'x');
    lost = nullptr;
    return lost == nullptr;
}

} // namespace

#ifdef CONTAVEL_LEAK_AT_START
[[maybe_unused]] static const bool lostAtStart = loseOne();
#else
int main() {
    return loseOne() ? 0 : 1;
}
#endif
