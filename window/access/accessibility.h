// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

class QAccessibleEvent;
class QObject;
class QString;
class QWidget;

// What assistive tools (screen readers, magnifiers) see of the window. The exercise's number lives
// in hidden boxes and in which beads show; none of that may reach them before the child answers.
namespace a11y {

// Once per process, before the first window is built: the drawing surface shows its controls and
// one picture of the abacus, and every text box its text and its news.
void install();

// While one lives, nothing reaches assistive tools: the controls kept out (the hidden boxes) are
// built and given the exercise inside one, so that not even their events tell the number. Qt passes
// events on only while no handler of its own is installed, so a handler can hold back all of them
// but cannot pass some on; between these moments none is installed.
class Unheard {
public:
    Unheard();
    ~Unheard();
    Unheard(const Unheard&) = delete;
    Unheard& operator=(const Unheard&) = delete;

private:
    void (*previous_)(QAccessibleEvent*);
};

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
