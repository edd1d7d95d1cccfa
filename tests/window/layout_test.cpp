// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// The window as it is built: places, looks, stacking, circles, focus, menus, pictures and pointers.
#include "tests/window/harness.h"

#include "window/controls/captionlabel.h"
#include "window/controls/picturebutton.h"
#include "window/paint/outlinedtext.h"
#include "window/paint/shape.h"

#include <QFontInfo>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>

#include <algorithm>

namespace {

// The layout is drawn in twips; 15 of them make a pixel.
QRect twips(int left, int top, int width, int height) {
    // Integer division, so a place must be a multiple of 15 in every field or it loses its
    // fraction. The places in these tables all are: twips(2880, 7320, 5055, 915) gives 192, 488,
    // 337 x 61 pixels.
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// Top edge in twips of the box of bead k, bead 1 the lowest.
int beadRow(int k) {
    // Bead 1 is at 4440 (pixel row 296) and bead 9 at 4440 - 480 * 8 = 600 (pixel row 40). Rows
    // are 32 pixels apart while a circle is 41 across, so neighbouring beads overlap by 9 pixels
    // and their stacking order can be seen.
    return 4440 - 480 * (k - 1);
}

// These must be installed where the tests run: fontOf() reports the family that was really
// matched, so a substitute face fails the comparison.
const QString sans = QStringLiteral("Liberation Sans");
const QString serif = QStringLiteral("Liberation Serif");

// The face the control is drawn with, its size and its style, e.g. "Liberation Sans 24 bold italic".
QString fontOf(const QWidget* widget) {
    // The family comes from QFontInfo, which tells the face found rather than the one asked for,
    // while size and style are those asked for. pointSizeF() keeps fractions, as in "Liberation
    // Sans 8.25 bold".
    const QFont font = widget->font();
    return QStringLiteral("%1 %2%3%4")
        .arg(QFontInfo(font).family())
        .arg(font.pointSizeF())
        .arg(font.bold() ? " bold" : "")
        .arg(font.italic() ? " italic" : "");
}

// Fill and text colour, read where each kind of control keeps them; a clear label has no fill.
std::pair<QColor, QColor> coloursOf(const QWidget* widget) {
    // The palette roles differ by kind of control, so the kind is settled first. What is neither a
    // line edit nor a button is read as a label, where autoFillBackground() decides whether the
    // Window colour is painted at all.
    const QPalette& colours = widget->palette();
    if (qobject_cast<const QLineEdit*>(widget))
        return {colours.color(QPalette::Base), colours.color(QPalette::Text)};
    if (qobject_cast<const QAbstractButton*>(widget))
        return {colours.color(QPalette::Button), colours.color(QPalette::ButtonText)};
    const QColor fill =
        widget->autoFillBackground() ? colours.color(QPalette::Window) : QColor(Qt::transparent);
    return {fill, colours.color(QPalette::WindowText)};
}

QString textOf(const QWidget* widget) {
    // A button's text comes back with its mnemonic mark, so the expected values hold it too:
    // "&Nuovo calcolo". Other kinds of widget give a null string, which compares equal to an empty
    // one.
    if (auto* box = qobject_cast<const QLineEdit*>(widget)) return box->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    return {};
}

// Back to front: the drawing's shapes in their order, then the controls on the surface, later
// siblings painted over earlier ones; -1 for a name the window does not have.
qsizetype stackIndex(const Tavola& tavola, const QString& name) {
    // Shapes take the indexes from 0 up to their count and controls the ones after, so a control
    // always ranks in front of a shape. Only the order of two indexes means anything: children()
    // may also hold objects that are not widgets, which leaves gaps.
    const auto& shapes = tavola.surface()->drawing().shapes();
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (shapes[i].name() == name) return static_cast<qsizetype>(i);
    const auto* widget = tavola.findChild<QWidget*>(name);
    // A widget nested deeper, or outside the surface, has no place in this order and counts as
    // missing.
    if (!widget || widget->parent() != tavola.surface()) return -1;
    return static_cast<qsizetype>(shapes.size()) + widget->parent()->children().indexOf(widget);
}

// How many controls on the window's surface show, as a person would see them once it is on screen.
int controlsShown(const Tavola& tavola) {
    // Direct children only, so that widgets a control may hold inside itself are not counted as
    // controls.
    const QList<QWidget*> controls = tavola.surface()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // isVisibleTo() asks whether the control would show if the surface did. isVisible() would be
    // false for all of them until the window is on screen, and the count is also taken before
    // that.
    return static_cast<int>(std::ranges::count_if(
        controls, [&](const QWidget* control) { return control->isVisibleTo(tavola.surface()); }));
}

// The controls each paint of a window finds shown.
class PaintWatch : public QObject {
public:
    // While this is null no paint is counted; it must be set before the window is shown, or its
    // first paints go unrecorded.
    const Tavola* window = nullptr;
    // One count per paint event, of the window itself or of any widget in it, in the order they
    // came.
    QList<int> shown;

protected:
    // Installed on the application, this sees the events of every object in its thread, hence the
    // checks on type and window. Returning false lets the event go on to its receiver, so that
    // watching changes nothing.
    bool eventFilter(QObject* object, QEvent* event) override {
        const auto* widget = qobject_cast<const QWidget*>(object);
        if (event->type() == QEvent::Paint && window && widget && widget->window() == window)
            shown << controlsShown(*window);
        return false;
    }
};

QImage drawing(const QString& file, int size) {
    return builtPicture(file, QSize(size, size));
}

// QImage compares pixels reliably only between like formats; this ends in the same ARGB32 that
// builtPicture() returns, so the two can be compared directly.
QImage pixmapOf(const QIcon& icon, int size, QIcon::Mode mode = QIcon::Normal) {
    return icon.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds.
// Windows are built anew in each run. A test that needs the state before the first exercise builds
// a Tavola and does not show it; one that needs the drill running calls startedTavola().
class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    void controlsAsCreated_data();
    void controlsAsCreated();
    void shapesAsCreated_data();
    void shapesAsCreated();
    void messageMeetsNoBead();
    void stacking_data();
    void stacking();
    void beadCircles_data();
    void beadCircles();
    void focusChain_data();
    void focusChain();
    void menus();
    void pictureAsCreated_data();
    void pictureAsCreated();
    void pictureOfFirstExercise();
    void windowProperties();
    void pictures();
    void pointers();
    void labelsSizeThemselves_data();
    void labelsSizeThemselves();
    void hiddenCommand3TakesNoEnter_data();
    void hiddenCommand3TakesNoEnter();
    void textBoxes();
    void shownWithItsControls();

private:
    // Shared by all the tests and not emptied between them: a number queued but never drawn stays
    // at the front for the next test. As a member it outlives the windows, which hold a pointer to
    // it.
    ScriptedGenerator generator_;
};

void LayoutTest::controlsAsCreated_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<bool>("sizesItself"); // only left and top are fixed
    QTest::addColumn<QColor>("back");      // invalid: not stated
    QTest::addColumn<QColor>("fore");
    QTest::addColumn<QString>("font");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tooltip");

    // Not the same as clear: a default QColor is invalid and skips the comparison, while the
    // transparent one is valid and is compared, so a label that gained a fill would fail.
    const QColor none;
    const QColor clear(Qt::transparent);
    const QColor black(0, 0, 0), red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
    const QColor pink(255, 128, 255), teal(0, 192, 192);
    const auto add = [](const char* name, QRect place, bool sizesItself, QColor back, QColor fore,
                        const QString& font, bool visible, bool enabled, const QString& text,
                        const QString& tooltip = {}) {
        QTest::newRow(name) << QString::fromUtf8(name) << place << sizesItself << back << fore << font
                            << visible << enabled << text << tooltip;
    };
    // Labels fix just their left and top, so the zero width and height in their rows are never
    // compared. They are all visible, enabled and without a fill.
    const auto label = [&](const char* name, QRect place, QColor text, const QString& font,
                           const QString& caption, const QString& tooltip = {}) {
        add(name, place, true, clear, text, font, true, true, caption, tooltip);
    };

    // Command3, Text2 and Text1 are created hidden; the other ten controls show.
    // shownWithItsControls() relies on that count.
    add("Command3", twips(720, 1080, 975, 435), false, none, none, sans + " 8.25", false, true, "verifica");
    add("Text3", twips(2880, 7320, 5055, 915), false, QColor(192, 255, 192), teal, sans + " 48", true, true,
        "Text3", "Scrivi il numero e poi premi  il tasto Return (Invio)");
    add("Text2", twips(2880, 7080, 4695, 1125), false, none, green, sans + " 48 bold", false, true, "Testo");
    add("Text1", twips(600, 120, 1935, 405), false, pink, none, sans + " 12 bold", false, true, "0");
    add("cmdNext", twips(480, 7320, 1815, 855), false, pink, none, sans + " 8.25 bold", true, false,
        "&Nuovo calcolo", "Usa il tasto Return(invio) per l'esercizio successivo");
    add("cmdExit", twips(8520, 7320, 1815, 855), false, teal, none, sans + " 8.25 bold", true, true, "E&xit",
        "Ti prego resta ancora, forse riuscirai a farmi uscire ");

    label("lblMessage", twips(5520, 5160, 0, 0), red, sans + " 24 bold italic", "io");
    label("Label1", twips(4200, 5880, 0, 0), red, sans + " 18", "Risposte errate");
    label("Label3", twips(8160, 5880, 0, 0), blue, sans + " 18", "Risposte totali");
    label("Label6", twips(240, 5880, 0, 0), QColor(0, 192, 0), sans + " 18", "Risposte esatte");
    label("lblScore2", twips(9120, 6360, 0, 0), blue, serif + " 36 bold", "0");
    label("lblScore1", twips(5280, 6360, 0, 0), red, serif + " 36 bold", "0");
    label("lblScore", twips(1200, 6360, 0, 0), black, serif + " 36 bold", "0",
          QString::fromUtf8("Questo \u00e8 il tuo punteggio. Forza con il  record"));
}

// Each row checks one control by its object name, whatever its class.
void LayoutTest::controlsAsCreated() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(bool, sizesItself);
    QFETCH(QColor, back);
    QFETCH(QColor, fore);
    QFETCH(QString, font);
    QFETCH(bool, visible);
    QFETCH(bool, enabled);
    QFETCH(QString, text);
    QFETCH(QString, tooltip);

