// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "window/controls/menubar.h"

#include "window/paint/focusframe.h"

#include <QPainter>

// Paints the usual menu bar, then frames the active entry while the bar has the focus.
MenuBar::MenuBar(QWidget* parent)
    : QMenuBar(parent) {}

void MenuBar::paintEvent(QPaintEvent* event) {
    // This goes first, or it would cover the frame.
    QMenuBar::paintEvent(event);
    QAction* current = activeAction();
    if (!hasFocus() || !current) return;
    QPainter painter(this);
    focusframe::draw(painter, actionGeometry(current), palette().color(QPalette::Window));
}
