// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "window/tavola.h"

#include "window/access/accessibility.h"
#include "window/controls/captionlabel.h"
#include "window/controls/menubar.h"
#include "window/controls/picturebutton.h"
#include "window/controls/textbox.h"
#include "window/layout/layout.h"
#include "window/layout/units.h"
#include "window/messageboxes.h"
#include "window/paint/pictures.h"
#include "window/paint/shape.h"
#include "window/paint/surface.h"

#include "drill/numlett.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <memory>

namespace {

std::string text(const QLineEdit* box) {
    return box->text().toStdString();
}

// The answer box's handler hears typed characters only: Shift, the arrows and the like type
// nothing, and Tab moves the focus instead of typing.
bool typesCharacter(const QKeyEvent& key) {
    return !key.text().isEmpty() && key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab;
}

bool isEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

// The window, built from its layout.

Tavola::Tavola(Sources sources, const Show& show, QWidget* parent)
    : QMainWindow(parent,
                  Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , sources_(std::move(sources)) {
    a11y::install();
    setAttribute(Qt::WA_QuitOnClose); // a tool window does not end the program on close by itself
    setWindowTitle(QString::fromUtf8(layout::titleStart) + QString::fromUtf8(layout::credit));
    // The window shows the program's icon, drawn once for the application rather than for each window.

    surface_ = new Surface(toQColor(layout::initialBackground), this);
    surface_->setObjectName("Tavola");
    surface_->setAccessibleName(QString::fromUtf8(layout::surfaceName));
    surface_->setCursor(facePointer());
    setCentralWidget(surface_);
    buildMenus();
    fitToScreen();
    const QRect client = toPixels(layout::clientArea, scale_);
    resize(client.width(), client.height() + menuBar()->sizeHint().height());

    {
        const a11y::Unheard unheard; // the hidden boxes among them say nothing as they are made
        controls_ = buildControls(layout::controls(), surface_, scale_);
    }
    built_ = true;
    takeControls();
    setFocusOrder();
    connectHandlers();
    onLoad();
    // Where the keyboard goes when the window is first activated: keys typed the moment it shows can
    // come before the first exercise puts the focus in the box, and would reach another control.
    answerBox_->setFocus(Qt::OtherFocusReason);
    // Shown only now: a window on screen before its controls exist would let keys typed the moment
    // it appears go astray where the window waits to take the keyboard (mutter).
    if (show) show(*this);
}

void Tavola::takeControls() {
    numberText_ = controls_.get<QLineEdit>("Text1");
    wordsText_ = controls_.get<QLineEdit>("Text2");
    answerBox_ = controls_.get<TextBox>("Text3");
    verificaButton_ = controls_.get<QPushButton>("Command3");
    nextButton_ = controls_.get<PictureButton>("cmdNext");
    exitButton_ = controls_.get<PictureButton>("cmdExit");
    verdictLabel_ = controls_.get<CaptionLabel>("lblMessage");
    rightScore_ = controls_.get<CaptionLabel>("lblScore");
    wrongScore_ = controls_.get<CaptionLabel>("lblScore1");
    totalScore_ = controls_.get<CaptionLabel>("lblScore2");
    for (std::size_t rod = 0; rod < beads_.size(); ++rod)
        for (int k = 1; k <= drill::perlePerAsta; ++k)
            beads_[rod][k - 1] =
                surface_->drawing().find(QStringLiteral("%1(%2)").arg(layout::beadArrays[rod]).arg(k));
}

void Tavola::buildMenus() {
    setMenuBar(new MenuBar(this));
    menuBar()->setAccessibleName(QString::fromUtf8(layout::menuBarName));
    QMenu* informazioni = menuBar()->addMenu(QString::fromUtf8(layout::informationMenu));
    informazioni->setObjectName("INFOMAZIONI");
    informazioni->setAccessibleName(informazioni->title());
    QMenu* ciao = informazioni->addMenu(QString::fromUtf8(layout::authors));
    ciao->setObjectName("Ciao");
    ciao->setAccessibleName(ciao->title());
    ciao->addAction(QString::fromUtf8(layout::address))->setObjectName("via");
    newCompetition_ = menuBar()->addAction(QString::fromUtf8(layout::newCompetitionCommand));
    newCompetition_->setObjectName("Next");
    menuBar()->installEventFilter(this);
}

void Tavola::setFocusOrder() {
    const QList<QWidget*> chain{exitButton_, numberText_, wordsText_,
                                answerBox_,  nextButton_, verificaButton_};
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain[i], chain[i + 1]);
}

void Tavola::connectHandlers() {
    answerBox_->installEventFilter(this);
    connect(verificaButton_, &QPushButton::clicked, this, &Tavola::verifica);
    connect(nextButton_, &QAbstractButton::clicked, this, &Tavola::nuovoCalcolo);
    connect(exitButton_, &QAbstractButton::clicked, this, &Tavola::esci);
    connect(newCompetition_, &QAction::triggered, this, &Tavola::nuovaGara);
}

void Tavola::fitToScreen() {
    // The room the screen leaves the window: the frame is known once the window manager has it.
    if (!screen()) return;
    const QSize frame = frameGeometry().size() - geometry().size();
    fitTo(screen()->availableGeometry().size() - frame - QSize(0, menuBar()->sizeHint().height()));
}

void Tavola::fitTo(QSize room) {
    const QSize drawing = toPixels(layout::clientArea).size();
    const double scale =
        std::min({1.0, double(room.width()) / drawing.width(), double(room.height()) / drawing.height()});
    if (scale == scale_ || scale <= 0) return;
    scale_ = scale;
    if (built_) placeControls(layout::controls(), controls_, surface_, scale_); // else built at this scale
}

void Tavola::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The drawing follows the window's own client area, which a window manager can make smaller
    // than the screen's room.
    fitTo(surface_->size());
}