    Tavola tavola(scriptedSources(generator_)); // not shown: showing starts the first exercise
    auto* widget = control<QWidget>(&tavola, name.toUtf8().constData());
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget(), tavola.centralWidget());
    // A label's size follows its caption and font, so it is left to labelsSizeThemselves(), and
    // here just its corner is compared.
    QCOMPARE(sizesItself ? widget->pos() : widget->geometry().topLeft(), place.topLeft());
    if (!sizesItself) QCOMPARE(widget->size(), place.size());
    const auto [actualBack, actualFore] = coloursOf(widget);
    if (back.isValid()) QCOMPARE(actualBack, back);
    if (fore.isValid()) QCOMPARE(actualFore, fore);
    if (!font.isEmpty()) QCOMPARE(fontOf(widget), font);
    // isHidden() tells the control's own state. isVisible() would be false for every control here,
    // because the window has not been shown.
    QCOMPARE(!widget->isHidden(), visible);
    QCOMPARE(widget->isEnabled(), enabled);
    QCOMPARE(textOf(widget), text);
    QCOMPARE(widget->toolTip(), tooltip);
}

void LayoutTest::shapesAsCreated_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("circle");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QColor>("fill");

    const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
    const QColor pink(255, 128, 255), teal(0, 192, 192);
    const auto add = [](const char* name, bool circle, QRect place, QColor fill) {
        QTest::newRow(name) << QString::fromUtf8(name) << circle << place << fill;
    };
    add("Shape6(9)", true, twips(2880, beadRow(9), 615, 615), QColor(255, 255, 0));
    add("Shape6(1)", true, twips(2880, beadRow(1), 615, 615), QColor(255, 255, 0));
    add("Shape3(1)", true, twips(9240, beadRow(1), 615, 615), QColor(255, 0, 255));
    // Some beads have a box wider than their circle. This one is 137 pixels wide from 568, and the
    // 41-pixel circle is centred in it: 568 + (137 - 41) / 2 = 616, the same column as Shape3(1),
    // whose box is at 9240 twips.
    add("Shape3(4)", true, twips(8520, beadRow(4), 2055, 615), QColor(255, 0, 255));
    add("Shape3(9)", true, twips(8520, beadRow(9), 2055, 615), QColor(255, 0, 255));
    add("Shape4(1)", true, twips(7080, beadRow(1), 615, 615), teal);
    // A box that is too tall: 57 pixels from row 96, so the circle starts at 96 + (57 - 41) / 2 =
    // 104, which is beadRow(7) in pixels.
    add("Shape4(7)", true, twips(7080, 1440, 615, 855), teal);
    add("Shape5(5)", true, twips(4800, beadRow(5), 615, 615), blue);
    add("Shape1", false, twips(2760, 5040, 7215, 735), QColor(0, 255, 255));
    // The rods reach below the panel's top edge at row 336: this one ends at 40 + 297 = 337 and
    // the next three at 345. The panel, stacked in front, hides their feet.
    add("Shape2(0)", false, twips(9360, 600, 375, 4455), green);
    add("Shape2(1)", false, twips(7200, 600, 375, 4575), QColor(255, 255, 255));
    add("Shape2(2)", false, twips(4920, 600, 375, 4575), red);
    add("Shape2(3)", false, twips(3000, 600, 360, 4575), pink);
}

