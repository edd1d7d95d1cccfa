// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// The labels, the buttons and the answer box keep pictures of their looks: whatever changes, what
// they show must be what they would draw afresh, pixel for pixel.
#include "tests/window/harness.h"

#include "window/controls/captionlabel.h"
#include "window/controls/picturebutton.h"
#include "window/paint/focusframe.h"
#include "window/paint/surface.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

#include <functional>
#include <vector>

namespace {

using Change = std::function<void(CaptionLabel&)>;
using Press = std::function<void(QToolButton&)>;

// A label as the window's score labels are made, on a parent of its own.
void makeScoreLabel(CaptionLabel& label, const QString& caption) {
    QFont font("Liberation Serif");
    font.setPointSizeF(36);
    font.setBold(true);
    label.setFont(font);
    label.setAlignment(Qt::AlignCenter);
    label.setTextColour(Qt::red);
    label.setBorder(true);
    label.setCaption(caption);
}

QIcon solid(QColor colour) {
    QPixmap picture(32, 32);
    picture.fill(colour);
    return QIcon(picture);
}

// A button as the window's are made, in a window of its own that has the keyboard, held by a box.
struct ButtonWindow {
    QWidget ground;
    QLineEdit* box = new QLineEdit(&ground);
    PictureButton* button = new PictureButton(solid(Qt::yellow), solid(Qt::red), &ground);

    explicit ButtonWindow(const Press& change) {
        button->setText("&Nuovo calcolo");
        QPalette colours = button->palette();
        colours.setColor(QPalette::Button, QColor(255, 128, 255));
        button->setPalette(colours);
        button->setGeometry(10, 10, 121, 57);
        box->setGeometry(140, 10, 50, 30);
        ground.resize(200, 100);
        ground.show();
        ground.activateWindow();
        if (!QTest::qWaitForWindowActive(&ground)) return;
        box->setFocus();
        if (change) change(*button);
    }
    QImage look() const { return button->grab().toImage(); }
};

// The button as it draws itself in place, keeping nothing.
class DrawnInPlace : public PictureButton {
public:
    DrawnInPlace()
        : PictureButton(solid(Qt::yellow), solid(Qt::red)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QStyleOptionToolButton option;
        initStyleOption(&option);
        QPainter painter(this);
        draw(painter, option);
    }
};

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Press)

