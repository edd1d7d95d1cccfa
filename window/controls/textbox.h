// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <QLineEdit>

class CursorBlink;
class QTextLine;

// Marks the widget inside a text box that carries its news.
inline constexpr const char* newsProperty = "contavelNews";

// A single-line text box whose text is drawn with an outline that keeps it legible on the box's
// own background, and whose characters assistive tools find where they are drawn, centred or not.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(const QString& text, QWidget* parent = nullptr);

    // Where the character at offset is drawn, in the box's own coordinates; empty past the end.
    QRect characterRect(int offset) const;

    // Gives assistive tools news of the box while it keeps the focus, which they would not hear
    // of when the focus leaves the box and comes back within one handler: a notification inside
    // the box shows with the news as its name.
    void announce(const QString& news);

    // Whether the focus is coming or going, and the selection with it.
    bool focusMoving() const { return focusMoving_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The top left corner of the text line, where the box draws it.
    QPoint lineOrigin(const QTextLine& line) const;

    QWidget* news_;
    CursorBlink* cursor_;
    bool focusMoving_ = false;
};
