// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

class QObject;
class QWidget;

// What assistive tools (screen readers, magnifiers) see of the window. The exercise's number lives
// in hidden boxes and in which beads show; none of that may reach them before the child answers.
namespace a11y {

// Once per process, before the first window is built: the drawing surface shows its controls and
// one picture of the abacus, and the controls kept out send no events.
void install();

// The controls on the drawing surface reach assistive tools only once admitted: the others (the
// hidden boxes) are no one's to meet. The shapes are no controls at all, only the drawing. No accessible
// object lists them and their events go nowhere, from their construction on.
void admit(QWidget* control);
bool isKeptOut(const QObject* object);

} // namespace a11y
