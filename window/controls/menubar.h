// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <QMenuBar>

// The window's menu bar. Once Alt has given it the keyboard, a frame shows the entry the keys are
// on: the style highlights an entry only while its menu is open.
class MenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit MenuBar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
