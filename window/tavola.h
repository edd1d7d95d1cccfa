// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include "window/builder.h"
#include "window/sources.h"

#include "drill/esercizio.h"
#include "drill/gara.h"

#include <QMainWindow>

#include <array>
#include <functional>

class CaptionLabel;
class PictureButton;
class QAction;
class QLineEdit;
class QPushButton;
class Shape;
class Surface;
class TextBox;

// The drill's only window: it owns every control and the competition, and runs the exercise cycle.
class Tavola : public QMainWindow {
    Q_OBJECT
public:
    // Shows the window once it is whole: its title, menus, size, controls and first exercise.
    using Show = std::function<void(Tavola&)>;
    explicit Tavola(Sources sources, const Show& show = {}, QWidget* parent = nullptr);

    const drill::Gara& gara() const { return gara_; }
    // Starts from a given score, for soak runs and tests of the counters' limits.
    void setGara(drill::Gara gara) { gara_ = gara; }

    Surface* surface() const { return surface_; }

signals:
    // The user confirmed a new competition: this window is to be replaced by a new one.
    void newCompetitionConfirmed();
    // The goodbye box was closed: the program ends.
    void finished();

public slots:
    void nuovoCalcolo();
    void verifica();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void takeControls();
    void buildMenus();
    void setFocusOrder();
    void connectHandlers();
    // The window's first size: the layout's own, or less where the screen has less room.
    void fitToScreen();
    // The drawing's scale: the layout's own size, or less where the room is smaller.
    void fitTo(QSize room);
    // Where the drill wants the keys: the answer box, or cmdNext once the answer is judged.
    QWidget* drillFocus() const;

    void onLoad();
    void onActivated();
    // Tells assistive tools again where the focus is.
    void announceFocus();
    void onAnswerKey(const QKeyEvent& key);
    // What a screen reader says after an answer.
    QString announcement(const QString& verdict, bool right) const;
    void showBeads(const drill::Cifre& cifre);
    void paintGradient();
    void enableAndFocusNext();
    void showScores();
    void showVerdict(QColor colour, const QString& caption);

    void nuovaGara();
    void esci();

    Sources sources_;
    drill::Gara gara_;
    bool built_ = false; // the controls exist
    bool activated_ = false;
    bool judged_ = false; // the current exercise has had its verdict
    double scale_ = 1;    // of the whole drawing: below 1 where the layout does not fit the client area

    Surface* surface_ = nullptr;
    Controls controls_;
    // The controls, with the names their rows give them in the layout.
    QLineEdit* numberText_ = nullptr;       // Text1, hidden: the exercise's number in digits
    QLineEdit* wordsText_ = nullptr;        // Text2, hidden: the number in words
    TextBox* answerBox_ = nullptr;          // Text3
    QPushButton* verificaButton_ = nullptr; // Command3, hidden
    PictureButton* nextButton_ = nullptr;   // cmdNext
    PictureButton* exitButton_ = nullptr;   // cmdExit
    CaptionLabel* verdictLabel_ = nullptr;  // lblMessage
    CaptionLabel* rightScore_ = nullptr;    // lblScore
    CaptionLabel* wrongScore_ = nullptr;    // lblScore1
    CaptionLabel* totalScore_ = nullptr;    // lblScore2
    QAction* newCompetition_ = nullptr;     // Next, the menu's "nuovo"
    // Beads by rod (units, tens, hundreds, thousands), bead 1 first.
    std::array<std::array<Shape*, drill::perlePerAsta>, 4> beads_{};
};
