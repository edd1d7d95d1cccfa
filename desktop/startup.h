// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <thread>

class QApplication;

// What the process sets up around the making of its application: the threads Qt draws with, the
// environment Qt reads as it starts, a documented exit where no display opens or no drawing
// thread starts, and the font configuration, read meanwhile.
class StartUp {
public:
    // Before the application is made.
    StartUp();
    ~StartUp();

    // Once the application is made: the names the desktop knows the program by, its look and its
    // language, and the font configuration ready for the first window.
    void prepare(QApplication& application);

private:
    std::thread fontConfiguration_;
};
