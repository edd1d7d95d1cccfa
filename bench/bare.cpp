// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// The reference programs: the smallest Qt Widgets program with one maximized window; (built with
// BARE_TEXTBOX) the same window with one focused text box as large as the drill's answer box and in
// the same type size, so that a typed digit changes as many pixels, where Enter empties the box and
// repaints the whole window in another colour; and (built with BARE_LABEL) the window with one line
// of text, to show what text alone costs.
#include <QApplication>
#include <QWidget>
#ifdef BARE_TEXTBOX
#include <QLineEdit>
#endif
#ifdef BARE_LABEL
#include <QLabel>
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
    window.setAutoFillBackground(true);
    QObject::connect(box, &QLineEdit::returnPressed, &window, [&window, box] {
        box->clear();
        QPalette colours = window.palette();
        colours.setColor(QPalette::Window,
                         colours.color(QPalette::Window) == Qt::white ? Qt::gray : Qt::white);
        window.setPalette(colours);
    });
    box->setFocus();
#endif
#ifdef BARE_LABEL
    (new QLabel(QStringLiteral("Risposte esatte"), &window))->move(20, 20);
#endif
    window.showMaximized();
    return application.exec();
}
