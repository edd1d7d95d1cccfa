// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "tavola.h"

#include "accessibility.h"
#include "builder.h"
#include "captionlabel.h"
#include "desktopwatch.h"
#include "layout.h"
#include "picturebutton.h"
#include "shape.h"
#include "surface.h"
#include "x11hints.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <memory>

// How long a window manager gets to maximize the window before the window does it itself.
static constexpr int windowManagerGrace = 300; // ms

Tavola::Tavola(Sources sources, QWidget* parent)
    : QMainWindow(parent,
                  Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , sources_(std::move(sources)) {
    a11y::install();
    setAttribute(Qt::WA_QuitOnClose); // a tool window does not end the program on close by itself
    setWindowTitle(QStringLiteral("Contavel -  ") + QString::fromUtf8(layout::credit));
    // The window shows the program's icon, drawn once for the application rather than for each window.

    surface_ = new Surface(toQColor(layout::initialBackground), this);
    surface_->setObjectName("Tavola");
    surface_->setAccessibleName(QString::fromUtf8(layout::surfaceName));
    surface_->setCursor(facePointer());
    setCentralWidget(surface_);
    buildControls(layout::controls(), surface_);
    findControls();
    buildMenus();
    setFocusOrder();
    connectHandlers();

    fitToScreen();
    const QRect client = toPixels(layout::clientArea, scale_);
    resize(client.width(), client.height() + menuBar()->sizeHint().height());
    onLoad();
}

void Tavola::findControls() {
    const auto named = [this]<typename T>(T*& control, const char* name) {
        control = surface_->findChild<T*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
        Q_ASSERT(control);
    };
    named(text1_, "Text1");
    named(text2_, "Text2");
    named(text3_, "Text3");
    named(command3_, "Command3");
    named(cmdNext_, "cmdNext");
    named(cmdExit_, "cmdExit");
    named(lblMessage_, "lblMessage");
    named(lblScore_, "lblScore");
    named(lblScore1_, "lblScore1");
    named(lblScore2_, "lblScore2");
    for (std::size_t rod = 0; rod < beads_.size(); ++rod)
        for (int k = 1; k <= drill::perlePerAsta; ++k)
            named(beads_[rod][k - 1],
                  QString("%1(%2)").arg(layout::beadArrays[rod]).arg(k).toUtf8().constData());
}

void Tavola::buildMenus() {
    menuBar()->setAccessibleName(QString::fromUtf8(layout::menuBarName));
    QMenu* informazioni = menuBar()->addMenu(QStringLiteral("INFORMAZIONI"));
    informazioni->setObjectName("INFOMAZIONI");
    informazioni->setAccessibleName(informazioni->title());
    QMenu* ciao = informazioni->addMenu(QString::fromUtf8(layout::authors));
    ciao->setObjectName("Ciao");
    ciao->setAccessibleName(ciao->title());
    ciao->addAction(QString::fromUtf8(layout::address))->setObjectName("via");
    next_ = menuBar()->addAction(QStringLiteral("nuovo"));
    next_->setObjectName("Next");
    menuBar()->installEventFilter(this);
}

void Tavola::setFocusOrder() {
    const QList<QWidget*> chain{cmdExit_, text1_, text2_, text3_, cmdNext_, command3_};
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain[i], chain[i + 1]);
}

void Tavola::connectHandlers() {
    text3_->installEventFilter(this);
    connect(command3_, &QPushButton::clicked, this, &Tavola::verifica);
    connect(cmdNext_, &QAbstractButton::clicked, this, &Tavola::nuovoCalcolo);
    connect(cmdExit_, &QAbstractButton::clicked, this, &Tavola::esci);
    connect(next_, &QAction::triggered, this, &Tavola::nuovaGara);
    // A window destroyed from outside (a session manager, a crashed panel) cannot come back.
    connect(new DesktopWatch(this), &DesktopWatch::windowDestroyed, this, &Tavola::finished);
}

void Tavola::showMaximizedEverywhere() {
    showMaximized();
    keepOffTaskbarWhileSafe(this);
    activateWindow(); // without a window manager nobody else gives the window the keyboard
    QTimer::singleShot(windowManagerGrace, this, &Tavola::fillScreenIfUnmanaged);
}

void Tavola::fillScreenIfUnmanaged() {
    // A managed window has a frame; an unmanaged one ignores the maximize request, so fill the screen.
    if (!screen() || frameGeometry() != geometry()) return;
    const QRect available = screen()->availableGeometry();
    if (geometry() != available) setGeometry(available);
}

void Tavola::fitToScreen() {
    // The room the screen leaves the drawing: the frame is known once the window manager has it.
    if (!screen()) return;
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize room =
        screen()->availableGeometry().size() - frame - QSize(0, menuBar()->sizeHint().height());
    const QSize drawing = toPixels(layout::clientArea).size();
    const double scale =
        std::min({1.0, double(room.width()) / drawing.width(), double(room.height()) / drawing.height()});
    if (scale == scale_ || scale <= 0) return;
    scale_ = scale;
    placeControls(layout::controls(), surface_, scale_);
}

void Tavola::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    fitToScreen();
}

bool Tavola::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) onActivated();
    // Losing the keyboard to nobody (the window manager died) would leave the child's keys unheard.
    if (event->type() == QEvent::WindowDeactivate) reclaimKeyboard(this);
    return QMainWindow::event(event);
}

void Tavola::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Where nothing activates the window, the first exercise still appears once it is on screen.
    QMetaObject::invokeMethod(this, &Tavola::onActivated, Qt::QueuedConnection);
}

bool Tavola::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text3_ && event->type() == QEvent::KeyPress)
        onAnswerKey(static_cast<const QKeyEvent&>(*event));
    // The bar can end its keyboard navigation and keep the focus (a menu closed by a click on the bar,
    // a box chosen from it): the keys would go nowhere. They go to the drill instead.
    if (watched == menuBar() && event->type() == QEvent::KeyPress && !menuBar()->activeAction() &&
        !QApplication::activePopupWidget()) {
        QWidget* drill = drillFocus();
        drill->setFocus();
        const std::unique_ptr<QEvent> key(event->clone());
        QCoreApplication::sendEvent(drill, key.get());
        return true;
    }
    return QMainWindow::eventFilter(watched, event); // every key still reaches the box
}

QWidget* Tavola::drillFocus() const {
    return judged_ ? static_cast<QWidget*>(cmdNext_) : text3_;
}