// Shapes are items of the drawing, with the names, places and colours of their rows, all shown.
void LayoutTest::shapesAsCreated() {
    QFETCH(QString, name);
    QFETCH(bool, circle);
    QFETCH(QRect, place);
    QFETCH(QColor, fill);

    // Not shown, as the first exercise hides the beads above each digit and the visibility check
    // below would then depend on the number drawn.
    Tavola tavola(scriptedSources(generator_));
    const Shape* item = shape(&tavola, name);
    QVERIFY(item);
    // A widget of that name would be a control on top of the drawing and would take the mouse from
    // the surface.
    QVERIFY2(!tavola.findChild<QWidget*>(name), "a shape is no widget");
    QCOMPARE(item->form(), circle ? Shape::Form::Circle : Shape::Form::Rectangle);
    QCOMPARE(item->box(), place);
    QCOMPARE(item->fill(), fill);
    QCOMPARE(item->border(), QColor(0, 0, 0));
    QVERIFY(item->isVisible());
}

// The drawing lies behind every control, so the beads' place in front of lblMessage holds only as
// long as the message never reaches a bead, whatever it says.
void LayoutTest::messageMeetsNoBead() {
    const auto tavola = startedTavola(generator_);
    QVERIFY(tavola);
    auto* message = control<CaptionLabel>(tavola.get(), "lblMessage");
    QVERIFY(message);
    // Four digits are the longest number that four rods of up to nine beads can show.
    const QString wrong = QString::fromUtf8("Sbagliato!! ") + QString(4, QChar('8'));
    // The label resizes when its caption is set, so its geometry is read afterwards, inside the
    // loop. Its top stays at row 344, while the lowest beads end above row 337, which leaves seven
    // rows between them.
    for (const QString& caption : {QString::fromUtf8("Esatto, \u00e8 incredibile!!!"), wrong}) {
        message->setCaption(caption);
        // Hidden beads are tested too, since another exercise may show them. figure() is the
        // circle's own square, not the wider or taller box some beads have.
        for (const Shape& item : tavola->surface()->drawing().shapes())
            if (item.form() == Shape::Form::Circle)
                QVERIFY2(!item.figure().intersects(message->geometry()), qPrintable(item.name()));
    }
}

