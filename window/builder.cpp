// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "builder.h"

#include "accessibility.h"
#include "captionlabel.h"
#include "characterlimit.h"
#include "picturebutton.h"
#include "shape.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>

#include <ranges>

using layout::Control;
using layout::Kind;

QColor toQColor(drill::Colore colour) {
    return QColor(colour.r, colour.g, colour.b);
}

QRect toPixels(layout::Twips place) {
    constexpr int p = layout::twipsPerPixel;
    return QRect(place.left / p, place.top / p, place.width / p, place.height / p);
}

QFont toQFont(const layout::Font& font) {
    // Metric-compatible faces stand in where the named ones are not installed. Only an installed
    // face is named: a missing one costs the font database a search through all its fallbacks.
    static const QHash<QString, QString> standIns{
        {"MS Sans Serif", "Liberation Sans"},
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
    };
    const QString family = QString::fromUtf8(font.family);
    QFont result;
    result.setFamily(QFontDatabase::families().contains(family) ? family : standIns.value(family, family));
    result.setPointSizeF(font.points);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    return result;
}

// Each drawing is parsed once and rendered at each size it is shown at, straight from its SVG: no
// image plugin is looked for. Pixmaps rather than the SVG icon engine, which keeps one file per mode
// so the 16 px drawing would replace the 32 px one at every size, and uses a disabled pixmap added to
// it only at the size it was added. The large drawing also comes at twice its size, where a screen is
// dense enough to show that.
static QPixmap rendered(QSvgRenderer& drawing, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawing.render(&painter);
    painter.end();
    return QPixmap::fromImage(image);
}

static void addDrawings(QIcon& icon, const char* base, QIcon::Mode mode) {
    const QString name = QString::fromUtf8(base);
    QSvgRenderer small(name + "-16.svg");
    QSvgRenderer large(name + ".svg");
    icon.addPixmap(rendered(small, 16), mode);
    icon.addPixmap(rendered(large, 32), mode);
    if (qApp->devicePixelRatio() > 1) icon.addPixmap(rendered(large, 64), mode);
}

QIcon picture(const char* base) {
    QIcon icon;
    if (base) addDrawings(icon, base, QIcon::Normal);
    return icon;
}

static QCursor pointerFrom(const char* resource, int size) {
    QSvgRenderer drawing(QString::fromUtf8(resource));
    return QCursor(rendered(drawing, size), size / 2, size / 2);
}

QCursor facePointer() {
    return pointerFrom(layout::facePointer, layout::facePointerSize);
}
QCursor squarePointer() {
    return pointerFrom(layout::squarePointer, layout::squarePointerSize);
}

namespace {

void setColours(QWidget* widget, const Control& row, QPalette::ColorRole backRole,
                QPalette::ColorRole foreRole) {
    QPalette colours = widget->palette();
    if (row.back) colours.setColor(backRole, toQColor(*row.back));
    if (row.fore) colours.setColor(foreRole, toQColor(*row.fore));
    widget->setPalette(colours);
}

QIcon buttonPicture(const layout::Pictures& pictures) {
    QIcon icon = picture(pictures.normal);
    if (pictures.disabled) addDrawings(icon, pictures.disabled, QIcon::Disabled);
    return icon;
}

QWidget* create(const Control& row, QWidget* parent) {
    const QString text = QString::fromUtf8(row.text);
    switch (row.kind) {
    case Kind::PushButton: {
        auto* button = new QPushButton(text, parent);
        return button;
    }
    case Kind::TextBox: {
        auto* box = new QLineEdit(text, parent);
        setColours(box, row, QPalette::Base, QPalette::Text);
        box->setFrame(row.border);
        box->setReadOnly(row.readOnly);
        if (row.maxLength > 0) box->setValidator(new CharacterLimit(row.maxLength, box));
        box->setAlignment(row.align == layout::Align::Centre ? Qt::AlignCenter
                                                             : Qt::AlignLeft | Qt::AlignVCenter);
        return box;
    }
    case Kind::PictureButton: {
        auto* button = new PictureButton(buttonPicture(row.pictures), picture(row.pictures.pressed), parent);
        button->setText(text);
        setColours(button, row, QPalette::Button, QPalette::ButtonText);
        return button;
    }
    case Kind::Circle:
    case Kind::Rectangle: {
        const auto form = row.kind == Kind::Circle ? Shape::Form::Circle : Shape::Form::Rectangle;
        return new Shape(form, toQColor(row.back.value_or(drill::Colore{})),
                         toQColor(row.fore.value_or(drill::Colore{})), parent);
    }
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

} // namespace

QHash<QString, QWidget*> buildControls(std::span<const Control> rows, QWidget* parent) {
    QHash<QString, QWidget*> byName;
    const QCursor square = squarePointer(); // drawn once for every control that shows it
    // Later siblings stack in front of earlier ones, so the back row is made first.
    for (const Control& row : rows | std::views::reverse) {
        QWidget* widget = create(row, parent);
        if (row.accessibleName) a11y::admit(widget);
        widget->setObjectName(QString::fromUtf8(row.name));
        widget->setGeometry(toPixels(row.place));
        if (row.font.family) widget->setFont(toQFont(row.font));
        if (row.tooltip) widget->setToolTip(QString::fromUtf8(row.tooltip));
        applyPointer(widget, row.pointer, square);
        widget->setEnabled(row.enabled);
        widget->setVisible(row.visible);
        if (auto* label = qobject_cast<CaptionLabel*>(widget)) {
            if (row.accessibleName) label->setNameFormat(QString::fromUtf8(row.accessibleName));
            label->setCaption(QString::fromUtf8(row.text));
        } else if (row.accessibleName) {
            widget->setAccessibleName(QString::fromUtf8(row.accessibleName));
        }
        byName.insert(widget->objectName(), widget);
    }
    return byName;
}
