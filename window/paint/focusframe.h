// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// The mark of the keyboard's focus on a control: a frame three pixels wide just inside its area, in
// the shade of the texts' outlines that stands out from the ground it is drawn on.
namespace focusframe {

constexpr int width = 3;
void draw(QPainter& painter, const QRect& area, QColor ground);
// The same frame on the edge between a control's own ground, inside, and the ground around it: in
// the shade for the inside, its outermost pixel in the shade for the ground around where the two
// differ, so that it stands out from both.
void draw(QPainter& painter, const QRect& area, QColor inside, QColor around);

} // namespace focusframe
