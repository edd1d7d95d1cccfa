// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "window/access/accessibility.h"

#include "window/access/textboxaccessible.h"
#include "window/layout/layout.h"
#include "window/layout/units.h"
#include "window/paint/surface.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

constexpr const char* admittedProperty = "contavelAdmitted";

// The rods and beads as one picture: a name, a place, no parts and no value, so the number they
// show is for the eyes only.
class AbacusAccessible : public QAccessibleInterface {
public:
    explicit AbacusAccessible(QWidget* surface)
        : surface_(surface) {}

    bool isValid() const override { return !surface_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return surface_ ? surface_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(surface_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QString::fromUtf8(layout::abacusName) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!surface_) return {};
        const QRect place = toPixels(layout::abacus);
        return QRect(surface_->mapToGlobal(place.topLeft()), place.size());
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !surface_ || !surface_->isVisible();
        return state;
    }

private:
    QPointer<QWidget> surface_;
};

// The drawing surface lists the abacus picture first, then the controls a person meets.
class SurfaceAccessible : public QAccessibleWidget {
public:
    explicit SurfaceAccessible(QWidget* surface)
        : QAccessibleWidget(surface, QAccessible::Client)
        , abacus_(new AbacusAccessible(surface))
        , abacusId_(QAccessible::registerAccessibleInterface(abacus_)) {}
    ~SurfaceAccessible() override { QAccessible::deleteAccessibleInterface(abacusId_); }

    int childCount() const override { return 1 + static_cast<int>(controls().size()); }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) return abacus_;
        const QWidgetList shown = controls();
        if (index < 1 || index > shown.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(shown.at(index - 1));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == abacus_) return 0;
        const qsizetype at = child ? controls().indexOf(qobject_cast<QWidget*>(child->object())) : -1;
        return at < 0 ? -1 : static_cast<int>(at) + 1;
    }

private:
    QWidgetList controls() const {
        QWidgetList shown;
        for (QObject* child : widget()->children())
            if (auto* control = qobject_cast<QWidget*>(child); control && !a11y::isKeptOut(control))
                shown.append(control);
        return shown;
    }

    AbacusAccessible* abacus_; // owned by Qt's cache of interfaces from registration on
    QAccessible::Id abacusId_;
};

QAccessibleInterface* accessibleFor(const QString& className, QObject* object) {
    // Asked once per class of the object's ancestry, most derived first.
    if (className == QLatin1String(Surface::staticMetaObject.className()))
        if (auto* surface = qobject_cast<Surface*>(object)) return new SurfaceAccessible(surface);
    return nullptr;
}

void drop(QAccessibleEvent*) {}

} // namespace

namespace a11y {

void install() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        QAccessible::installFactory(textBoxAccessible);
        return true;
    }();
    (void)installed;
}

Unheard::Unheard()
    : previous_(QAccessible::installUpdateHandler(drop)) {}

Unheard::~Unheard() {
    QAccessible::installUpdateHandler(previous_);
}

void admit(QWidget* control) {
    control->setProperty(admittedProperty, true);
}

void describe(QWidget* control, const QString& description) {
    if (control->accessibleDescription() == description) return;
    // Qt makes the next one when it is asked for, with an id of its own. Each costs Qt a few hundred
    // bytes until the control goes: only while an assistive tool listens.
    if (QAccessible::isActive())
        if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(control))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    control->setAccessibleDescription(description);
}

bool isKeptOut(const QObject* object) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && qobject_cast<const Surface*>(widget->parentWidget()) &&
           !widget->property(admittedProperty).toBool();
}

} // namespace a11y