// Where the events go.

bool Tavola::event(QEvent* event) {
    // Once the activation is through, so that assistive tools hear of the active window before they
    // hear where the focus is in it.
    if (event->type() == QEvent::WindowActivate)
        QMetaObject::invokeMethod(this, &Tavola::onActivated, Qt::QueuedConnection);
    return QMainWindow::event(event);
}

void Tavola::announceFocus() {
    // Back from a message box the focus returns where it was, news to nobody: a screen reader that
    // has just said the window's title would say nothing more until the next key.
    if (QWidget* focus = focusWidget(); focus && isActiveWindow()) {
        QAccessibleEvent news(focus, QAccessible::Focus);
        QAccessible::updateAccessibility(&news);
    }
}

bool Tavola::eventFilter(QObject* watched, QEvent* event) {
    if (watched == answerBox_ && event->type() == QEvent::KeyPress) {
        // Keys typed the moment the window shows can come in one batch with its activation, ahead
        // of the queued first exercise, which would then empty the box under them: it starts now.
        if (!activated_) onActivated();
        onAnswerKey(static_cast<const QKeyEvent&>(*event));
    }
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
    return judged_ ? static_cast<QWidget*>(nextButton_) : answerBox_;
}

// The exercise cycle: start-up, the new-exercise sequence, the check routine and the answer box's keys.

void Tavola::onLoad() {
    gara_ = {};
}

void Tavola::onActivated() {
    if (activated_) { // once per window: not after a message box, not on coming back to it
        announceFocus();
        return;
    }
    activated_ = true;
    nuovoCalcolo();
    gara_ = {};
}

void Tavola::nuovoCalcolo() {
    const bool stays = answerBox_->hasFocus(); // Alt+N from the box: its focus comes back within this handler
    verifica();
    verdictLabel_->setCaption({});
    drill::Cifre cifre;
    {
        const a11y::Unheard unheard; // the number goes into the hidden boxes, for no one's ears
        wordsText_->clear();
        numberText_->setText(
            QString::fromStdString(drill::nuovoEsercizio(*sources_.generatore, sources_.orologio).testo));
        cifre = drill::cifre(text(numberText_));
        wordsText_->setText(
            QString::fromStdString(drill::numlett(drill::Importo::daTesto(text(numberText_)))));
    }
    showBeads(cifre);
    // Focus first: a screen reader announces the box only if the focus is the first news of it.
    answerBox_->setFocus();
    answerBox_->setText({}); // unlike clear(), this empties the undo history too
    surface_->setBackground(toQColor(drill::tintaSfondo(gara_)));
    paintGradient();
    a11y::describe(nextButton_, {}); // back to its tooltip, now that the focus has left it
    judged_ = false;
    if (stays)
        answerBox_->announce(nextButton_->accessibleName() + QStringLiteral(". ") +
                             answerBox_->accessibleName() + '.');
}

void Tavola::verifica() {
    if (!drill::rispostaEsatta(text(numberText_), text(answerBox_))) {
        showVerdict(toQColor(layout::wrongColour),
                    QString::fromUtf8(layout::wrongVerdict) + wordsText_->text());
        wrongScore_->setCaption(QString::fromStdString(drill::punteggioErrate(gara_)));
    } else {
        showVerdict(toQColor(layout::rightCheckedColour), QString::fromUtf8(layout::rightVerdict));
    }
    rightScore_->setCaption(QString::fromStdString(drill::punteggioEsatte(gara_)));
    totalScore_->setCaption(QString::fromStdString(drill::punteggioTotale(gara_)));
    enableAndFocusNext();
}

