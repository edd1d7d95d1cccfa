// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include "drill/colore.h"

#include <optional>
#include <span>

// The window as data: every control with its place, look and initial state, front to back.
namespace layout {

// Places are in twips, as the layout was drawn; 15 twips make one device-independent pixel.
inline constexpr int twipsPerPixel = 15;

struct Twips {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

enum class Kind { PushButton, TextBox, PictureButton, Circle, Rectangle, Label };
enum class Pointer { Inherit, SquareIcon, Text, Button };
enum class Align { Left, Centre };

struct Font {
    const char* family = nullptr; // nullptr: the control has no text
    double points = 0;
    bool bold = false;
    bool italic = false;
};

// Resource base names; the builder adds ".svg" and "-16.svg".
struct Pictures {
    const char* normal = nullptr;
    const char* disabled = nullptr;
    const char* pressed = nullptr;
};

struct Control {
    const char* name;
    Kind kind;
    Twips place;
    std::optional<drill::Colore> back = {}; // fill of shapes, background of boxes and buttons
    std::optional<drill::Colore> fore = {}; // text colour; the border colour of shapes
    Font font = {};
    const char* text = "";
    bool visible = true;
    bool enabled = true;
    const char* tooltip = nullptr;
    Pointer pointer = Pointer::Inherit;
    Align align = Align::Left;
    bool border = false;   // labels: single border; text boxes: frame
    bool readOnly = false; // text boxes
    int maxLength = 0;     // text boxes; 0 means no limit
    Pictures pictures = {};
    // What assistive tools call the control; in a label "%1" stands for its caption. Controls
    // without a name are no one's to meet (the hidden boxes) and stay out of their reach
    // altogether; shapes are parts of the one picture of the abacus.
    const char* accessibleName = nullptr;
};

// Front to back: the first control lies in front of all the others.
std::span<const Control> controls();

// The colours the layout draws with.
inline constexpr drill::Colore black{0, 0, 0};
inline constexpr drill::Colore white{255, 255, 255};
inline constexpr drill::Colore red{255, 0, 0};
inline constexpr drill::Colore green{0, 255, 0};
inline constexpr drill::Colore blue{0, 0, 255};
inline constexpr drill::Colore yellow{255, 255, 0};
inline constexpr drill::Colore magenta{255, 0, 255};
inline constexpr drill::Colore cyan{0, 255, 255};
inline constexpr drill::Colore teal{0, 192, 192};
inline constexpr drill::Colore pink{255, 128, 255};
inline constexpr drill::Colore mint{192, 255, 192};
inline constexpr drill::Colore leaf{0, 192, 0};

// The window itself.
inline constexpr Twips clientArea{0, 0, 11310, 8340};
inline constexpr drill::Colore initialBackground{200, 200, 200}; // light grey, as scroll bars
inline constexpr int gradientScale = 512;                        // vertical drawing units from top to bottom

inline constexpr const char* titleStart = "Contavel -  ";
extern const char* const credit; // follows titleStart in the title

// The menu bar: INFORMAZIONI, whose Ciao entry holds the via entry, and the command "nuovo".
inline constexpr const char* informationMenu = "INFORMAZIONI";
extern const char* const authors; // caption of the Ciao menu entry
extern const char* const address; // caption of the via menu entry
inline constexpr const char* newCompetitionCommand = "nuovo";

// The verdicts in lblMessage. A wrong one is followed by the number; the check routine that starts
// each exercise shows a right answer in blue, the answer box in yellow.
inline constexpr const char* rightVerdict = "Esatto, \u00e8 incredibile!!!";
inline constexpr const char* wrongVerdict = "Sbagliato!! ";
inline constexpr drill::Colore rightColour = yellow;
inline constexpr drill::Colore rightCheckedColour = blue;
inline constexpr drill::Colore wrongColour = red;

inline constexpr int buttonPictureSize = 32; // pixels

// Resource paths of the window icon and the two custom pointers.
inline constexpr const char* iconPicture = ":/contavel/icon";
inline constexpr const char* facePointer = ":/contavel/pointer.svg";
inline constexpr int facePointerSize = 48;
inline constexpr const char* squarePointer = ":/contavel/pointer-square.svg";
inline constexpr int squarePointerSize = 32;

// The rods and beads, as assistive tools see them: one picture.
inline constexpr Twips abacus{2880, 600, 6975, 4575};
inline constexpr const char* abacusName = "Abaco";
// Names for assistive tools of the drawing surface and of the menu bar.
inline constexpr const char* surfaceName = "Esercizio";
inline constexpr const char* menuBarName = "Menu";

// Names of the bead controls, by rod: units, tens, hundreds, thousands.
inline constexpr const char* beadArrays[4] = {"Shape3", "Shape4", "Shape5", "Shape6"};

} // namespace layout
