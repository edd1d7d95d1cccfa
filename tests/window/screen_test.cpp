// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// What depends on the desktop: the drawing on screens too small for it, at any scale, the access
// keys' underlines, and the goodbye box's width against its title. Runs on the default offscreen
// screen, where the layout fits, and on a small dense one and a netbook's at scale 1.25 given by
// the offscreen platform's configuration files.
#include "tests/window/harness.h"

#include "desktop/desktopwindow.h"
#include "window/controls/captionlabel.h"
#include "window/controls/picturebutton.h"
#include "window/layout/layout.h"
#include "window/messageboxes.h"
#include "window/paint/focusframe.h"

#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <cmath>

class ScreenTest : public QObject {
    Q_OBJECT
private slots:
    void drawingFitsScreen();
    void drawingFitsWindow_data();
    void drawingFitsWindow();
    void picturesDrawnAtDeviceSize();
    void shapesDrawnAtTheScale_data();
    void shapesDrawnAtTheScale();
    void accessKeyUnderCaption_data();
    void accessKeyUnderCaption();
    void goodbyeBoxFitsTitle_data();
    void goodbyeBoxFitsTitle();
};

namespace {

// The layout's own size in pixels, and the screen's room for it below the menu bar.
const QSize layoutSize(11310 / 15, 8340 / 15);

std::unique_ptr<Tavola> maximizedTavola(ScriptedGenerator& generator) {
    auto tavola = std::make_unique<Tavola>(scriptedSources(generator));
    (new DesktopWindow(tavola.get()))->showMaximized();
    if (!QTest::qWaitForWindowExposed(tavola.get())) return nullptr;
    QCoreApplication::processEvents();
    return tavola;
}

QString rect(QRect r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

void ScreenTest::drawingFitsScreen() {
    ScriptedGenerator generator;
    const auto tavola = maximizedTavola(generator);
    QVERIFY(tavola);
    QWidget* surface = tavola->centralWidget();
    const QRect available = tavola->screen()->availableGeometry();
    const QSize room = available.size() - (tavola->frameGeometry().size() - tavola->geometry().size()) -
                       QSize(0, tavola->menuBar()->height());
    const bool fits = room.width() >= layoutSize.width() && room.height() >= layoutSize.height();

    // One factor for the whole drawing, read off the message panel, 7215 twips wide.
    const double scale = shape(tavola.get(), "Shape1")->box().width() / 481.0;
    if (fits)
        QCOMPARE(scale, 1.0);
    else
        QVERIFY2(scale < 1 && scale > 0.3, qPrintable(QString::number(scale)));

    QRect used;
    for (const layout::Control& row : layout::controls()) {
        const QRectF expected(row.place.left * scale / 15, row.place.top * scale / 15,
                              row.place.width * scale / 15, row.place.height * scale / 15);
        // Shapes are items of the drawing, the rest widgets.
        const Shape* item = shape(tavola.get(), row.name);
        auto* widget = item ? nullptr : control<QWidget>(tavola.get(), row.name);
        QVERIFY(item || widget);
        const QRect actual = item ? item->box() : widget->geometry();
        const bool sizesItself = qobject_cast<CaptionLabel*>(widget);
        // The factor is read off a width rounded to the pixel: far from the origin, that half pixel
        // grows with the distance.
        const double slackX = 1 + row.place.left / 15.0 * 0.5 / 481,
                     slackY = 1 + row.place.top / 15.0 * 0.5 / 481;
        const bool placed = std::abs(actual.left() - expected.left()) <= slackX &&
                            std::abs(actual.top() - expected.top()) <= slackY &&
                            (sizesItself || (std::abs(actual.width() - expected.width()) <= 1.5 &&
                                             std::abs(actual.height() - expected.height()) <= 1.5));
        QVERIFY2(placed,
                 qPrintable(QString("%1 at %2 for %3").arg(row.name, rect(actual), rect(expected.toRect()))));
        // The panel's width is rounded to the pixel: the factor read off it is good to about 0.5 %.
        if (widget && row.font.family)
            QVERIFY2(std::abs(widget->font().pointSizeF() / (row.font.points * scale) - 1) < 0.01,
                     qPrintable(QString("%1 at %2 points").arg(row.name).arg(widget->font().pointSizeF())));
        if (item ? item->isVisible() : widget->isVisibleTo(tavola.get()) && widget->width() > 0)
            used |= actual;
    }
    // The whole drawing is on the surface, and the surface is on the screen.
    QVERIFY2(QRect(QPoint(), surface->size()).contains(used),
             qPrintable(rect(used) + " on " + rect(surface->rect())));
    const QRect onScreen(surface->mapToGlobal(QPoint()), surface->size());
    QVERIFY2(available.contains(onScreen.topLeft() + used.bottomRight()), qPrintable(rect(onScreen)));
    QVERIFY(control<QWidget>(tavola.get(), "Text3")->hasFocus());
}

void ScreenTest::drawingFitsWindow_data() {
    QTest::addColumn<QSize>("client"); // the surface's size the window is given
    QTest::newRow("the layout's own") << layoutSize;
    QTest::newRow("narrower") << QSize(500, 556);
    QTest::newRow("lower") << QSize(754, 300);
    QTest::newRow("smaller both ways") << QSize(400, 320);
    QTest::newRow("larger") << QSize(1000, 700);
}

// A window that the window manager makes smaller than the screen shows the whole drawing, smaller,
// within its own client area; given back its room, the drawing is as large as before.
void ScreenTest::drawingFitsWindow() {
    QFETCH(QSize, client);
    ScriptedGenerator generator;
    auto tavola = std::make_unique<Tavola>(scriptedSources(generator));
    tavola->show();
    QVERIFY(QTest::qWaitForWindowExposed(tavola.get()));
    QWidget* surface = tavola->centralWidget();
    const auto scaleNow = [&] { return shape(tavola.get(), "Shape1")->box().width() / 481.0; };
    const double before = scaleNow();
    const QSize first = tavola->size();
    tavola->resize(client + QSize(0, tavola->menuBar()->height()));
    QTRY_COMPARE(surface->size(), client);

    const double expected = std::min(
        {1.0, double(client.width()) / layoutSize.width(), double(client.height()) / layoutSize.height()});
    const double scale = scaleNow();
    QVERIFY2(std::abs(scale - expected) < 0.01, qPrintable(QString("%1 for %2").arg(scale).arg(expected)));
    QRect used;
    for (const layout::Control& row : layout::controls())
        if (const Shape* item = shape(tavola.get(), row.name))
            used |= item->isVisible() ? item->box() : QRect();
        else if (auto* widget = control<QWidget>(tavola.get(), row.name); widget->isVisibleTo(tavola.get()))
            used |= widget->geometry();
    QVERIFY2(surface->rect().contains(used), qPrintable(rect(used) + " on " + rect(surface->rect())));

    tavola->resize(first);
    QTRY_COMPARE(scaleNow(), before);
}

void ScreenTest::shapesDrawnAtTheScale_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("no beads: the rods whole") << 0;
    QTest::newRow("every bead") << 9999;
}

// Wherever the drawing is scaled and however dense the screen, each shown shape is painted where it
// lies: the middle of its figure has its fill.
void ScreenTest::shapesDrawnAtTheScale() {
    QFETCH(int, number);
    ScriptedGenerator generator;
    generator.queue({number});
    const auto tavola = maximizedTavola(generator);
    QVERIFY(tavola);
    Surface* surface = tavola->surface();
    const QImage shown = surface->grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    int checked = 0;
    for (const Shape& item : surface->drawing().shapes()) {
        if (!item.isVisible()) continue;
        // A rod shows at its top end, which its ninth bead covers when it is up.
        const bool rod = item.form() == Shape::Form::Rectangle && item.name() != "Shape1";
        if (rod && number != 0) continue;
        const QRect figure = item.figure();
        const QPoint spot = rod ? QPoint(figure.center().x(), figure.top() + 4) : figure.center();
        QCOMPARE(shown.pixelColor((QPointF(spot) * ratio).toPoint()), item.fill());
        ++checked;
    }
    QCOMPARE(checked, number == 0 ? 5 : 37);
}

void ScreenTest::picturesDrawnAtDeviceSize() {
    ScriptedGenerator generator;
    const auto tavola = maximizedTavola(generator);
    QVERIFY(tavola);
    auto* exit = control<PictureButton>(tavola.get(), "cmdExit");
    const double scale = shape(tavola.get(), "Shape1")->box().width() / 481.0;
    QVERIFY2(std::abs(exit->iconSize().width() - 32 * scale) <= 1 &&
                 exit->iconSize().height() == exit->iconSize().width(),
             qPrintable(QString("%1 px at %2").arg(exit->iconSize().width()).arg(scale)));

    // What the button shows is the drawing made at its size in device pixels, not a resized bitmap:
    // the small drawing below 24 device pixels, the large one from there up. Qt versions differ in
    // the ratio a widget reports on a dense screen, so both ratios are asked for besides the widget's.
    for (const qreal ratio : {exit->devicePixelRatioF(), 1.0, 2.0}) {
        const QPixmap shown = exit->icon().pixmap(exit->iconSize(), ratio);
        QCOMPARE(shown.size(), (QSizeF(exit->iconSize()) * ratio).toSize());
        const QString file = shown.width() < 24 ? ":/contavel/exit-16.svg" : ":/contavel/exit.svg";
        QImage drawn = shown.toImage().convertToFormat(QImage::Format_ARGB32);
        drawn.setDevicePixelRatio(1);
        QVERIFY2(drawn == builtPicture(file, shown.size()),
                 qPrintable(QString("%1 px at ratio %2").arg(shown.width()).arg(ratio)));
    }
}

void ScreenTest::accessKeyUnderCaption_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("scale"); // of the drawing in the window; none: maximized
    for (const char* name : {"cmdNext", "cmdExit"}) {
        QTest::addRow("%s, maximized", name) << name << 0.0;
        for (const double scale : {0.9, 0.8, 0.75, 0.6})
            QTest::addRow("%s at %g", name, scale) << name << scale;
    }
}

