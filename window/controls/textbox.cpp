// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "window/controls/textbox.h"

#include "window/controls/cursorblink.h"
#include "window/paint/focusframe.h"
#include "window/paint/lookcache.h"
#include "window/paint/outlinedtext.h"
#include "window/paint/surface.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QTimer>

#include <array>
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

// The style the application's own is built on.
QString baseStyleName() {
    const QStyle* style = QApplication::style();
    while (const auto* proxy = qobject_cast<const QProxyStyle*>(style))
        style = proxy->baseStyle();
    return style->name();
}

// The style's rounded, antialiased frame costs more than all the rest of a new exercise's drawing,
// and it is drawn again with every key. So each look of it is drawn once, over a copy of what the
// surface shows behind the box, and kept with a digest of that copy: where the same ground lies
// behind it again, the kept pixels are the very ones the style would draw there. Drawn over nothing
// and laid on the ground after, its antialiased edges would come out a shade apart.
class FrameCache : public QProxyStyle {
public:
    FrameCache()
        : QProxyStyle(QStyleFactory::create(baseStyleName())) {}

    // The box draws its cursor itself, over the outline of its text (the box asks for the width
    // without naming itself).
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_TextCursorWidth) return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    // The text, its outline and the cursor stay clear of the mark of the focus over the box's edge.
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override {
        const QRect rect = QProxyStyle::subElementRect(element, option, widget);
        if (element != SE_LineEditContents) return rect;
        constexpr int mark = focusframe::width;
        return rect & option->rect.adjusted(mark, mark, -mark, -mark);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (element != PE_PanelLineEdit || !frame || !hasOwnGround(widget, option->rect)) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const qreal ratio = painter->device()->devicePixelRatioF();
        QImage ground(option->rect.size() * ratio, QImage::Format_RGB32);
        ground.setDevicePixelRatio(ratio);
        QPainter behind(&ground);
        behind.translate(-widget->pos());
        static_cast<Surface*>(widget->parentWidget())->paintArea(behind, widget->geometry());
        behind.end();
        const Look look{option->state,
                        option->palette.cacheKey(),
                        option->palette.currentColorGroup(),
                        frame->lineWidth,
                        option->direction,
                        ground.size(),
                        ratio,
                        digest(ground)};
        const bool known = kept(look);
        painter->drawImage(option->rect.topLeft(), drawn(look, ground, *frame, widget));
        if (!known && (option->state & State_HasFocus))
            drawUnfocusedLater(look, std::move(ground), *frame, widget);
    }

private:
    // What the style's frame depends on, and what lies behind it.
    struct Look {
        State state;
        qint64 palette;
        QPalette::ColorGroup group;
        int lineWidth;
        Qt::LayoutDirection direction;
        QSize size;
        qreal ratio;
        std::array<size_t, 2> ground;
        bool operator==(const Look&) const = default;
        friend size_t qHash(const Look& look, size_t seed) {
            return qHashMulti(seed, look.ground[0], look.state.toInt(), look.palette);
        }
    };

    // Two hashes of the ground's bytes under different seeds: grounds that differ share both only by
    // chance, once in 2^128, and the copy, as large again as the frame, need not be kept.
    static std::array<size_t, 2> digest(const QImage& ground) {
        const auto* bytes = ground.constBits();
        const auto size = static_cast<size_t>(ground.sizeInBytes());
        return {qHashBits(bytes, size, 0), qHashBits(bytes, size, 0x9e3779b97f4a7c15u)};
    }

    // The box lies on the drawing surface with no other control between the two.
    static bool hasOwnGround(const QWidget* widget, const QRect& rect) {
        const QWidget* parent = widget ? widget->parentWidget() : nullptr;
        if (!qobject_cast<const Surface*>(parent) || rect != widget->rect()) return false;
        for (const QObject* sibling : parent->children()) {
            if (sibling == widget) return true;
            const auto* below = qobject_cast<const QWidget*>(sibling);
            if (below && below->isVisible() && below->geometry().intersects(widget->geometry())) return false;
        }
        return false;
    }

    const QImage* kept(const Look& look) const { return frames_.find(look); }

    // The focus leaves the box over the ground it gained it on (the verdict, after the keys that wiped
    // the surface): that look is drawn while the child is still typing, not when the answer is judged.
    void drawUnfocusedLater(Look look, QImage ground, QStyleOptionFrame option, const QWidget* widget) const {
        look.state &= ~State_HasFocus;
        option.state = look.state;
        QTimer::singleShot(0, this, [this, look, ground = std::move(ground), option, box = QPointer(widget)] {
            if (box && !kept(look)) drawn(look, ground, option, box);
        });
    }

    const QImage& drawn(const Look& look, QImage ground, const QStyleOptionFrame& option,
                        const QWidget* widget) const {
        if (const QImage* frame = kept(look)) return *frame;
        // The style's own mark of the focus is a thin line in a colour near the tints: the box's
        // mark stands out from its own ground and from the window's around it, whatever that is.
        const QColor around =
            ground.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
        QImage frame = std::move(ground);
        QPainter painter(&frame);
        QStyleOptionFrame atOrigin = option;
        atOrigin.rect.moveTopLeft({0, 0});
        QProxyStyle::drawPrimitive(PE_PanelLineEdit, &atOrigin, &painter, widget);
        if (option.state & State_HasFocus)
            focusframe::draw(painter, atOrigin.rect, option.palette.color(QPalette::Base), around);
        painter.end();
        return frames_.insert(look, std::move(frame));
    }

    // Eight, as before: focused and not on each ground the box shows, and the tints change with the
    // score.
    mutable LookCache<Look, QImage> frames_{8};
};

QStyle* frameCache() {
    static QPointer<FrameCache> style;
    if (!style) {
        style = new FrameCache;
        style->setParent(qApp); // goes with the application, after every box
    }
    return style;
}

} // namespace

TextBox::TextBox(const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
    , news_(new QWidget(this))
    , cursor_(new CursorBlink(this)) {
    setStyle(frameCache());
    news_->setProperty(newsProperty, true);
    news_->setGeometry(0, 0, 0, 0); // for the ear only
    news_->hide();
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

void TextBox::focusInEvent(QFocusEvent* event) {
    const QScopedValueRollback moving(focusMoving_, true);
    QLineEdit::focusInEvent(event);
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    const QScopedValueRollback moving(focusMoving_, true);
    QLineEdit::focusOutEvent(event);
}

void TextBox::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    const QString shown = displayText();
    if (shown.isEmpty() && !cursor_->shown()) return;
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    QPainter painter(this);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    painter.setClipRect(contents);
    QTextLayout layout(shown, font());
    layOut(layout);
    const QTextLine line = layout.lineAt(0);
    const QPoint origin = lineOrigin(line);
    // The text again, on top of the box's own drawing of it, within the outline.
    outlinedtext::drawText(painter, origin + QPointF(0, line.ascent()), font(), shown,
                           palette().color(QPalette::Text), contents);
    // The cursor last, as the toolkit draws it, so that it shows over the outline too; under a
    // style of its own choosing the box draws it as it always does.
    if (!cursor_->shown() || style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this) > 0) return;
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    const int width = QApplication::style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this);
    painter.fillRect(QRectF(origin.x() + line.cursorToX(cursorPosition()), origin.y(), width,
                            line.ascent() + line.descent()),
                     palette().text());
}