void LayoutTest::stacking_data() {
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("back");

    const auto add = [](const QString& front, const QString& back) {
        QTest::addRow("%s over %s", qPrintable(front), qPrintable(back)) << front << back;
    };
    const auto bead = [](const char* rod, int k) { return QStringLiteral("%1(%2)").arg(rod).arg(k); };
    for (int rod = 0; rod < 4; ++rod)
        add("Shape1", QStringLiteral("Shape2(%1)").arg(rod));
    // On these three rods a lower bead lies in front of the one above it, so bead 9 is the
    // rearmost.
    for (const char* rod : {"Shape3", "Shape4", "Shape5"})
        for (int k = 1; k < 9; ++k)
            add(bead(rod, k), bead(rod, k + 1));
    // On Shape6 the order is turned round: 9 lies over 8 and so on down to 3 over 2.
    for (int k = 3; k <= 9; ++k)
        add(bead("Shape6", k), bead("Shape6", k - 1));
    // Bead 1 is the exception on this rod and also lies over bead 2. That makes bead 2 the
    // rearmost, and it is the one compared with the rod below.
    add("Shape6(1)", "Shape6(2)");
    // The rearmost bead of each rod still lies in front of its own rod.
    add("Shape3(9)", "Shape2(0)");
    add("Shape4(9)", "Shape2(1)");
    add("Shape5(9)", "Shape2(2)");
    add("Shape6(2)", "Shape2(3)");
    add("lblMessage", "Shape1");
    // Both boxes are controls and their places overlap, so here the order among siblings decides,
    // not the rule that controls lie over shapes.
    add("Text3", "Text2");
}

void LayoutTest::stacking() {
    QFETCH(QString, front);
    QFETCH(QString, back);
    Tavola tavola(scriptedSources(generator_));
    const qsizetype inFront = stackIndex(tavola, front);
    const qsizetype behind = stackIndex(tavola, back);
    // Without this a misspelt name at the back would pass, as its -1 is less than any real index.
    QVERIFY(inFront >= 0 && behind >= 0);
    QVERIFY2(inFront > behind, qPrintable(front + " is behind " + back));
}

void LayoutTest::beadCircles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("circle");
    // Column of each rod's circles in twips: units, tens, hundreds, thousands.
    const std::pair<const char*, int> rods[] = {
        {"Shape3", 9240}, {"Shape4", 7080}, {"Shape5", 4800}, {"Shape6", 2880}};
    // All nine circles of a rod share one left edge and one size, even where the boxes differ.
    for (const auto& [rod, left] : rods)
        for (int k = 1; k <= 9; ++k) {
            const QString name = QStringLiteral("%1(%2)").arg(rod).arg(k);
            QTest::newRow(qPrintable(name)) << name << twips(left, beadRow(k), 615, 615);
        }
}

void LayoutTest::beadCircles() {
    QFETCH(QString, name);
    QFETCH(QRect, circle);
    Tavola tavola(scriptedSources(generator_));
    const Shape* bead = shape(&tavola, name);
    QVERIFY(bead);
    QCOMPARE(bead->form(), Shape::Form::Circle);
    // figure() is compared rather than box(): it is what gets painted, and it must line up with
    // its neighbours even when the box is wider or taller.
    QCOMPARE(bead->figure(), circle);
}

void LayoutTest::focusChain_data() {
    QTest::addColumn<bool>("nextEnabled");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("visits");

    // The walk starts from Text3, which is not listed as it has the focus already. Five steps go
    // round the three controls and on again, so the chain is shown to close.
    QTest::newRow("tab") << true << false << QStringList{"cmdNext", "cmdExit", "Text3", "cmdNext", "cmdExit"};
    QTest::newRow("shift+tab") << true << true
                               << QStringList{"cmdExit", "cmdNext", "Text3", "cmdExit", "cmdNext"};
    // A disabled control drops out of the chain. Two remain, so going forwards and going backwards
    // give the same visits.
    QTest::newRow("tab, cmdNext disabled") << false << false << QStringList{"cmdExit", "Text3", "cmdExit"};
    QTest::newRow("shift+tab, cmdNext disabled")
        << false << true << QStringList{"cmdExit", "Text3", "cmdExit"};
}