// The access key's underline shows just under the caption's baseline, with the focus frame and
// without, at whatever scale the drawing and the screen have: the rows it adds to the button's
// picture start at most two pixels below the caption's last row of ink (neither caption has a
// descender), and with the focus a row of the button's ground parts it from the frame.
void ScreenTest::accessKeyUnderCaption() {
    QFETCH(QString, name);
    QFETCH(double, scale);
    ScriptedGenerator generator;
    const auto tavola = maximizedTavola(generator);
    QVERIFY(tavola);
    const auto scaleNow = [&] { return shape(tavola.get(), "Shape1")->box().width() / 481.0; };
    if (scale > 0) {
        const QSize client(static_cast<int>(std::ceil(layoutSize.width() * scale)),
                           static_cast<int>(std::ceil(layoutSize.height() * scale)));
        tavola->resize(client + QSize(0, tavola->menuBar()->height()));
        QTRY_VERIFY(std::abs(scaleNow() - scale) < 0.01);
    }
    auto* button = control<PictureButton>(tavola.get(), name.toUtf8().constData());
    const QString caption = button->text();
    QVERIFY(caption.contains('&'));
    const auto look = [&](const QString& text) {
        button->setText(text);
        return button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    for (const bool focus : {false, true}) {
        if (focus) button->setFocus(Qt::TabFocusReason);
        QCOMPARE(button->hasFocus(), focus);
        const QImage underlined = look(caption);
        const QImage plain = look(QString(caption).remove('&'));
        button->setText(caption);
        const qreal ratio = underlined.devicePixelRatio();
        // Inside the focus frame's sides, which are dark all the way down.
        const int inside = static_cast<int>(std::ceil((focusframe::width + 2) * ratio));
        const auto count = [&](int y, auto counted) {
            int n = 0;
            for (int x = inside; x < plain.width() - inside; ++x)
                n += counted(x, y);
            return n;
        };
        const auto added = [&](int x, int y) { return plain.pixel(x, y) != underlined.pixel(x, y); };
        const auto ink = [&](int x, int y) { return qGray(underlined.pixel(x, y)) < 80; };
        const int rows = plain.height();

        int underline = 0; // the rows the underline adds
        while (underline < rows && count(underline, added) == 0)
            ++underline;
        int end = underline;
        while (end < rows && count(end, added) > 0)
            ++end;
        const QString where =
            QStringLiteral("%1 focus at %2").arg(focus ? "with" : "without").arg(scaleNow());
        QVERIFY2(underline < rows, qPrintable("no underline shows " + where));
        int baseline = underline - 1; // the caption's last row of ink
        while (baseline >= 0 && count(baseline, ink) == 0)
            --baseline;
        QVERIFY2(baseline >= 0, qPrintable("no caption " + where));
        int frame = end; // the first row below the underline dark all across
        while (frame < rows && count(frame, ink) < plain.width() - 2 * inside)
            ++frame;
        const double gap = (underline - baseline - 1) / ratio;
        qInfo("%s: caption's ink down to row %d, underline rows %d to %d (%.1f px below), frame from row %d "
              "of %d",
              qPrintable(where), baseline, underline, end - 1, gap, frame, rows);
        QVERIFY2(gap <= 2, qPrintable(QString("%1 px below the caption %2").arg(gap).arg(where)));
        if (focus) QVERIFY2(frame > end && frame < rows, qPrintable("the underline on the frame " + where));
    }
}

void ScreenTest::goodbyeBoxFitsTitle_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDate>("date");
    const QDate longest(2026, 12, 22);
    for (const char* name : {"C", "it_IT", "en_US", "de_DE", "zh_CN", "ar_EG", "fi_FI"})
        QTest::newRow(name) << name << longest;
    QTest::newRow("C, a short date") << "C" << QDate(2026, 5, 1);
}

void ScreenTest::goodbyeBoxFitsTitle() {
    QFETCH(QString, locale);
    QFETCH(QDate, date);
    QString title;
    int width = 0;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        poll.stop();
        title = box->windowTitle();
        width = box->width();
        box->accept();
    });
    poll.start(10);
    sayGoodbye(nullptr, QDateTime(date, QTime(9, 5, 7)), QLocale(locale));
    QCOMPARE(title, goodbyeTitle(date, QLocale(locale)));

    // Title bars mostly draw in bold, beside an icon and three buttons: openbox takes about seven
    // lines of the title font for them and their padding.
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int needed = metrics.horizontalAdvance(title) + 7 * metrics.height();
    QVERIFY2(width >= needed,
             qPrintable(QString("%1 px wide for a title that needs %2").arg(width).arg(needed)));
}

CONTAVEL_TEST_MAIN(ScreenTest)
#include "screen_test.moc"