class LooksTest : public QObject {
    Q_OBJECT

private slots:
    // A label drawn once, then changed, shows what a label made with the change from the start shows.
    void labelShowsItsChange_data() {
        QTest::addColumn<Change>("change");
        QTest::newRow("caption") << Change([](CaptionLabel& l) { l.setCaption("12"); });
        QTest::newRow("caption of the same size") << Change([](CaptionLabel& l) { l.setCaption("8"); });
        QTest::newRow("colour") << Change([](CaptionLabel& l) { l.setTextColour(Qt::blue); });
        QTest::newRow("size of the type") << Change([](CaptionLabel& l) {
            QFont smaller = l.font();
            smaller.setPointSizeF(18);
            l.setFont(smaller);
            l.fitToCaption();
        });
        QTest::newRow("border") << Change([](CaptionLabel& l) { l.setBorder(false); });
        QTest::newRow("back to an earlier caption") << Change([](CaptionLabel& l) {
            l.setCaption("12");
            QVERIFY(!l.grab().isNull());
            l.setCaption("0");
        });
    }
    void labelShowsItsChange() {
        QFETCH(Change, change);
        QWidget ground;
        auto* label = new CaptionLabel(&ground);
        makeScoreLabel(*label, "0");
        ground.resize(300, 200);
        ground.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ground));
        const QImage before = label->grab().toImage();
        change(*label);

        QWidget freshGround;
        auto* fresh = new CaptionLabel(&freshGround);
        makeScoreLabel(*fresh, "0");
        change(*fresh);
        freshGround.resize(300, 200);
        freshGround.show();
        QVERIFY(QTest::qWaitForWindowExposed(&freshGround));

        QCOMPARE(label->size(), fresh->size());
        QCOMPARE(label->text(), fresh->text());
        const QImage after = label->grab().toImage();
        QCOMPARE(after, fresh->grab().toImage());
        if (QTest::currentDataTag() != QByteArray("back to an earlier caption")) QVERIFY(after != before);
    }

    // A button drawn once, then changed, shows what a button given the change from the start shows.
    void buttonShowsItsChange_data() {
        QTest::addColumn<Press>("change");
        QTest::newRow("focus") << Press([](QToolButton& b) { b.setFocus(); });
        QTest::newRow("disabled") << Press([](QToolButton& b) { b.setEnabled(false); });
        QTest::newRow("pressed") << Press([](QToolButton& b) { QTest::mousePress(&b, Qt::LeftButton); });
        QTest::newRow("picture") << Press([](QToolButton& b) { b.setIcon(solid(Qt::blue)); });
        QTest::newRow("caption") << Press([](QToolButton& b) { b.setText("E&xit"); });
        QTest::newRow("colour") << Press([](QToolButton& b) {
            QPalette colours = b.palette();
            colours.setColor(QPalette::Button, QColor(0, 192, 192));
            b.setPalette(colours);
        });
        QTest::newRow("focus gone again") << Press([](QToolButton& b) {
            b.setFocus();
            QVERIFY(!b.grab().isNull());
            b.parentWidget()->findChild<QLineEdit*>()->setFocus();
        });
    }
    void buttonShowsItsChange() {
        QFETCH(Press, change);
        QImage before;
        QImage after;
        {
            ButtonWindow changed({});
            before = changed.look();
            change(*changed.button);
            after = changed.look();
        }
        const ButtonWindow fresh(change);
        QCOMPARE(after, fresh.look());
        if (QTest::currentDataTag() != QByteArray("focus gone again")) QVERIFY(after != before);
    }

    // The button's kept look is the very one it draws in its place in the window.
    void buttonLookAsDrawn_data() {
        QTest::addColumn<Press>("change");
        QTest::newRow("enabled") << Press{};
        QTest::newRow("focus") << Press([](QToolButton& b) { b.setFocus(); });
        QTest::newRow("disabled") << Press([](QToolButton& b) { b.setEnabled(false); });
        QTest::newRow("pressed") << Press([](QToolButton& b) { b.setDown(true); });
    }
    void buttonLookAsDrawn() {
        QFETCH(Press, change);
        const auto look = [&change](QToolButton* button) {
            QWidget ground;
            auto* box = new QLineEdit(&ground);
            box->setGeometry(200, 10, 50, 30);
            button->setParent(&ground);
            button->setIcon(solid(Qt::yellow));
            button->setIconSize(QSize(32, 32));
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setAutoFillBackground(true);
            button->setText("&Nuovo calcolo");
            QPalette colours = button->palette();
            colours.setColor(QPalette::Button, QColor(255, 128, 255));
            button->setPalette(colours);
            button->setGeometry(32, 507, 121, 57); // where the drill's stands
            ground.resize(300, 600);
            ground.show();
            ground.activateWindow();
            if (!QTest::qWaitForWindowActive(&ground)) return QImage();
            box->setFocus();
            if (change) change(*button);
            (void)ground.grab(); // drawn once, then again from what it kept
            return ground.grab(button->geometry()).toImage();
        };
        const QImage kept = look(new PictureButton(solid(Qt::yellow), solid(Qt::red)));
        QVERIFY(!kept.isNull());
        QCOMPARE(kept, look(new DrawnInPlace));
    }

    // What the surface's bands leave uncovered follows the background, and what they cover
    // follows them.
    void surfaceBandsFollowChanges() {
        Surface surface(Qt::red);
        surface.resize(100, 100);
        surface.setVerticalScale(512);
        surface.fillBand(0, 256, Qt::blue);
        surface.show();
        QVERIFY(QTest::qWaitForWindowExposed(&surface));
        const auto at = [&surface](int y) { return surface.grab().toImage().pixelColor(50, y); };
        QCOMPARE(at(10), QColor(Qt::blue));
        QCOMPARE(at(90), QColor(Qt::red));

        surface.setBackground(Qt::green); // as a new exercise does, then the same bands again
        surface.fillBand(0, 256, Qt::blue);
        QCOMPARE(at(10), QColor(Qt::blue));
        QCOMPARE(at(90), QColor(Qt::green));

        surface.fillBand(256, 512, Qt::yellow);
        QCOMPARE(at(90), QColor(Qt::yellow));
        surface.clear();
        QCOMPARE(at(10), QColor(Qt::green));
    }

    // A surface whose area to paint is several rectangles around an opaque control paints each
    // pixel of them as one paint of the whole surface does: the gradient's rows, the background,
    // the layer of rectangles and the circles in front, over what it showed before.
    void surfaceInPartsAsWhole() {
        Surface surface(Qt::blue);
        surface.resize(300, 200);
        Drawing& drawing = surface.drawing();
        drawing.place(drawing.add(Shape("panel", Shape::Form::Rectangle, Qt::cyan, Qt::black)),
                      {20, 150, 251, 31});
        drawing.place(drawing.add(Shape("bead", Shape::Form::Circle, Qt::magenta, Qt::black)),
                      {100, 120, 41, 41});
        auto* control = new QWidget(&surface); // cut out of the surface's area, at odd places
        control->setAttribute(Qt::WA_OpaquePaintEvent);
        control->setAutoFillBackground(true);
        control->setGeometry(67, 61, 93, 37);
        surface.show();
        QVERIFY(QTest::qWaitForWindowExposed(&surface));

        surface.setBackground(Qt::darkGreen);
        surface.setVerticalScale(256);
        std::vector<Surface::Fill> bands;
        for (int band = 0; band < 128; ++band)
            bands.push_back({double(band), band + 1.0, QColor(180, 0, band * 2)});
        surface.fillBands(bands);
        QCoreApplication::processEvents();

        QImage whole(surface.size(), QImage::Format_RGB32);
        QPainter painter(&whole);
        surface.paintArea(painter, surface.rect());
        painter.end();
        const QImage shown =
            surface.screen()->grabWindow(surface.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), whole.size());
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (!control->geometry().contains(x, y) && shown.pixel(x, y) != whole.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel %1, %2 differs").arg(x).arg(y)));
    }

    // The answer box's frame, kept for each ground it lies on, is the very frame the style draws
    // there: on the gradient, on the tints, with and without the focus (inside its mark).
    void answerBoxFrameAsDrawn_data() {
        QTest::addColumn<QStringList>("answers"); // typed and judged before the look is taken
        QTest::addColumn<QString>("typed");       // then typed without Enter
        QTest::addColumn<bool>("judged");         // then Enter
        QTest::addColumn<bool>("shownFirst");     // the typed answer drawn, and the loop idle, before Enter
        QTest::newRow("gradient, focus") << QStringList{} << "" << false << false;
        QTest::newRow("tint, focus, typed") << QStringList{} << "4072" << false << false;
        QTest::newRow("tint, judged") << QStringList{} << "4072" << true << false;
        QTest::newRow("tint, judged after a pause") << QStringList{} << "4072" << true << true;
        QTest::newRow("another tint, judged after a pause") << QStringList{"1", "2"} << "3" << true << true;
        QTest::newRow("another tint") << QStringList{"1", "2", "3"} << "9" << false << false;
        QTest::newRow("gradient after answers") << QStringList{"1", "2"} << "" << false << false;
    }
    void answerBoxFrameAsDrawn() {
        QFETCH(QStringList, answers);
        QFETCH(QString, typed);
        QFETCH(bool, judged);
        QFETCH(bool, shownFirst);
        ScriptedGenerator generator;
        generator.queue({4072, 1, 2, 3, 4072});
        auto tavola = activeTavola(generator);
        QVERIFY(tavola);
        auto* box = control<QLineEdit>(tavola.get(), "Text3");
        auto* next = control<QWidget>(tavola.get(), "cmdNext");
        for (const QString& answer : answers) {
            QTest::keyClicks(box, answer);
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClick(next, Qt::Key_Return);
        }
        QTest::keyClicks(box, typed);
        if (shownFirst) {
            tavola->surface()->grab(box->geometry());
            QCoreApplication::processEvents();
        }
        if (judged) QTest::keyClick(box, Qt::Key_Return);
        const QRect place = box->geometry();
        // The cursor is left out: the box draws it over its outline, the style's box under it. Its
        // place is known once the box has been drawn.
        tavola->surface()->grab(place);
        const QRect cursor = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // So is the mark of the focus over the box's edge, which is the box's own, not the style's.
        const int mark = box->hasFocus() ? focusframe::width : 0;
        const auto look = [&] {
            QImage shown = tavola->surface()->grab(place).toImage();
            QPainter painter(&shown);
            painter.fillRect(cursor, Qt::magenta);
            QPainterPath edge;
            edge.addRect(QRect(QPoint(), place.size()));
            edge.addRect(QRect(QPoint(), place.size()).adjusted(mark, mark, -mark, -mark));
            painter.fillPath(edge, Qt::magenta);
            return shown;
        };
        const QImage kept = look();
        QVERIFY(look() == kept);              // drawn again from what was kept
        box->setStyle(QApplication::style()); // the application's style, which keeps nothing
        QCOMPARE(look(), kept);
    }
};

CONTAVEL_TEST_MAIN(LooksTest)
#include "looks_test.moc"