void LayoutTest::focusChain() {
    QFETCH(bool, nextEnabled);
    QFETCH(bool, backwards);
    QFETCH(QStringList, visits);

    const auto tavola = startedTavola(generator_);
    QVERIFY(tavola);
    // Disabled before the first key, so that the whole walk sees the same chain.
    control<QWidget>(tavola.get(), "cmdNext")->setEnabled(nextEnabled);
    // Waits for the focus to settle on the answer box; a key sent earlier would start the walk
    // from somewhere else.
    QTRY_COMPARE(tavola->focusWidget(), control<QWidget>(tavola.get(), "Text3"));
    QStringList visited;
    for (qsizetype i = 0; i < visits.size(); ++i) {
        // Qt reports Shift+Tab as a key of its own, Backtab, with the Shift modifier still set.
        if (backwards)
            QTest::keyClick(tavola->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(tavola->focusWidget(), Qt::Key_Tab);
        // The focus widget is asked for again after each key, and the next key goes to it, as from
        // a real keyboard.
        visited << tavola->focusWidget()->objectName();
    }
    QCOMPARE(visited, visits);
}

void LayoutTest::menus() {
    Tavola tavola(scriptedSources(generator_));
    // The bar holds one menu and one plain command. menu() on an action is null for a command,
    // which is how the checks below tell the two apart.
    const QList<QAction*> bar = tavola.menuBar()->actions();
    QCOMPARE(bar.size(), 2);

    QCOMPARE(bar[0]->text(), QStringLiteral("INFORMAZIONI"));
    QMenu* informazioni = bar[0]->menu();
    QVERIFY(informazioni);
    // The object name is not the same string as the text on the bar, so each is compared on its
    // own.
    QCOMPARE(informazioni->objectName(), QStringLiteral("INFOMAZIONI"));
    QCOMPARE(informazioni->actions().size(), 1);
    QMenu* ciao = informazioni->actions()[0]->menu();
    QVERIFY(ciao);
    QCOMPARE(ciao->objectName(), QStringLiteral("Ciao"));
    // The wording of this title and of the entry below is left open; it just may not be empty.
    QVERIFY(!ciao->title().isEmpty());
    QCOMPARE(ciao->actions().size(), 1);
    QAction* via = ciao->actions()[0];
    QCOMPARE(via->objectName(), QStringLiteral("via"));
    QVERIFY(!via->text().isEmpty());
    QVERIFY(!via->menu());

    QCOMPARE(bar[1]->objectName(), QStringLiteral("Next"));
    QCOMPARE(bar[1]->text(), QStringLiteral("nuovo"));
    QVERIFY(!bar[1]->menu()); // a command right on the bar

    for (QAction* entry : {bar[0], informazioni->actions()[0], via, bar[1]}) {
        QVERIFY2(!entry->isCheckable(), qPrintable(entry->text()));
        QVERIFY2(entry->isEnabled(), qPrintable(entry->text()));
        QVERIFY2(entry->isVisible(), qPrintable(entry->text()));
    }
}

void LayoutTest::pictureAsCreated_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("colour");

    // The surface's plain ground before the first exercise; once the drill runs, a gradient takes
    // its place.
    const QColor grey(200, 200, 200);
    // The centre of the lowest units bead: the circle starts at (616, 296) and is 41 across, so
    // its middle is 20 further each way.
    QTest::newRow("units bead") << QPoint(636, 316) << QColor(255, 0, 255);
    QTest::newRow("units bead in a wide box") << QPoint(636, 220) << QColor(255, 0, 255);
    QTest::newRow("tens bead") << QPoint(492, 316) << QColor(0, 192, 192);
    QTest::newRow("tens bead in the tall box") << QPoint(492, 124) << QColor(0, 192, 192);
    QTest::newRow("hundreds bead") << QPoint(340, 316) << QColor(0, 0, 255);
    QTest::newRow("thousands bead") << QPoint(212, 316) << QColor(255, 255, 0);
    QTest::newRow("panel") << QPoint(200, 360) << QColor(0, 255, 255);
    // Row 340 lies between the panel's top at 336 and the rod's end at 345, so the colour tells
    // which of them is in front.
    QTest::newRow("panel over the foot of the hundreds rod") << QPoint(340, 340) << QColor(0, 255, 255);
    QTest::newRow("panel border") << QPoint(184, 360) << QColor(0, 0, 0);
    QTest::newRow("Label1 border") << QPoint(280, 400) << QColor(0, 0, 0);
    QTest::newRow("empty spot") << QPoint(100, 200) << grey;
    QTest::newRow("hidden Command3") << QPoint(80, 86) << grey;
    // The box starts at (568, 168), so this point is inside the box but far from the circle, which
    // starts at column 616. It would have the bead's colour if the whole box were filled.
    QTest::newRow("corner of the wide Shape3(5) box") << QPoint(570, 170) << grey;
    QTest::newRow("corner of the tall Shape4(7) box") << QPoint(472, 100) << grey;
}

void LayoutTest::pictureAsCreated() {
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);
    Tavola tavola(scriptedSources(generator_));
    // grab() paints the surface without showing the window, so no exercise starts and all the
    // beads are still there.
    const QImage picture = tavola.centralWidget()->grab().toImage();
    // Checked first because the points are pixels of this picture; at another size they would fall
    // on other things.
    QCOMPARE(picture.size(), QSize(754, 556));
    QCOMPARE(picture.pixelColor(point), colour);
}

