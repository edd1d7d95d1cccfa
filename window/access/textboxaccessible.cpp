// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "window/access/textboxaccessible.h"

#include "window/controls/textbox.h"

#include <QTextBoundaryFinder>
#include <QValidator>

#include <algorithm>

TextBoxAccessible::TextBoxAccessible(TextBox* box)
    : QAccessibleWidget(box, QAccessible::EditableText) {}

TextBox* TextBoxAccessible::box() const {
    return static_cast<TextBox*>(widget());
}

QString TextBoxAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) return box()->echoMode() == QLineEdit::Normal ? box()->text() : QString();
    return QAccessibleWidget::text(t);
}

void TextBoxAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    QString value = text;
    int cursor = 0;
    if (const QValidator* validator = box()->validator();
        validator && validator->validate(value, cursor) != QValidator::Acceptable)
        return;
    box()->setText(value);
}

// The toolkit selects the whole text when Tab brings the focus in and drops the selection when the
// focus leaves. A screen reader reads the selection with the focus, so the events of those changes
// made it say the selection twice. The toolkit sends no event for an interface that is not valid,
// and no request can reach it while the box handles the focus.
bool TextBoxAccessible::isValid() const {
    return QAccessibleWidget::isValid() && !box()->focusMoving();
}

QAccessible::State TextBoxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (box()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    state.passwordEdit = box()->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
}

void* TextBoxAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void TextBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !box()->hasSelectedText()) return;
    *startOffset = box()->selectionStart();
    *endOffset = box()->selectionEnd();
}

int TextBoxAccessible::selectionCount() const {
    return box()->hasSelectedText() ? 1 : 0;
}

void TextBoxAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TextBoxAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) box()->deselect();
}

void TextBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) box()->setSelection(startOffset, endOffset - startOffset);
}

int TextBoxAccessible::cursorPosition() const {
    return box()->cursorPosition();
}

void TextBoxAccessible::setCursorPosition(int position) {
    box()->setCursorPosition(position);
}

QString TextBoxAccessible::text(int startOffset, int endOffset) const {
    if (startOffset > endOffset || box()->echoMode() != QLineEdit::Normal) return {};
    return box()->text().mid(startOffset, endOffset - startOffset);
}

namespace {

// Where the items of one kind start and end in a text: its start, each boundary between two items,
// its end. The box has one line, so a line or a paragraph is the whole text.
QList<int> itemBounds(const QString& text, QAccessible::TextBoundaryType type) {
    QList<int> bounds{0};
    if (text.isEmpty()) return bounds;
    QTextBoundaryFinder::BoundaryType kind = QTextBoundaryFinder::Grapheme;
    if (type == QAccessible::WordBoundary)
        kind = QTextBoundaryFinder::Word;
    else if (type == QAccessible::SentenceBoundary)
        kind = QTextBoundaryFinder::Sentence;
    else if (type != QAccessible::CharBoundary)
        return {0, static_cast<int>(text.size())};
    // A word item is a word, a run of blanks or a mark: a boundary counts where a word starts or ends.
    QTextBoundaryFinder finder(kind, text);
    constexpr auto itemEdge = QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;
    // Every step goes forward, so the walk ends by the end of the text.
    for (qsizetype at = finder.toNextBoundary(); at > bounds.last() && at < text.size();
         at = finder.toNextBoundary())
        if (kind == QTextBoundaryFinder::Grapheme || (finder.boundaryReasons() & itemEdge))
            bounds.append(static_cast<int>(at));
    bounds.append(static_cast<int>(text.size()));
    return bounds;
}

// The item step places after (or before) the one at offset. At the end of the text the item at
// offset is the last one, save for characters: no character stands there. Where there is no such
// item the range is empty at offset; outside the text it is -1, -1.
QString item(const QString& text, int offset, QAccessible::TextBoundaryType type, int step, int* startOffset,
             int* endOffset) {
    *startOffset = *endOffset = -1;
    if (offset < 0 || offset > text.size()) return {};
    const QList<int> bounds = itemBounds(text, type);
    const auto items = bounds.size() - 1;
    auto at = std::upper_bound(bounds.begin(), bounds.end(), offset) - bounds.begin() - 1;
    if (offset == text.size() && type != QAccessible::CharBoundary) at = items - 1;
    const auto wanted = at + step;
    *startOffset = *endOffset = offset;
    if (wanted < 0 || wanted >= items) return {};
    *startOffset = bounds[wanted];
    *endOffset = bounds[wanted + 1];
    return text.mid(*startOffset, *endOffset - *startOffset);
}

} // namespace

// The toolkit's own answers to these loop for ever at the end of the text for words and sentences.
QString TextBoxAccessible::textItem(int offset, QAccessible::TextBoundaryType boundaryType, int step,
                                    int* startOffset, int* endOffset) const {
    if (box()->echoMode() != QLineEdit::Normal) {
        *startOffset = *endOffset = -1;
        return {};
    }
    const QString shown = box()->text();
    // Offset -2 stands for the cursor, -1 for the end of the text.
    if (offset == -2) offset = cursorPosition();
    if (offset == -1) offset = static_cast<int>(shown.size());
    return item(shown, offset, boundaryType, step, startOffset, endOffset);
}

QString TextBoxAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    return textItem(offset, boundaryType, -1, startOffset, endOffset);
}

QString TextBoxAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const {
    return textItem(offset, boundaryType, 1, startOffset, endOffset);
}

QString TextBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
    return textItem(offset, boundaryType, 0, startOffset, endOffset);
}

int TextBoxAccessible::characterCount() const {
    return static_cast<int>(box()->text().size());
}

QRect TextBoxAccessible::characterRect(int offset) const {
    const QRect place = box()->characterRect(offset);
    return place.isNull() ? QRect() : QRect(box()->mapToGlobal(place.topLeft()), place.size());
}

int TextBoxAccessible::offsetAtPoint(const QPoint& point) const {
    return box()->cursorPositionAt(box()->mapFromGlobal(point));
}

void TextBoxAccessible::scrollToSubstring(int startIndex, int endIndex) {
    box()->setCursorPosition(endIndex);
    box()->setCursorPosition(startIndex);
}

// The text has no attributes: one run over all of it. A screen reader joins the runs into the
// stretches it speaks, and empty runs at each offset would leave out the last character.
QString TextBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    const int length = characterCount();
    *startOffset = *endOffset = -1;
    if (offset < 0 || offset > length) return {};
    *startOffset = 0;
    *endOffset = length;
    return {};
}

void TextBoxAccessible::deleteText(int startOffset, int endOffset) {
    box()->setText(box()->text().remove(startOffset, endOffset - startOffset));
}

void TextBoxAccessible::insertText(int offset, const QString& text) {
    box()->setText(box()->text().insert(offset, text));
}

void TextBoxAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    box()->setText(box()->text().replace(startOffset, endOffset - startOffset, text));
}

QAccessibleInterface* textBoxAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("QWidget") && object->property(newsProperty).toBool())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    if (className != QLatin1String(TextBox::staticMetaObject.className())) return nullptr;
    auto* box = qobject_cast<TextBox*>(object);
    return box ? new TextBoxAccessible(box) : nullptr;
}
