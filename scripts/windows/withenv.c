// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// withenv NAME=VALUE... -- PROGRAM ARGUMENTS...: runs PROGRAM with those variables set and ends with its
// status. Wine leaves out the QT_ variables of the Unix environment, so the Windows tests get them so.
#include <process.h>
#include <stdlib.h>
#include <wchar.h>

int wmain(int argc, wchar_t* argv[]) {
    int i = 1;
    for (; i < argc && wcscmp(argv[i], L"--") != 0; ++i)
        _wputenv(argv[i]);
    if (i + 1 >= argc) return 125;
    const wchar_t* program = argv[i + 1];
    // The arguments are quoted again for the child's command line.
    for (int j = i + 1; j < argc; ++j) {
        size_t length = wcslen(argv[j]) + 3;
        wchar_t* quoted = malloc(length * sizeof(wchar_t));
        swprintf(quoted, length, L"\"%ls\"", argv[j]);
        argv[j] = quoted;
    }
    return (int)_wspawnv(_P_WAIT, program, (const wchar_t* const*)&argv[i + 1]);
}
