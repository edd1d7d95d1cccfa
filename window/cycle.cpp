// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// The exercise cycle: start-up, the new-exercise sequence, the check routine and the answer box's keys.
#include "tavola.h"

#include "builder.h"
#include "captionlabel.h"
#include "layout.h"
#include "picturebutton.h"
#include "shape.h"
#include "surface.h"

#include "drill/numlett.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

const QString rightVerdict = QString::fromUtf8("Esatto, \u00e8 incredibile!!!");
const QString wrongVerdict = QStringLiteral("Sbagliato!! ");
constexpr drill::Colore verdictRed{255, 0, 0};
constexpr drill::Colore verdictBlue{0, 0, 255};
constexpr drill::Colore verdictYellow{255, 255, 0};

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

void Tavola::onLoad() {
    gara_ = {};
}

void Tavola::onActivated() {
    if (activated_) return; // once per window: not after a message box, not on coming back to it
    activated_ = true;
    nuovoCalcolo();
    gara_ = {};
}

void Tavola::nuovoCalcolo() {
    verifica();
    text2_->clear();
    lblMessage_->setCaption({});
    text1_->setText(
        QString::fromStdString(drill::nuovoEsercizio(*sources_.generatore, sources_.orologio).testo));
    const drill::Cifre cifre = drill::cifre(text(text1_));
    text2_->setText(QString::fromStdString(drill::numlett(drill::Importo::daTesto(text(text1_)))));
    showBeads(cifre);
    // Focus first: a screen reader announces the box only if the focus is the first news of it.
    text3_->setFocus();
    text3_->clear();
    surface_->setBackground(toQColor(drill::tintaSfondo(gara_)));
    paintGradient();
    cmdNext_->setAccessibleDescription({}); // back to its tooltip, now that the focus has left it
    judged_ = false;
}

void Tavola::verifica() {
    if (!drill::rispostaEsatta(text(text1_), text(text3_))) {
        showVerdict(toQColor(verdictRed), wrongVerdict + text2_->text());
        lblScore1_->setCaption(QString::fromStdString(drill::punteggioErrate(gara_)));
    } else {
        showVerdict(toQColor(verdictBlue), rightVerdict);
    }
    lblScore_->setCaption(QString::fromStdString(drill::punteggioEsatte(gara_)));
    lblScore2_->setCaption(QString::fromStdString(drill::punteggioTotale(gara_)));
    enableAndFocusNext();
}

void Tavola::onAnswerKey(const QKeyEvent& key) {
    if (!typesCharacter(key)) return;
    surface_->clear();
    // A held Enter repeats: only the press itself judges, or the repeats would judge the next
    // exercise, which the child has not seen yet, as wrong.
    if (!isEnter(key) || key.isAutoRepeat()) return;
    if (judged_) { // one verdict per exercise: going back to the box cannot count it again
        cmdNext_->setFocus();
        return;
    }
    judged_ = true;
    const bool right = drill::rispostaEsatta(text(text1_), text(text3_));
    if (right)
        drill::contaEsatta(gara_);
    else
        drill::contaErrata(gara_);
    const QString verdict = right ? rightVerdict : wrongVerdict + text1_->text();
    // A screen reader speaks the description of the button that takes the focus: the verdict and
    // the scores go there before the focus does, so they are said once, with the button.
    cmdNext_->setAccessibleDescription(announcement(verdict, right));
    cmdNext_->setFocus();
    if (right) {
        showVerdict(toQColor(verdictYellow), verdict);
    } else {
        showVerdict(toQColor(verdictRed), verdict);
        showScores();
    }
}

QString Tavola::announcement(const QString& verdict, bool right) const {
    const auto sentence = [](const QString& text) {
        return text.endsWith('!') || text.endsWith('.') ? text : text + '.';
    };
    // The scores this answer moved, as the score labels name them.
    const QString moved = right ? lblScore_->nameFor(QString::fromStdString(drill::punteggioEsatte(gara_)))
                                : lblScore1_->nameFor(QString::fromStdString(drill::punteggioErrate(gara_)));
    const QString total = lblScore2_->nameFor(QString::fromStdString(drill::punteggioTotale(gara_)));
    return QStringList{sentence(verdict), sentence(moved), sentence(total), cmdNext_->toolTip()}.join(' ');
}

void Tavola::showBeads(const drill::Cifre& cifre) {
    // Each bead is set once to what it must show, and a bead already up stays as it is: every bead
    // shown asks the X server where the pointer is, a round trip the child waits for.
    const std::array digits{cifre.u, cifre.t, cifre.h, cifre.m};
    for (std::size_t rod = 0; rod < beads_.size(); ++rod)
        for (int k = 1; k <= drill::perlePerAsta; ++k)
            beads_[rod][k - 1]->setVisible(drill::perlaVisibile(digits[rod], k));
}

void Tavola::paintGradient() {
    constexpr int bands = 256;
    surface_->setVerticalScale(layout::gradientScale);
    for (int i = 0; i < bands; ++i)
        surface_->fillBand(2 * i, 2 * i + 2, toQColor(drill::coloreBanda(static_cast<std::uint8_t>(i))));
}

void Tavola::enableAndFocusNext() {
    cmdNext_->setEnabled(true);
    cmdNext_->setFocus();
}

void Tavola::showScores() {
    lblScore1_->setCaption(QString::fromStdString(drill::punteggioErrate(gara_)));
    lblScore_->setCaption(QString::fromStdString(drill::punteggioEsatte(gara_)));
    lblScore2_->setCaption(QString::fromStdString(drill::punteggioTotale(gara_)));
}

void Tavola::showVerdict(QColor colour, const QString& caption) {
    lblMessage_->setTextColour(colour);
    lblMessage_->setCaption(caption);
}
