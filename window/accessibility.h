// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

class QObject;
class QString;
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

// Gives the control a new description (empty: back to its tooltip). Screen readers may keep what
// they said of an object for a while (Orca 48: up to two seconds) and say it again when the object
// takes the focus within that time, so the control meets them as a new object, of which nothing
// has been said yet.
void describe(QWidget* control, const QString& description);

} // namespace a11y
