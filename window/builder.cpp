// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "window/builder.h"

#include "window/access/accessibility.h"
#include "window/controls/captionlabel.h"
#include "window/controls/characterlimit.h"
#include "window/controls/picturebutton.h"
#include "window/controls/textbox.h"
#include "window/layout/units.h"
#include "window/paint/pictures.h"
#include "window/paint/surface.h"

#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <ranges>

using layout::Control;
using layout::Kind;

namespace {

// Turns the rows of a layout table into the contents of the surface, and later fits what was built
// to another scale. Building walks the rows from last to first: a shape row becomes an item of the
// surface's drawing, while another row becomes a child widget that is created, given its name,
// state and place, and recorded under its row name. Rescaling finds both again by that name, so it
// needs rows that have already been built.
void setColours(QWidget* widget, const Control& row, QPalette::ColorRole backRole,
                QPalette::ColorRole foreRole) {
    QPalette colours = widget->palette();
    // A row may leave out either colour; the widget then keeps the one its palette already had.
    if (row.back) colours.setColor(backRole, toQColor(*row.back));
    if (row.fore) colours.setColor(foreRole, toQColor(*row.fore));
    widget->setPalette(colours);
}

// Sets what depends on the kind of control and not on the scale; name, state and place follow in
// buildControls. Shapes give null, but buildControls takes them out before it calls this.
QWidget* create(const Control& row, QWidget* parent) {
    const QString text = QString::fromUtf8(row.text);
    switch (row.kind) {
    case Kind::PushButton: {
        auto* button = new QPushButton(text, parent);
        return button;
    }
    case Kind::TextBox: {
        auto* box = new TextBox(text, parent);
        setColours(box, row, QPalette::Base, QPalette::Text);
        box->setFrame(row.border);
        box->setReadOnly(row.readOnly);
        // A limit of zero sets no validator. The box is the validator's parent, so Qt deletes the
        // two together.
        if (row.maxLength > 0) box->setValidator(new CharacterLimit(row.maxLength, box));
        box->setAlignment(row.align == layout::Align::Centre ? Qt::AlignCenter
                                                             : Qt::AlignLeft | Qt::AlignVCenter);
        return box;
    }
    case Kind::PictureButton: {
        auto* button = new PictureButton(picture(row.pictures.normal, row.pictures.disabled),
                                         picture(row.pictures.pressed), parent);
        button->setText(text);
        setColours(button, row, QPalette::Button, QPalette::ButtonText);
        return button;
    }
    case Kind::Circle:
    case Kind::Rectangle:
        break; // drawn, not built: see addShape
    case Kind::Label: {
        auto* label = new CaptionLabel(parent);
        setColours(label, row, QPalette::Window, QPalette::WindowText);
        label->setAlignment(row.align == layout::Align::Centre ? Qt::AlignCenter
                                                               : Qt::AlignLeft | Qt::AlignVCenter);
        label->setBorder(row.border);
        return label;
    }
    }
    return nullptr;
}

void applyPointer(QWidget* widget, layout::Pointer pointer, const QCursor& square) {
    switch (pointer) {
    case layout::Pointer::Inherit:
        // With no cursor of its own, a widget shows its parent's.
        break;
    case layout::Pointer::SquareIcon:
        widget->setCursor(square);
        break;
    case layout::Pointer::Text:
        widget->setCursor(Qt::IBeamCursor);
        break;
    case layout::Pointer::Button:
        widget->setCursor(Qt::ArrowCursor);
        break;
    }
}

// Everything about a control that follows the drawing's scale.
void place(QWidget* widget, const Control& row, double scale) {
    widget->setGeometry(toPixels(row.place, scale));
    if (row.font.family) widget->setFont(toQFont(row.font, scale));
    if (auto* button = qobject_cast<PictureButton*>(widget)) {
        // Rounded to the nearest pixel, not cut off: a side of 30 at scale 1.25 is 37.5 and
        // becomes 38.
        const int side = static_cast<int>(std::lround(layout::buttonPictureSize * scale));
        button->setIconSize(QSize(side, side));
    }
    // Of the row's place a label keeps only the top left corner. Its size comes from the caption
    // in the font set above, so this has to come after setFont.
    if (auto* label = qobject_cast<CaptionLabel*>(widget)) label->fitToCaption();
}

bool isShape(const Control& row) {
    return row.kind == Kind::Circle || row.kind == Kind::Rectangle;
}

// Shapes are items of the surface's drawing: no widget, no window-system call to show or hide one.
void addShape(const Control& row, Surface* surface, double scale) {
    const auto form = row.kind == Kind::Circle ? Shape::Form::Circle : Shape::Form::Rectangle;
    Shape& shape = surface->drawing().add(Shape(QString::fromUtf8(row.name), form,
                                                toQColor(row.back.value_or(drill::Colore{})),
                                                toQColor(row.fore.value_or(drill::Colore{}))));
    surface->drawing().place(shape, toPixels(row.place, scale));
    surface->drawing().setVisible(shape, row.visible);
}

} // namespace

// Colours, captions and visibility are left as they are now, not put back to what the row says.
void placeControls(std::span<const Control> rows, const Controls& controls, Surface* surface, double scale) {
    for (const Control& row : rows) {
        if (isShape(row))
            surface->drawing().place(*surface->drawing().find(QString::fromUtf8(row.name)),
                                     toPixels(row.place, scale));
        else
            place(controls.get(row.name), row, scale);
    }
    // Shapes have no widget that could repaint itself, so the surface is asked to.
    surface->update();
}

Controls buildControls(std::span<const Control> rows, Surface* surface, double scale) {
    Controls made;
    const QCursor square = squarePointer(); // drawn once for every control that shows it
    // Later siblings stack in front of earlier ones, so the back row is made first.
    for (const Control& row : rows | std::views::reverse) {
        if (isShape(row)) {
            addShape(row, surface, scale);
            continue;
        }
        QWidget* widget = create(row, surface);
        // Until this call isKeptOut holds for any child of the surface, so it comes before the
        // name, state and text are set.
        if (row.accessibleName) a11y::admit(widget);
        // Controls::add takes its key from the object name, so the name must be set before the
        // widget is added.
        widget->setObjectName(QString::fromUtf8(row.name));
        if (row.tooltip) widget->setToolTip(QString::fromUtf8(row.tooltip));
        applyPointer(widget, row.pointer, square);
        widget->setEnabled(row.enabled);
        widget->setVisible(row.visible);
        // Placed before a caption is given: the caption is then measured once, in its own font.
        place(widget, row, scale);
        if (auto* label = qobject_cast<CaptionLabel*>(widget)) {
            // The format goes in first, so that setCaption can build the accessible name from it.
            // For other controls the row's accessible name is used as it stands.
            if (row.accessibleName) label->setNameFormat(QString::fromUtf8(row.accessibleName));
            label->setCaption(QString::fromUtf8(row.text));
        } else if (row.accessibleName) {
            widget->setAccessibleName(QString::fromUtf8(row.accessibleName));
        }
        made.add(widget);
    }
    return made;
}
