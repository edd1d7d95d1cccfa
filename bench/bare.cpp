// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// The reference programs: the smallest Qt Widgets program with one maximized window; (built with
// BARE_TEXTBOX) the same window with the drill's steps done the plainest way, each repainting the
// areas the drill's step does: a focused text box as large as the answer box and in the same type
// size, whose first digit of an answer also repaints the whole window in another colour (the drill
// wipes its gradient then) and whose later digits change only the box; Enter there shows a verdict
// in a line of text in the message's type and moves the focus to a button; Enter on the button
// empties both and repaints the whole window again, as a new exercise does; and (built with
// BARE_LABEL) the window with one line of text, to show what text alone costs.
#include <QApplication>
#include <QWidget>
#ifdef BARE_TEXTBOX
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#endif
#ifdef BARE_LABEL
#include <QLabel>
#endif

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
#ifdef BARE_TEXTBOX
    auto* box = new QLineEdit(&window);
    box->setGeometry(192, 488, 337, 61);
    QFont large = box->font();
    large.setPointSize(48);
    box->setFont(large);
    auto* message = new QLabel(&window);
    message->move(368, 344);
    QFont verdict = message->font();
    verdict.setPointSize(24);
    verdict.setBold(true);
    verdict.setItalic(true);
    message->setFont(verdict);
    auto* next = new QPushButton(QStringLiteral("Nuovo calcolo"), &window);
    next->setGeometry(32, 488, 121, 57);
    next->setAutoDefault(true); // Enter clicks it, as on the drill's button
    window.setAutoFillBackground(true);
    const auto repaintWhole = [&window] {
        QPalette colours = window.palette();
        colours.setColor(QPalette::Window,
                         colours.color(QPalette::Window) == Qt::white ? Qt::gray : Qt::white);
        window.setPalette(colours);
    };
    bool answering = false;
    QObject::connect(box, &QLineEdit::textEdited, &window, [&answering, repaintWhole] {
        if (!answering) repaintWhole();
        answering = true;
    });
    QObject::connect(box, &QLineEdit::returnPressed, &window, [message, next] {
        message->setText(QString::fromUtf8("Esatto, \u00e8 incredibile!!!"));
        message->adjustSize();
        next->setFocus();
    });
    QObject::connect(next, &QPushButton::clicked, &window, [&answering, repaintWhole, box, message] {
        box->clear();
        message->clear();
        repaintWhole();
        answering = false;
        box->setFocus();
    });
    box->setFocus();
#endif
#ifdef BARE_LABEL
    (new QLabel(QStringLiteral("Risposte esatte"), &window))->move(20, 20);
#endif
    window.showMaximized();
    return application.exec();
}