void LayoutTest::pictureOfFirstExercise() {
    // The generator returns (1234 + 0.5) / 10000 = 0.12345, and the window shows 1234: four units
    // beads, three tens, two hundreds and one thousand.
    generator_.queue({1234});
    const auto tavola = startedTavola(generator_);
    QVERIFY(tavola);
    const QImage picture = tavola->centralWidget()->grab().toImage();
    const auto at = [&](int x, int y) { return picture.pixelColor(x, y); };

    // Beads above each rod's digit are hidden, so the rods show above 4, 3, 2 and 1 beads.
    QCOMPARE(at(636, 100), QColor(0, 255, 0));
    // Row 100 crosses the circle of bead 8, which starts at row 72. A rod's colour there means
    // that this bead is hidden, on all four rods.
    QCOMPARE(at(492, 100), QColor(255, 255, 255));
    QCOMPARE(at(340, 100), QColor(255, 0, 0));
    QCOMPARE(at(212, 100), QColor(255, 128, 255));
    QCOMPARE(at(624, 100), QColor(0, 0, 0)); // the units rod's border
    // The centre of bead 4, the last one shown for the digit 4; 32 pixels higher is the centre of
    // bead 5, which must be gone.
    QCOMPARE(at(636, 220), QColor(255, 0, 255));
    QCOMPARE(at(636, 188), QColor(0, 255, 0)); // hidden Shape3(5) leaves the rod

    // The gradient: red 180, no green, blue rising down the window.
    const QColor top = at(740, 20);
    // Column 740 lies to the right of the panel and the controls, so both points show the bare
    // ground.
    const QColor bottom = at(740, 540);
    for (const QColor& band : {top, bottom}) {
        QCOMPARE(band.red(), 180);
        QCOMPARE(band.green(), 0);
    }
    // The bounds are looser than 0 and 255 because the points lie inside the edges. An even rise
    // over 556 rows gives about 9 at row 20 and about 248 at row 540.
    QVERIFY2(top.blue() < 20 && bottom.blue() > 230,
             qPrintable(QString("%1 %2").arg(top.blue()).arg(bottom.blue())));
}

void LayoutTest::windowProperties() {
    Tavola tavola(scriptedSources(generator_));
    QVERIFY(tavola.windowTitle().startsWith(QStringLiteral("Contavel -  ")));
    // The fixed part is 12 characters long, its two closing spaces included, so something must
    // follow it.
    QVERIFY(tavola.windowTitle().size() > 12);
    QCOMPARE(tavola.windowType(), Qt::Tool);
    const Qt::WindowFlags flags = tavola.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Qt sets this by default for ordinary windows but not for the Tool type, and without it
    // closing the window would not end the application.
    QVERIFY(tavola.testAttribute(Qt::WA_QuitOnClose));
    QVERIFY(!tavola.windowIcon().isNull());

    QWidget* surface = tavola.centralWidget();
    QCOMPARE(surface->objectName(), QStringLiteral("Tavola"));
    tavola.layout()->activate(); // lays the window out without showing it, which would start the drill
    QCOMPARE(surface->size(), QSize(754, 556));

    // Nothing is laid out again when the window changes size.
    const auto started = startedTavola(generator_);
    QVERIFY(started);
    started->resize(1200, 900);
    // The surface gets its new size through the layout, perhaps some events later, hence the wait.
    // The places are compared after it, once a change would have had its effect.
    QTRY_VERIFY(started->centralWidget()->width() > 754);
    QCOMPARE(control<QWidget>(started.get(), "Text3")->geometry(), twips(2880, 7320, 5055, 915));
    QCOMPARE(shape(started.get(), "Shape1")->box(), twips(2760, 5040, 7215, 735));
}

void LayoutTest::pictures() {
    Tavola tavola(scriptedSources(generator_));
    const QIcon next = control<QAbstractButton>(&tavola, "cmdNext")->icon();
    const QIcon exit = control<QAbstractButton>(&tavola, "cmdExit")->icon();
    // The 32 and 16 pixel pictures are separate drawings. Comparing the pixels shows that the icon
    // uses the one made for each size and does not scale the other.
    QCOMPARE(pixmapOf(tavola.windowIcon(), 32), drawing(":/contavel/icon.svg", 32));
    QCOMPARE(pixmapOf(tavola.windowIcon(), 16), drawing(":/contavel/icon-16.svg", 16));
    QCOMPARE(pixmapOf(next, 32), drawing(":/contavel/next-normal.svg", 32));
    QCOMPARE(pixmapOf(next, 16), drawing(":/contavel/next-normal-16.svg", 16));
    QCOMPARE(pixmapOf(next, 32, QIcon::Disabled), drawing(":/contavel/next-disabled.svg", 32));
    QCOMPARE(pixmapOf(next, 16, QIcon::Disabled), drawing(":/contavel/next-disabled-16.svg", 16));
    // Guards the comparisons above: were both drawings alike, they would pass even if the icon
    // ignored its mode.
    QVERIFY(pixmapOf(next, 32, QIcon::Disabled) != pixmapOf(next, 32));
    QCOMPARE(pixmapOf(exit, 32), drawing(":/contavel/exit.svg", 32));

    // Held down, cmdNext shows its laughing face, and its smile again once let go.
    const auto started = startedTavola(generator_);
    QVERIFY(started);
    auto* cmdNext = control<QAbstractButton>(started.get(), "cmdNext");
    QVERIFY(cmdNext->isEnabled());
    QTest::mousePress(cmdNext, Qt::LeftButton);
    // Read in the normal mode again: while the button is held its icon itself is exchanged, so the
    // mode plays no part.
    QCOMPARE(pixmapOf(cmdNext->icon(), 32), drawing(":/contavel/next-pressed.svg", 32));
    QTest::mouseRelease(cmdNext, Qt::LeftButton);
    QCOMPARE(pixmapOf(cmdNext->icon(), 32), drawing(":/contavel/next-normal.svg", 32));
}

