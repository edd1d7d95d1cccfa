// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include "window/paint/lookcache.h"

#include <QIcon>
#include <QPixmap>
#include <QStyleOptionToolButton>
#include <QToolButton>

// A button with its picture above its caption, one picture each for normal, disabled and pressed.
// Enter clicks it while it has the focus, as the space bar does; its access key clicks it at once.
// A frame inside its edges shows that it has the focus.
class PictureButton : public QToolButton {
    Q_OBJECT
public:
    PictureButton(const QIcon& normal, const QIcon& pressed, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Draws the button's look in place, as its kept looks are drawn.
    void draw(QPainter& painter, const QStyleOptionToolButton& option) const;

private:
    // What the button's drawing depends on.
    struct State {
        QStyle::State state;
        QStyle::SubControls active;
        QStyleOptionToolButton::ToolButtonFeatures features;
        qint64 icon;
        QSize iconSize;
        QString text;
        QFont font;
        qint64 palette;
        QPalette::ColorGroup group;
        Qt::LayoutDirection direction;
        QSize size;
        qreal ratio;
        const QStyle* style;
        bool operator==(const State&) const = default;
        friend size_t qHash(const State& state, size_t seed) {
            return qHashMulti(seed, state.state.toInt(), state.icon, state.text, state.size.width());
        }
    };
    State stateOf(const QStyleOptionToolButton& option, qreal ratio) const;
    QPixmap drawLook(const QStyleOptionToolButton& option, qreal ratio) const;
    void drawCaption(QPainter& painter, const QStyleOptionToolButton& option) const;
    void drawFocusFrame(QPainter& painter) const;

    QIcon normal_;
    QIcon pressed_;
    // Six, as before: with the focus or not, enabled or not, the four an exercise steps through, and
    // room for the window gone inactive.
    LookCache<State, QPixmap> looks_{6};
};
