// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// What the child must read and where the keyboard is, measured on the window's picture: the
// contrast between each text and the colour around its glyphs, on every background the drill
// shows, and the mark of the focus on every control that takes it.
#include "tests/window/harness.h"

#include "window/controls/captionlabel.h"

#include <QLineEdit>
#include <QMenuBar>

#include <algorithm>
#include <cmath>

namespace {

double luminance(QColor c) {
    double sum = 0;
    for (const auto& [weight, value] :
         {std::pair{0.2126, c.redF()}, {0.7152, c.greenF()}, {0.0722, c.blueF()}})
        sum += weight * (value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4));
    return sum;
}

double ratio(QColor a, QColor b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

struct Touching {
    int glyphPixels = 0;
    double ratio = 0; // the median one: the soft edge of a slanting stroke is not the ground
    QColor colour;    // the colour of that pixel
};

// The colour that touches the glyphs of a text: the pixels just past the soft edge of the glyphs,
// two pixels out from any pixel of the text's own colour.
Touching touching(const QImage& picture, QRect area, QColor text) {
    area &= picture.rect();
    const auto glyph = [&](int x, int y) {
        return picture.rect().contains(x, y) && near(picture.pixelColor(x, y), text, 4);
    };
    const auto within = [&](int x, int y, int reach) {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (glyph(x + dx, y + dy)) return true;
        return false;
    };
    Touching found;
    std::vector<std::pair<double, QColor>> around;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (glyph(x, y)) {
                ++found.glyphPixels;
                continue;
            }
            if (within(x, y, 2) && !within(x, y, 1))
                around.push_back({ratio(picture.pixelColor(x, y), text), picture.pixelColor(x, y)});
        }
    if (around.empty()) return found;
    std::sort(around.begin(), around.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto& pick = around[around.size() / 2];
    found.ratio = pick.first;
    found.colour = pick.second;
    return found;
}

QString rgb(QColor c) {
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// How a focus mark differs from the look without it: how many pixels, how far round the control
// that makes (pixels per pixel of its edge) and the contrast of the changed pixels, the median one.
struct Mark {
    int pixels = 0;
    double thickness = 0;
    double contrast = 0;
};

Mark markOf(const QImage& without, const QImage& with, QRect area) {
    Mark mark;
    std::vector<double> contrasts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (without.pixel(x, y) != with.pixel(x, y)) {
                ++mark.pixels;
                contrasts.push_back(ratio(without.pixelColor(x, y), with.pixelColor(x, y)));
            }
    mark.thickness = mark.pixels / (2.0 * (area.width() + area.height()));
    if (!contrasts.empty()) {
        std::nth_element(contrasts.begin(), contrasts.begin() + contrasts.size() / 2, contrasts.end());
        mark.contrast = contrasts[contrasts.size() / 2];
    }
    return mark;
}

// One crossing of a focus mark from outside a control to inside it: the mark's pixels are those that
// the focus changes, and its neighbours the first unchanged pixels on either side.
struct Crossing {
    double width = 0; // in the window's pixels
    QColor outside, outer, inner, inside;
};

Crossing cross(const QImage& with, const QImage& without, QPoint from, QPoint step, int steps, qreal ratio) {
    const auto at = [&](int i) { return with.pixelColor(from + i * step); };
    const auto changed = [&](int i) { return with.pixel(from + i * step) != without.pixel(from + i * step); };
    int first = 0;
    while (first < steps && !changed(first))
        ++first;
    int end = first;
    while (end < steps && changed(end))
        ++end;
    if (first == 0 || end >= steps) return {}; // no mark, or one that reaches past the crossing
    return {(end - first) / ratio, at(first - 1), at(first), at(end - 1), at(end)};
}

} // namespace

class LegibilityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Tavola> start(std::initializer_list<int> numbers) {
        generator_ = std::make_unique<ScriptedGenerator>();
        generator_->queue(numbers);
        return activeTavola(*generator_);
    }

    // A window at its second exercise, on the tint of this score, with the gradient still on.
    std::unique_ptr<Tavola> startOnScore(int esatte, int errate) {
        auto tavola = start({9999, 4072});
        if (!tavola) return nullptr;
        tavola->setGara({static_cast<std::int16_t>(esatte), static_cast<std::int16_t>(errate)});
        QTest::keyClick(control<QLineEdit>(tavola.get(), "Text3"), Qt::Key_N, Qt::AltModifier);
        return tavola;
    }

    // The window's picture with the control's place in it.
    static QImage picture(Tavola* tavola) {
        QCoreApplication::processEvents();
        return tavola->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // A place in the window, in the picture's own pixels, which are the screen's: twice as many each
    // way at scale 2.
    static QRect inPicture(Tavola* tavola, QRect place) {
        const qreal ratio = tavola->devicePixelRatioF();
        return QRectF(QPointF(place.topLeft()) * ratio, QSizeF(place.size()) * ratio).toAlignedRect();
    }
    static QRect placeOf(Tavola* tavola, QWidget* widget) {
        return inPicture(tavola, QRect(widget->mapTo(tavola, QPoint()), widget->size()));
    }

    std::unique_ptr<ScriptedGenerator> generator_;

private slots:
    void textsStandOut_data() {
        QTest::addColumn<QString>("ground"); // what lies behind the labels
        QTest::addColumn<int>("esatte");
        QTest::addColumn<int>("errate");
        QTest::addColumn<QString>("typed"); // into the box, and Enter when it ends with a newline
        QTest::newRow("gradient") << "gradient" << 0 << 0 << "";
        QTest::newRow("start tint, typed answer") << "tint (20, 125, 25)" << 0 << 0 << "4072";
        QTest::newRow("blue tint, wrong verdict") << "tint (25, 125, 255)" << 0 << 5 << "1\n";
        QTest::newRow("green tint, right verdict") << "tint (20, 255, 25)" << 130 << 0 << "4072\n";
        QTest::newRow("grey tint after many wrong") << "tint (255, 125, 255)" << 0 << 300 << "8\n";
    }

    // Every text the child reads keeps 4.5:1 against what touches it, though all of them are
    // large enough for 3:1.
    void textsStandOut() {
        QFETCH(QString, ground);
        QFETCH(int, esatte);
        QFETCH(int, errate);
        QFETCH(QString, typed);
        auto tavola = startOnScore(esatte, errate);
        QVERIFY(tavola);
        auto* text3 = control<QLineEdit>(tavola.get(), "Text3");
        QCOMPARE(control<QLineEdit>(tavola.get(), "Text1")->text(), QString("4072"));
        QString keys = typed;
        const bool enter = keys.endsWith('\n');
        keys.chop(enter ? 1 : 0);
        QTest::keyClicks(text3, keys);
        if (enter) QTest::keyClick(text3, Qt::Key_Return);
        const QImage shown = picture(tavola.get());

        QStringList names{"Label6", "Label1", "Label3", "lblScore", "lblScore1", "lblScore2"};
        if (enter) names << "lblMessage";
        for (const QString& name : names) {
            auto* label = control<CaptionLabel>(tavola.get(), name.toUtf8().constData());
            const Touching t = touching(shown, placeOf(tavola.get(), label), label->textColour());
            qInfo("%s %s in %s on %s: %.2f:1 against %s", qPrintable(name), qPrintable(label->text()),
                  qPrintable(rgb(label->textColour())), qPrintable(ground), t.ratio,
                  qPrintable(rgb(t.colour)));
            QVERIFY2(t.glyphPixels > 20, qPrintable(name + " shows no text"));
            QVERIFY2(t.ratio >= 4.5, qPrintable(QString("%1: %2:1").arg(name).arg(t.ratio)));
        }
        if (!keys.isEmpty() && !enter) {
            const QColor teal = text3->palette().color(QPalette::Text);
            const Touching t = touching(shown, placeOf(tavola.get(), text3), teal);
            qInfo("Text3 %s in %s: %.2f:1 against %s", qPrintable(text3->text()), qPrintable(rgb(teal)),
                  t.ratio, qPrintable(rgb(t.colour)));
            QVERIFY(t.glyphPixels > 100);
            QVERIFY2(t.ratio >= 4.5, qPrintable(QString("Text3: %1:1").arg(t.ratio)));
        }
    }

    void focusShows_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("Text3") << "Text3";
        QTest::newRow("cmdNext after an answer") << "cmdNext";
        QTest::newRow("cmdExit") << "cmdExit";
        QTest::newRow("menu bar after alt") << "menu bar";
    }

    // Each control shows the focus as a mark most of three pixels wide all round it, and at least
    // 3:1 between the marked and the unmarked look.
    void focusShows() {
        QFETCH(QString, name);
        auto tavola = start({42, 7});
        QVERIFY(tavola);
        auto* text3 = control<QLineEdit>(tavola.get(), "Text3");
        auto* cmdNext = control<QWidget>(tavola.get(), "cmdNext");
        auto* cmdExit = control<QWidget>(tavola.get(), "cmdExit");
        QTest::keyClick(text3, Qt::Key_Backspace); // the gradient goes, as at the first key

        QWidget* control = nullptr;
        QImage with;
        QImage without;
        if (name == "Text3") {
            // With the focus and then without it (on the exit button, by a click).
            control = text3;
            with = picture(tavola.get());
            cmdExit->setFocus(Qt::MouseFocusReason);
            without = picture(tavola.get());
        } else if (name == "cmdNext") {
            text3->setFocus();
            QTest::keyClicks(text3, "1");
            QTest::keyClick(text3, Qt::Key_Return);
            control = cmdNext;
            QCOMPARE(QApplication::focusWidget(), cmdNext);
            with = picture(tavola.get());
            text3->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(text3, Qt::Key_Z, Qt::ControlModifier); // the answer goes, the verdict stays
            without = picture(tavola.get());
        } else if (name == "cmdExit") {
            control = cmdExit;
            cmdExit->setFocus(Qt::OtherFocusReason);
            with = picture(tavola.get());
            text3->setFocus(Qt::MouseFocusReason);
            without = picture(tavola.get());
        } else {
            control = tavola->menuBar();
            text3->setFocus();
            without = picture(tavola.get());
            QTest::keyClick(text3, Qt::Key_Alt);
            QTest::keyRelease(text3, Qt::Key_Alt);
            QVERIFY(tavola->menuBar()->hasFocus());
            QVERIFY(tavola->menuBar()->activeAction());
            with = picture(tavola.get());
        }
        QRect area = placeOf(tavola.get(), control);
        if (control == tavola->menuBar())
            area = inPicture(tavola.get(), tavola->menuBar()
                                               ->actionGeometry(tavola->menuBar()->activeAction())
                                               .translated(control->mapTo(tavola.get(), QPoint())));
        const Mark mark = markOf(without, with, area);
        qInfo("%s: %d pixels, %.2f per pixel of edge, %.2f:1", qPrintable(name), mark.pixels, mark.thickness,
              mark.contrast);
        QVERIFY2(mark.thickness >= 2.5, qPrintable(QString::number(mark.thickness)));
        QVERIFY2(mark.contrast >= 3.0, qPrintable(QString::number(mark.contrast)));
    }

    void answerBoxMarkStandsOut_data() {
        QTest::addColumn<int>("esatte");
        QTest::addColumn<int>("errate");
        QTest::addColumn<QColor>("tint"); // around the box; none: the gradient of a new exercise
        QTest::newRow("gradient") << 0 << 0 << QColor();
        QTest::newRow("start tint") << 0 << 0 << QColor(20, 125, 25);
        QTest::newRow("green limit") << 130 << 0 << QColor(20, 255, 25);
        QTest::newRow("blue limit") << 0 << 5 << QColor(25, 125, 255);
        QTest::newRow("red and blue limits") << 0 << 300 << QColor(255, 125, 255);
        QTest::newRow("every limit") << 130 << 300 << QColor(255, 255, 255);
    }

    // The answer box's mark of the focus stands out at least 3:1 from the pixels on both sides of
    // it, the box's own light green inside and the window's tint or gradient around it, and is at
    // least two pixels wide: crossed at a quarter and three quarters of each edge, clear of the
    // cursor in the middle.
    void answerBoxMarkStandsOut() {
        QFETCH(int, esatte);
        QFETCH(int, errate);
        QFETCH(QColor, tint);
        auto tavola = startOnScore(esatte, errate);
        QVERIFY(tavola);
        auto* text3 = control<QLineEdit>(tavola.get(), "Text3");
        if (tint.isValid()) QTest::keyClick(text3, Qt::Key_Backspace); // the gradient goes
        QVERIFY(text3->hasFocus());
        const QImage with = picture(tavola.get());
        control<QWidget>(tavola.get(), "cmdExit")->setFocus(Qt::MouseFocusReason);
        const QImage without = picture(tavola.get());

        const QRect box = placeOf(tavola.get(), text3);
        const qreal pixelRatio = tavola->devicePixelRatioF();
        // From just outside the box to well inside it.
        const int reach = static_cast<int>(std::lround(12 * pixelRatio));
        struct Edge {
            const char* name;
            QPoint from;  // the pixel just outside the box, at a quarter of the edge
            QPoint along; // to three quarters of it
            QPoint in;
        };
        const int w = box.width();
        const int h = box.height();
        const Edge edges[] = {
            {"top", box.topLeft() + QPoint(w / 4, -1), {w / 2, 0}, {0, 1}},
            {"bottom", box.bottomLeft() + QPoint(w / 4, 1), {w / 2, 0}, {0, -1}},
            {"left", box.topLeft() + QPoint(-1, h / 4), {0, h / 2}, {1, 0}},
            {"right", box.topRight() + QPoint(1, h / 4), {0, h / 2}, {-1, 0}},
        };
        for (const Edge& edge : edges)
            for (const QPoint from : {edge.from, edge.from + edge.along}) {
                const Crossing c = cross(with, without, from, edge.in, reach, pixelRatio);
                const double outer = ratio(c.outer, c.outside);
                const double inner = ratio(c.inner, c.inside);
                qInfo("%s edge: %.1f px, %s against %s %.2f:1, %s against %s %.2f:1", edge.name, c.width,
                      qPrintable(rgb(c.outer)), qPrintable(rgb(c.outside)), outer, qPrintable(rgb(c.inner)),
                      qPrintable(rgb(c.inside)), inner);
                const QString where =
                    QStringLiteral("%1 edge at (%2, %3)").arg(edge.name).arg(from.x()).arg(from.y());
                QVERIFY2(c.width >= 2, qPrintable(where));
                if (tint.isValid())
                    QVERIFY2(near(c.outside, tint, 0), qPrintable(where + ": " + rgb(c.outside)));
                else
                    QVERIFY2(c.outside.red() == 180 && c.outside.green() == 0,
                             qPrintable(where + ": " + rgb(c.outside)));
                QVERIFY2(near(c.inside, QColor(192, 255, 192), 0), qPrintable(where + ": " + rgb(c.inside)));
                QVERIFY2(outer >= 3.0, qPrintable(where + QStringLiteral(": %1:1 outside").arg(outer)));
                QVERIFY2(inner >= 3.0, qPrintable(where + QStringLiteral(": %1:1 inside").arg(inner)));
            }
    }
};

CONTAVEL_TEST_MAIN(LegibilityTest)
#include "legibility_test.moc"
