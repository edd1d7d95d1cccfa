// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "window/layout/layout.h"

#include <array>

namespace layout {

// Describes the window's controls as one constant table of places in twips, colours, fonts,
// captions and starting states, and hands it out as a read-only view. Small functions build the
// entries that repeat a pattern, while the others are written out field by field. The order of the
// table is the stacking order, front first, so moving an entry can change what covers what: the
// beads stand before their rods, and lblMessage before the bar Shape1 that it lies on. The longer
// captions for the title and the menu are defined beside the table.
const char* const credit =
    "Scuola Primaria Fantasia di Valbruna, classe quarta, con le maestre Anna Rossetti e Carla Pini";
const char* const authors = "Un programma di Anna Rossetti e Carla Pini con i bambini della quarta";
const char* const address = "Via dei Tigli Immaginari 7, 99999 Valbruna (Italia di fantasia)";

namespace {

using drill::Colore;

// Fonts that several controls share, so a change here reaches all of them. Bold and italic are off
// where they are left out.
constexpr Font smallBold{"MS Sans Serif", 8.25, true};
constexpr Font caption18{"MS Sans Serif", 18};
constexpr Font score{"Times New Roman", 36, true};

// Top edge of the box of bead k; bead 1 is the lowest.
constexpr int row(int k) {
    // Each bead sits 480 twips, or 32 pixels at scale 1, above the one below it. Bead 1 starts at
    // 4440 and bead 9 at 4440 - 480 * 8 = 600, which is also the top edge of the four rods, so
    // moving the rods means changing this formula as well.
    return 4440 - 480 * (k - 1);
}
// Side of a bead's square box in twips, 41 pixels at scale 1. It exceeds the 480 between rows, so
// neighbouring boxes overlap by 135 twips, or 9 pixels, and the order in the table decides which
// bead lies in front.
constexpr int bead = 615;

// Takes width and height separately because some bead boxes are not square. The name must keep the
// form of a prefix from beadArrays with the bead's number in brackets, as in "Shape3(1)". For a
// shape, back is the fill and fore the border.
constexpr Control circle(const char* name, int left, int top, int width, int height, Colore fill) {
    return {
        .name = name, .kind = Kind::Circle, .place = {left, top, width, height}, .back = fill, .fore = black};
}

// Every label built here has a border and no tooltip; lblMessage, which has no border, and
// lblScore, which has a tooltip, are therefore written out in the table. In accessibleName "%1"
// stands for the caption, so "Risposte errate: %1" with the caption "0" gives "Risposte errate:
// 0", while a bare "%1" gives the caption alone.
constexpr Control label(const char* name, Twips place, Colore text, Font font, Align align,
                        const char* caption, const char* accessibleName) {
    return {.name = name,
            .kind = Kind::Label,
            .place = place,
            .fore = text,
            .font = font,
            .text = caption,
            .align = align,
            .border = true,
            .accessibleName = accessibleName};
}

// Also used for the horizontal bar Shape1. Drawing caches only rectangles that lie behind every
// circle, so these entries have to stay after all the beads to be part of its layer when the
// shapes are added back to front.
constexpr Control rod(const char* name, Twips place, Colore fill) {
    return {.name = name, .kind = Kind::Rectangle, .place = place, .back = fill, .fore = black};
}

// The length is deduced, so an entry can be added without changing a count, but the fields of each
// entry must follow their order in Control. The uneven bead boxes keep their centres on the common
// grid. On the units rod a wide box is centred at 8520 + 2055 / 2 = 9547.5, the same as 9240 + 615
// / 2 for a square one and 9360 + 375 / 2 for the rod. The tall box of tens bead 7 is centred at
// 1440 + 855 / 2 = 1867.5, the same as row(7) + 615 / 2 = 1560 + 307.5.
const auto table = std::to_array<Control>({
    {.name = "Command3",
     .kind = Kind::PushButton,
     .place = {720, 1080, 975, 435},
     .font = {"MS Sans Serif", 8.25},
     .text = "verifica",
     .visible = false},
    {.name = "Text3",
     .kind = Kind::TextBox,
     .place = {2880, 7320, 5055, 915},
     .back = mint,
     .fore = teal,
     .font = {"Arial", 48},
     .text = "Text3",
     .tooltip = "Scrivi il numero e poi premi  il tasto Return (Invio)",
     .pointer = Pointer::Text,
     .align = Align::Centre,
     .border = true,
     .maxLength = 250,
     .accessibleName = "Risposta"},
    {.name = "Text2",
     .kind = Kind::TextBox,
     .place = {2880, 7080, 4695, 1125},
     .fore = green,
     .font = {"Arial", 48, true},
     .text = "Testo",
     .visible = false,
     .readOnly = true},
    {.name = "Text1",
     .kind = Kind::TextBox,
     .place = {600, 120, 1935, 405},
     .back = pink,
     .font = {"MS Sans Serif", 12, true},
     .text = "0",
     .visible = false,
     .border = true,
     .maxLength = 12},
    {.name = "cmdNext",
     .kind = Kind::PictureButton,
     .place = {480, 7320, 1815, 855},
     .back = pink,
     .font = smallBold,
     .text = "&Nuovo calcolo",
     .enabled = false,
     .tooltip = "Usa il tasto Return(invio) per l'esercizio successivo",
     .pointer = Pointer::SquareIcon,
     .pictures = {":/contavel/next-normal", ":/contavel/next-disabled", ":/contavel/next-pressed"},
     .accessibleName = "Nuovo calcolo"},
    {.name = "cmdExit",
     .kind = Kind::PictureButton,
     .place = {8520, 7320, 1815, 855},
     .back = teal,
     .font = smallBold,
     .text = "E&xit",
     .tooltip = "Ti prego resta ancora, forse riuscirai a farmi uscire ",
     .pointer = Pointer::Button,
     .pictures = {":/contavel/exit"},
     .accessibleName = "Esci"},

    // Thousands rod: each bead from 3 up lies in front of the one below it, bead 1 in front of bead 2.
    circle("Shape6(9)", 2880, row(9), bead, bead, yellow),
    circle("Shape6(1)", 2880, row(1), bead, bead, yellow),
    circle("Shape6(8)", 2880, row(8), bead, bead, yellow),
    circle("Shape6(7)", 2880, row(7), bead, bead, yellow),
    circle("Shape6(6)", 2880, row(6), bead, bead, yellow),
    circle("Shape6(5)", 2880, row(5), bead, bead, yellow),
    circle("Shape6(4)", 2880, row(4), bead, bead, yellow),
    circle("Shape6(3)", 2880, row(3), bead, bead, yellow),
    circle("Shape6(2)", 2880, row(2), bead, bead, yellow),

    // Units rod: beads 4 to 9 sit in wider boxes whose circles line up with beads 1 to 3.
    circle("Shape3(1)", 9240, row(1), bead, bead, magenta),
    circle("Shape3(2)", 9240, row(2), bead, bead, magenta),
    circle("Shape3(3)", 9240, row(3), bead, bead, magenta),
    circle("Shape3(4)", 8520, row(4), 2055, bead, magenta),
    circle("Shape3(5)", 8520, row(5), 2055, bead, magenta),
    circle("Shape3(6)", 8520, row(6), 2055, bead, magenta),
    circle("Shape3(7)", 8520, row(7), 2055, bead, magenta),
    circle("Shape3(8)", 8520, row(8), 2055, bead, magenta),
    circle("Shape3(9)", 8520, row(9), 2055, bead, magenta),

    // Tens rod: bead 7 has a taller box with the same circle.
    circle("Shape4(1)", 7080, row(1), bead, bead, teal),
    circle("Shape4(2)", 7080, row(2), bead, bead, teal),
    circle("Shape4(3)", 7080, row(3), bead, bead, teal),
    circle("Shape4(4)", 7080, row(4), bead, bead, teal),
    circle("Shape4(5)", 7080, row(5), bead, bead, teal),
    circle("Shape4(6)", 7080, row(6), bead, bead, teal),
    circle("Shape4(7)", 7080, 1440, bead, 855, teal),
    circle("Shape4(8)", 7080, row(8), bead, bead, teal),
    circle("Shape4(9)", 7080, row(9), bead, bead, teal),

    // Hundreds rod.
    circle("Shape5(1)", 4800, row(1), bead, bead, blue),
    circle("Shape5(2)", 4800, row(2), bead, bead, blue),
    circle("Shape5(3)", 4800, row(3), bead, bead, blue),
    circle("Shape5(4)", 4800, row(4), bead, bead, blue),
    circle("Shape5(5)", 4800, row(5), bead, bead, blue),
    circle("Shape5(6)", 4800, row(6), bead, bead, blue),
    circle("Shape5(7)", 4800, row(7), bead, bead, blue),
    circle("Shape5(8)", 4800, row(8), bead, bead, blue),
    circle("Shape5(9)", 4800, row(9), bead, bead, blue),

    {.name = "lblMessage",
     .kind = Kind::Label,
     .place = {5520, 5160, 1305, 555},
     .fore = red,
     .font = {"MS Sans Serif", 24, true, true},
     .text = "io",
     .pointer = Pointer::SquareIcon,
     .align = Align::Centre,
     .accessibleName = "%1"},
    rod("Shape1", {2760, 5040, 7215, 735}, cyan),
    label("Label1", {4200, 5880, 2520, 495}, red, caption18, Align::Left, "Risposte errate", "%1"),
    label("Label3", {8160, 5880, 2340, 495}, blue, caption18, Align::Left, "Risposte totali", "%1"),
    label("lblScore2", {9120, 6360, 555, 885}, blue, score, Align::Centre, "0", "Risposte totali: %1"),
    label("lblScore1", {5280, 6360, 540, 795}, red, score, Align::Centre, "0", "Risposte errate: %1"),
    {.name = "lblScore",
     .kind = Kind::Label,
     .place = {1200, 6360, 555, 795},
     .fore = black,
     .font = score,
     .text = "0",
     .tooltip = "Questo \u00e8 il tuo punteggio. Forza con il  record",
     .align = Align::Centre,
     .border = true,
     .accessibleName = "Risposte esatte: %1"},
    label("Label6", {240, 5880, 2565, 495}, leaf, caption18, Align::Centre, "Risposte esatte", "%1"),
    rod("Shape2(0)", {9360, 600, 375, 4455}, green),
    rod("Shape2(1)", {7200, 600, 375, 4575}, white),
    rod("Shape2(2)", {4920, 600, 375, 4575}, red),
    rod("Shape2(3)", {3000, 600, 360, 4575}, pink),
});

} // namespace

// The span refers to the table itself and copies nothing. The table is never changed and lasts
// until the program ends, so callers may keep pointers to its entries.
std::span<const Control> controls() {
    return table;
}

} // namespace layout