void LayoutTest::pointers() {
    Tavola tavola(scriptedSources(generator_));
    const QCursor face = tavola.centralWidget()->cursor();
    QCOMPARE(face.shape(), Qt::BitmapCursor);
    // The hot spot is the middle of the 48 x 48 picture, so the pointer acts at the centre of the
    // face.
    QCOMPARE(face.pixmap().size(), QSize(48, 48));
    QCOMPARE(face.hotSpot(), QPoint(24, 24));

    // Shapes are the surface's own drawing: over them the pointer is the surface's.
    for (const char* name : {"Shape1", "Shape2(0)", "Shape3(4)"})
        QVERIFY2(!tavola.centralWidget()->childAt(shape(&tavola, name)->figure().center()), name);
    // Labels other than lblMessage show the face of the surface beneath.
    for (const char* name : {"Label1", "lblScore"}) {
        // A widget with no cursor of its own returns its parent's, so equal pictures show that
        // these labels leave the surface's pointer in place.
        const QCursor cursor = control<QWidget>(&tavola, name)->cursor();
        QCOMPARE(cursor.shape(), Qt::BitmapCursor);
        QCOMPARE(cursor.pixmap().toImage(), face.pixmap().toImage());
    }
    for (const char* name : {"cmdNext", "lblMessage"}) {
        const QCursor cursor = control<QWidget>(&tavola, name)->cursor();
        QCOMPARE(cursor.shape(), Qt::BitmapCursor);
        QVERIFY(!cursor.pixmap().isNull());
        // These two have bitmap pointers of their own, so the shape alone would not tell them from
        // the surface's.
        QVERIFY(cursor.pixmap().toImage() != face.pixmap().toImage());
    }
    QCOMPARE(control<QWidget>(&tavola, "Text3")->cursor().shape(), Qt::IBeamCursor);
    QCOMPARE(control<QWidget>(&tavola, "cmdExit")->cursor().shape(), Qt::ArrowCursor);
}

void LayoutTest::labelsSizeThemselves_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("lblMessage") << "lblMessage";
    QTest::newRow("Label1, with a border") << "Label1";
    QTest::newRow("lblScore, centred") << "lblScore";
}

void LayoutTest::labelsSizeThemselves() {
    QFETCH(QString, name);
    Tavola tavola(scriptedSources(generator_));
    auto* label = control<CaptionLabel>(&tavola, name.toUtf8().constData());
    QVERIFY(label);
    const QPoint corner = label->pos();
    // Taken from the label's own font, so the limits below follow whatever font it has.
    const QFontMetrics metrics(label->font());

    const QString longCaption = QStringLiteral("Sbagliato!! novemilanovecentonovantanove");
    label->setCaption(longCaption);
    // The corner stays put, so a label grows to the right and downwards, the centred one included.
    QCOMPARE(label->pos(), corner);
    const int advance = metrics.horizontalAdvance(longCaption);
    // The caption's outline and the border, where there is one, take room on each side.
    const int frame = 2 * (1 + outlinedtext::widthFor(label->font()));
    // At least the text's advance, so that nothing is cut off, and at most the outline and border
    // on both sides with 6 pixels to spare.
    QVERIFY2(label->width() >= advance && label->width() <= advance + frame + 6,
             qPrintable(QString("width %1 for a caption of %2").arg(label->width()).arg(advance)));
    QVERIFY(label->height() >= metrics.height() && label->height() <= metrics.height() + frame + 6);
    // Kept to show that the label shrinks again; one that only ever grew would pass the checks so
    // far.
    const int longWidth = label->width();

    label->setCaption(QStringLiteral("7"));
    QCOMPARE(label->pos(), corner);
    QVERIFY(label->width() < longWidth);
    QVERIFY(label->width() >= metrics.horizontalAdvance(QStringLiteral("7")));

    label->setCaption({});
    QCOMPARE(label->pos(), corner);
    // An empty caption takes no room at all, not even for the border or the outline.
    QCOMPARE(label->size(), QSize(0, 0));
}

