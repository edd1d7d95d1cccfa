// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// The reference programs: the smallest Qt Widgets program with one maximized window, and (built
// with BARE_TEXTBOX) the same window with one focused text box that Enter empties, as large as the
// drill's answer box and in the same type size, so that a typed digit changes as many pixels.
#include <QApplication>
#include <QWidget>
#ifdef BARE_TEXTBOX
#include <QLineEdit>
#endif

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
#ifdef BARE_TEXTBOX
    auto* box = new QLineEdit(&window);
    box->setGeometry(20, 20, 337, 61);
    QFont large = box->font();
    large.setPointSize(48);
    box->setFont(large);
    QObject::connect(box, &QLineEdit::returnPressed, box, &QLineEdit::clear);
    box->setFocus();
#endif
    window.showMaximized();
    return application.exec();
}
