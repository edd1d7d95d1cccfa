// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// Loses one allocation on purpose: its tests pass only if LeakSanitizer reports it. On its own it is a
// whole program; linked into another one it loses the allocation before that program's main runs.
#include <pthread.h>
#include <sys/mman.h>

#include <cstddef>
#include <string>

namespace {

void* loseOne(void*) {
    auto* volatile lost = new std::string(64, 'x');
    lost = nullptr;
    return lost;
}

// LeakSanitizer scans live stacks, registers, thread-local storage and globals for anything that
// looks like a pointer, so a stale copy left in any of them could hide the loss, depending on the
// memory layout. The pointer therefore lives only in a thread that is joined before anything else
// runs, on a stack of ours that is unmapped afterwards: no live memory can hold a copy of it.
bool loseOneInJoinedThread() {
    constexpr std::size_t stackSize = 1 << 20;
    void* stack =
        mmap(nullptr, stackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stack == MAP_FAILED) return false;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, stack, stackSize);
    pthread_t thread;
    const bool lost =
        pthread_create(&thread, &attributes, loseOne, nullptr) == 0 && pthread_join(thread, nullptr) == 0;
    pthread_attr_destroy(&attributes);
    munmap(stack, stackSize);
    return lost;
}

} // namespace

#ifdef CONTAVEL_LEAK_AT_START
[[maybe_unused]] static const bool lostAtStart = loseOneInJoinedThread();
#else
int main() {
    return loseOneInJoinedThread() ? 0 : 1;
}
#endif