void Tavola::onAnswerKey(const QKeyEvent& key) {
    if (!typesCharacter(key)) return;
    // The box is to be drawn again first, so that it is drawn once with the wiped surface: asked
    // after the surface, it would be drawn with it and then once more on its own.
    if (!surface_->isClear()) answerBox_->update();
    surface_->clear();
    // A held Enter repeats: only the press itself judges, or the repeats would judge the next
    // exercise, which the child has not seen yet, as wrong.
    if (!isEnter(key) || key.isAutoRepeat()) return;
    if (judged_) { // one verdict per exercise: going back to the box cannot count it again
        nextButton_->setFocus();
        return;
    }
    judged_ = true;
    const bool right = drill::rispostaEsatta(text(numberText_), text(answerBox_));
    if (right)
        drill::contaEsatta(gara_);
    else
        drill::contaErrata(gara_);
    const QString verdict = right ? QString::fromUtf8(layout::rightVerdict)
                                  : QString::fromUtf8(layout::wrongVerdict) + numberText_->text();
    // A screen reader speaks the description of the button that takes the focus: the verdict and
    // the scores go there before the focus does, so they are said once, with the button.
    a11y::describe(nextButton_, announcement(verdict, right));
    nextButton_->setFocus();
    if (right) {
        showVerdict(toQColor(layout::rightColour), verdict);
    } else {
        showVerdict(toQColor(layout::wrongColour), verdict);
        showScores();
    }
}

QString Tavola::announcement(const QString& verdict, bool right) const {
    const auto sentence = [](const QString& text) {
        return text.endsWith('!') || text.endsWith('.') ? text : text + '.';
    };
    // The scores this answer counts in, as the board shows them once it is judged: a wrong answer
    // shows its new counts at once, a right one leaves the board as it was until the next exercise.
    const QString moved = right ? rightScore_->accessibleName()
                                : wrongScore_->nameFor(QString::fromStdString(drill::punteggioErrate(gara_)));
    const QString total = right ? totalScore_->accessibleName()
                                : totalScore_->nameFor(QString::fromStdString(drill::punteggioTotale(gara_)));
    return QStringList{sentence(verdict), sentence(moved), sentence(total), nextButton_->toolTip()}.join(' ');
}

void Tavola::showBeads(const drill::Cifre& cifre) {
    // Each bead is set once to what it must show; the beads are items of the drawing, which paints
    // them again with the rest of the new exercise.
    const std::array digits{cifre.u, cifre.t, cifre.h, cifre.m};
    for (std::size_t rod = 0; rod < beads_.size(); ++rod)
        for (int k = 1; k <= drill::perlePerAsta; ++k)
            surface_->setShapeVisible(*beads_[rod][k - 1], drill::perlaVisibile(digits[rod], k));
}

void Tavola::paintGradient() {
    std::array<Surface::Fill, 256> bands;
    for (std::size_t i = 0; i < bands.size(); ++i)
        bands[i] = {2.0 * i, 2.0 * i + 2, toQColor(drill::coloreBanda(static_cast<std::uint8_t>(i)))};
    surface_->setVerticalScale(layout::gradientScale);
    surface_->fillBands(bands); // one update for the whole gradient
}

void Tavola::enableAndFocusNext() {
    nextButton_->setEnabled(true);
    nextButton_->setFocus();
}

void Tavola::showScores() {
    wrongScore_->setCaption(QString::fromStdString(drill::punteggioErrate(gara_)));
    rightScore_->setCaption(QString::fromStdString(drill::punteggioEsatte(gara_)));
    totalScore_->setCaption(QString::fromStdString(drill::punteggioTotale(gara_)));
}

void Tavola::showVerdict(QColor colour, const QString& caption) {
    verdictLabel_->setTextColour(colour);
    verdictLabel_->setCaption(caption);
}

// The commands that end a competition: "nuovo" and the exit button.

void Tavola::nuovaGara() {
    if (askNewCompetition(this)) {
        emit newCompetitionConfirmed();
        return;
    }
    // Chosen from the bar by the keyboard, the box would give the focus back to the bar, which a
    // screen reader then names while the keys go to the drill: the focus goes where they go.
    drillFocus()->setFocus(Qt::OtherFocusReason);
}

void Tavola::esci() {
    sayGoodbye(this, sources_.now());
    close();
    emit finished();
}
