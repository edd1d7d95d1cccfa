// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <QIcon>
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

private:
    QIcon normal_;
    QIcon pressed_;
};
