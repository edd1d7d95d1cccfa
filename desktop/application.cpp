// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "desktop/application.h"

#include "window/layout/layout.h"
#include "window/paint/pictures.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QProxyStyle>
#include <QTranslator>

namespace {

// Fusion on every desktop: the layout's colours are its own, a desktop theme must not repaint the
// buttons. The menu bar asks for its overflow arrow as it is made, and Qt's arrow is a PNG that its
// image reader first offers to every installed image plugin, loading them all for a button that two
// menu entries never need; so the arrow is left out.
class Look final : public QProxyStyle {
public:
    Look()
        : QProxyStyle(QStringLiteral("Fusion")) {}

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (icon == SP_ToolBarHorizontalExtensionButton) return {};
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

} // namespace

void prepareApplication(QApplication& application) {
    application.setStyle(new Look);
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(translator);
    application.setWindowIcon(picture(layout::iconPicture));
}