void LayoutTest::hiddenCommand3TakesNoEnter_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    // Qt has two keys for this, Key_Return on the main block and Key_Enter on the keypad, and a
    // handler may take one and miss the other.
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void LayoutTest::hiddenCommand3TakesNoEnter() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    generator_.queue({57});
    const auto tavola = startedTavola(generator_);
    QVERIFY(tavola);
    auto* command3 = control<QPushButton>(tavola.get(), "Command3");
    auto* text3 = control<QLineEdit>(tavola.get(), "Text3");
    QVERIFY(command3->isHidden());
    // Connected before the keys are sent, as it records just the clicks that come after it.
    QSignalSpy clicks(command3, &QPushButton::clicked);

    // The answer matches the queued 57, so the exercise is judged as right.
    QTest::keyClicks(text3, "57");
    QTest::keyClick(text3, Qt::Key(key), modifiers);
    QCOMPARE(clicks.count(), 0);
    // The answer box's own handler took the key: it judged the answer and moved on to cmdNext.
    QCOMPARE(tavola->focusWidget(), control<QWidget>(tavola.get(), "cmdNext"));
    QVERIFY(!control<QLabel>(tavola.get(), "lblMessage")->text().isEmpty());
    QVERIFY(command3->isHidden());
}

void LayoutTest::textBoxes() {
    Tavola created(scriptedSources(generator_));
    auto* text1 = control<QLineEdit>(&created, "Text1");
    auto* text2 = control<QLineEdit>(&created, "Text2");
    // Thirteen characters for a box that holds twelve: the last one is dropped, as the length
    // limit applies to setText() as well as to typing.
    text1->setText("1234567890123");
    QCOMPARE(text1->text(), QString("123456789012"));
    QVERIFY(text2->isReadOnly());
    QVERIFY(!text2->hasFrame());

    // The answer box centres what it gets and filters nothing, up to 250 characters.
    const auto tavola = startedTavola(generator_);
    QVERIFY(tavola);
    auto* text3 = control<QLineEdit>(tavola.get(), "Text3");
    // alignment() also carries the vertical flags, which are masked out so that the horizontal one
    // is compared alone.
    QCOMPARE(text3->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QTest::keyClicks(text3, "tre ");
    // Sent with its text given outright, as this letter is not ASCII and keyClicks() is meant for
    // plain characters.
    QTest::sendKeyEvent(QTest::Click, text3, Qt::Key_Egrave, QString::fromUtf8("\u00e8"), Qt::NoModifier);
    QTest::keyClicks(text3, " 3!");
    QCOMPARE(text3->text(), QString::fromUtf8("tre \u00e8 3!"));
    text3->clear();
    // One character more than fits. The box was cleared first, or the text already in it would
    // count towards the 250.
    QTest::keyClicks(text3, QString(251, QLatin1Char('x')));
    QCOMPARE(text3->text(), QString(250, QLatin1Char('x')));
}

void LayoutTest::shownWithItsControls() {
    // Keys typed the moment the window appears find it whole: it is shown with every control, and
    // no paint comes before they are all there.
    PaintWatch watch;
    // Installed before the window is built, so that no paint can come unseen.
    qApp->installEventFilter(&watch);
    // Stays -1 if the constructor never calls the function given to it, which then fails the
    // comparison with 10.
    int shownWhenShown = -1;
    auto tavola = std::make_unique<Tavola>(scriptedSources(generator_), [&](Tavola& window) {
        // Set before show(), so that the first paint is counted as well.
        watch.window = &window;
        shownWhenShown = controlsShown(window);
        window.show();
    });
    // Thirteen controls less the hidden Command3, Text1 and Text2. That the function has already
    // run here shows that the window calls it while it is being built.
    QCOMPARE(shownWhenShown, 10);
    QVERIFY(tavola->isVisible());
    // show() has asked for a paint but no events have been handled yet, so a count here would mean
    // a paint during construction.
    QVERIFY(watch.shown.isEmpty());
    QVERIFY(QTest::qWaitForWindowExposed(tavola.get()));
    QTRY_VERIFY(!watch.shown.isEmpty());
    qApp->removeEventFilter(&watch);
    QCoreApplication::processEvents(); // its first exercise, as the window built first has had

    // Shown, the controls keep the places and sizes they take on a window that is not.
    const auto builtFirst = startedTavola(generator_);
    QVERIFY(builtFirst);
    QCOMPARE(controlsShown(*builtFirst), 10);
    // Paints that found fewer controls would mean the window was seen half built.
    for (int shown : watch.shown)
        QCOMPARE(shown, controlsShown(*builtFirst));
    // Controls are paired by object name, so the two windows are compared whatever order their
    // children are in.
    for (const QWidget* control : builtFirst->surface()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QCOMPARE(tavola->surface()->findChild<QWidget*>(control->objectName())->geometry(),
                 control->geometry());
}

// Makes main(): the offscreen platform is chosen before QApplication is built, as Qt reads it
// then, and prepareApplication() runs before the first window.
CONTAVEL_TEST_MAIN(LayoutTest)
#include "layout_test.moc"
