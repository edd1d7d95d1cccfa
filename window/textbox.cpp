// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "textbox.h"

#include "halo.h"
#include "textboxaccessible.h"

#include <QAccessible>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <cmath>

namespace {

// The box's text laid out in one line, as the box lays it out for drawing.
void layOut(QTextLayout& layout) {
    QTextOption option = layout.textOption();
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

} // namespace

TextBox::TextBox(const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
    , news_(new QWidget(this)) {
    news_->setProperty(newsProperty, true);
    news_->setGeometry(0, 0, 0, 0); // for the ear only
    news_->hide();
    static const bool installed = [] {
        QAccessible::installFactory(textBoxAccessible);
        return true;
    }();
    (void)installed;
}

QPoint TextBox::lineOrigin(const QTextLine& line) const {
    // The box reports its cursor's place, five pixels left of the cursor itself, with the text's
    // scroll and alignment applied: the line starts where the cursor would stand at offset 0.
    const QRect cursor = cursorRect();
    return {cursor.x() + 5 - static_cast<int>(std::lround(line.cursorToX(cursorPosition()))), cursor.y()};
}

QRect TextBox::characterRect(int offset) const {
    const QString shown = displayText();
    if (offset < 0 || offset >= shown.size()) return {};
    QTextLayout layout(shown, font());
    layOut(layout);
    const QTextLine line = layout.lineAt(0);
    const QPoint origin = lineOrigin(line);
    const double from = line.cursorToX(offset);
    const double to = line.cursorToX(offset + 1);
    const int left = origin.x() + static_cast<int>(std::lround(std::min(from, to)));
    const int right = origin.x() + static_cast<int>(std::lround(std::max(from, to)));
    return QRect(left, origin.y(), right - left, static_cast<int>(std::lround(line.height())));
}

void TextBox::announce(const QString& news) {
    // A screen reader says a notification that shows, whatever has the focus. A change of the
    // box's own name or description would not do: this bridge sends such changes without the new
    // text.
    news_->hide();
    news_->setAccessibleName(news);
    news_->show();
}

void TextBox::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    const QString shown = displayText();
    if (shown.isEmpty()) return;
    // The text again, on top of the box's own drawing of it, within the outline.
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    QPainter painter(this);
    painter.setClipRect(
        style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins()));
    QTextLayout layout(shown, font());
    layOut(layout);
    const QTextLine line = layout.lineAt(0);
    halo::drawText(painter, lineOrigin(line) + QPointF(0, line.ascent()), font(), shown,
                   palette().color(QPalette::Text));
}
