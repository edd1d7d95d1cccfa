// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// What assistive tools read of the answer box's text: the character, word, sentence, line or whole
// text at, before and after any offset, answered at once and rightly, and the one run of attributes
// the text has. A screen reader asks these on every move of the cursor; one request that never
// returns freezes the program.
#include "tests/window/harness.h"

#include <QAccessible>
#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Ends the test run with a message when a request has not returned in time: a request that loops
// for ever fails the test instead of stalling it.
class Deadline {
public:
    explicit Deadline(QString request)
        : request_(std::move(request))
        , watch_([this] {
            std::unique_lock lock(mutex_);
            if (done_.wait_for(lock, 10s, [this] { return returned_; })) return;
            std::fprintf(stderr, "FAIL! %s did not return within 10 s\n", qPrintable(request_));
            std::fflush(stderr);
            std::abort();
        }) {}
    ~Deadline() {
        {
            const std::lock_guard lock(mutex_);
            returned_ = true;
        }
        done_.notify_one();
        watch_.join();
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    const QString request_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool returned_ = false;
    std::thread watch_; // last: it starts once the rest is ready
};

enum class Side { At, Before, After };

struct Item {
    QString text;
    int start;
    int end;
    bool operator==(const Item&) const = default;
};

QString described(const Item& item) {
    return QStringLiteral("'%1' %2-%3").arg(item.text).arg(item.start).arg(item.end);
}

const char* sideName(Side side) {
    return side == Side::At ? "at" : side == Side::Before ? "before" : "after";
}

const char* boundaryName(QAccessible::TextBoundaryType type) {
    switch (type) {
    case QAccessible::CharBoundary:
        return "character";
    case QAccessible::WordBoundary:
        return "word";
    case QAccessible::SentenceBoundary:
        return "sentence";
    case QAccessible::ParagraphBoundary:
        return "paragraph";
    case QAccessible::LineBoundary:
        return "line";
    case QAccessible::NoBoundary:
        return "whole text";
    }
    return "?";
}

// One request to the box's accessible text, under a deadline.
Item ask(QAccessibleTextInterface* text, Side side, QAccessible::TextBoundaryType type, int offset) {
    const Deadline deadline(QStringLiteral("text %1 offset %2 by %3 in '%4'")
                                .arg(sideName(side))
                                .arg(offset)
                                .arg(boundaryName(type), text->text(0, text->characterCount())));
    Item item{{}, -3, -3};
    if (side == Side::At)
        item.text = text->textAtOffset(offset, type, &item.start, &item.end);
    else if (side == Side::Before)
        item.text = text->textBeforeOffset(offset, type, &item.start, &item.end);
    else
        item.text = text->textAfterOffset(offset, type, &item.start, &item.end);
    return item;
}

constexpr QAccessible::TextBoundaryType everyBoundary[] = {
    QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};

} // namespace

Q_DECLARE_METATYPE(Side)
Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)

namespace QTest {
template <> inline char* toString(const Item& item) {
    return QTest::toString(described(item));
}
} // namespace QTest

class AnswerTextTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Tavola> start() {
        generator_ = std::make_unique<ScriptedGenerator>();
        generator_->queue({4072});
        return startedTavola(*generator_);
    }

    // The answer box with text typed into it, and its accessible text.
    QAccessibleTextInterface* typedInto(Tavola* tavola, const QString& typed) {
        auto* text3 = control<QLineEdit>(tavola, "Text3");
        // QtTest's keys carry ASCII only; what else a child can type goes in as typing puts it.
        if (std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.unicode() < 0x80; }))
            QTest::keyClicks(text3, typed);
        else
            text3->insert(typed);
        if (text3->text() != typed) return nullptr;
        return QAccessible::queryAccessibleInterface(text3)->textInterface();
    }

    std::unique_ptr<ScriptedGenerator> generator_;

private slots:
    void items_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("cursor"); // where the cursor is put; -1 selects the whole text
        QTest::addColumn<Side>("side");
        QTest::addColumn<QAccessible::TextBoundaryType>("type");
        QTest::addColumn<int>("offset");
        QTest::addColumn<Item>("expected");
        const auto row = [](const char* name, const QString& typed, Side side,
                            QAccessible::TextBoundaryType type, int offset, Item expected, int cursor = 0) {
            QTest::newRow(name) << typed << cursor << side << type << offset << expected;
        };
        using enum Side;
        constexpr auto character = QAccessible::CharBoundary, word = QAccessible::WordBoundary,
                       sentence = QAccessible::SentenceBoundary, line = QAccessible::LineBoundary,
                       paragraph = QAccessible::ParagraphBoundary, whole = QAccessible::NoBoundary;
        const Item outside{"", -1, -1};

        // The empty box: no item anywhere, offset 0 in range.
        row("empty: character at 0", "", At, character, 0, {"", 0, 0});
        row("empty: word at 0", "", At, word, 0, {"", 0, 0});
        row("empty: word at the end (-1)", "", At, word, -1, {"", 0, 0});
        row("empty: line at 0", "", At, line, 0, {"", 0, 0});
        row("empty: word before 0", "", Before, word, 0, {"", 0, 0});
        row("empty: sentence after 0", "", After, sentence, 0, {"", 0, 0});
        row("empty: word at 1", "", At, word, 1, outside);

        // One digit: at the end a word, a sentence or a line is the last one; a character is none.
        row("7: character at 0", "7", At, character, 0, {"7", 0, 1});
        row("7: character at 1", "7", At, character, 1, {"", 1, 1});
        row("7: word at 1", "7", At, word, 1, {"7", 0, 1});
        row("7: sentence at 1", "7", At, sentence, 1, {"7", 0, 1});
        row("7: word at the end (-1)", "7", At, word, -1, {"7", 0, 1});
        row("7: paragraph at 0", "7", At, paragraph, 0, {"7", 0, 1});
        row("7: whole text at 1", "7", At, whole, 1, {"7", 0, 1});
        row("7: character before 1", "7", Before, character, 1, {"7", 0, 1});
        row("7: word before 1", "7", Before, word, 1, {"", 1, 1});
        row("7: word after 0", "7", After, word, 0, {"", 0, 0});
        row("7: word at 2", "7", At, word, 2, outside);
        row("7: character after 2", "7", After, character, 2, outside);

        // The answer the screen reader froze on: the word at the end of 2064.
        row("2064: word at 4", "2064", At, word, 4, {"2064", 0, 4});
        row("2064: sentence at 4", "2064", At, sentence, 4, {"2064", 0, 4});
        row("2064: word at 2", "2064", At, word, 2, {"2064", 0, 4});
        row("2064: line at 4", "2064", At, line, 4, {"2064", 0, 4});
        row("2064: character at 3", "2064", At, character, 3, {"4", 3, 4});
        row("2064: character at 4", "2064", At, character, 4, {"", 4, 4});
        row("2064: character before 4", "2064", Before, character, 4, {"4", 3, 4});
        row("2064: character before 0", "2064", Before, character, 0, {"", 0, 0});
        row("2064: character after 0", "2064", After, character, 0, {"0", 1, 2});
        row("2064: character after 3", "2064", After, character, 3, {"", 3, 3});
        row("2064: word before 4", "2064", Before, word, 4, {"", 4, 4});
        row("2064: word after 0", "2064", After, word, 0, {"", 0, 0});
        row("2064: line before 2", "2064", Before, line, 2, {"", 2, 2});
        row("2064: word at 5", "2064", At, word, 5, outside);
        row("2064: character before 5", "2064", Before, character, 5, outside);
        row("2064: word at -3", "2064", At, word, -3, outside);
        // Offset -2 is the cursor.
        row("2064: character at the cursor (1)", "2064", At, character, -2, {"0", 1, 2}, 1);
        row("2064: word at the cursor (4)", "2064", At, word, -2, {"2064", 0, 4}, 4);
        row("2064 selected: word at 4", "2064", At, word, 4, {"2064", 0, 4}, -1);
        row("2064 selected: character before the cursor", "2064", Before, character, -2, {"4", 3, 4}, -1);

        // Blanks between words are items of their own, and so is what ends a sentence.
        row("20 64: word at 2", "20 64", At, word, 2, {" ", 2, 3});
        row("20 64: word at 5", "20 64", At, word, 5, {"64", 3, 5});
        row("20 64: word before 5", "20 64", Before, word, 5, {" ", 2, 3});
        row("20 64: word after 0", "20 64", After, word, 0, {" ", 2, 3});
        row("20 64: word after 2", "20 64", After, word, 2, {"64", 3, 5});
        row("20 64: sentence at 5", "20 64", At, sentence, 5, {"20 64", 0, 5});
        row("ab  cd. Ef: word at 3", "ab  cd. Ef", At, word, 3, {"  ", 2, 4});
        row("ab  cd. Ef: word at 6", "ab  cd. Ef", At, word, 6, {". ", 6, 8});
        row("ab  cd. Ef: word before 6", "ab  cd. Ef", Before, word, 6, {"cd", 4, 6});
        row("ab  cd. Ef: sentence at 10", "ab  cd. Ef", At, sentence, 10, {"Ef", 8, 10});
        row("ab  cd. Ef: sentence at 3", "ab  cd. Ef", At, sentence, 3, {"ab  cd. ", 0, 8});
        row("ab  cd. Ef: sentence after 3", "ab  cd. Ef", After, sentence, 3, {"Ef", 8, 10});
        row("ab  cd. Ef: sentence before 10", "ab  cd. Ef", Before, sentence, 10, {"ab  cd. ", 0, 8});
        row("ab  cd. Ef: whole text at 4", "ab  cd. Ef", At, whole, 4, {"ab  cd. Ef", 0, 10});

        // A character is what is seen as one, here two UTF-16 units.
        const QString emoji = QString::fromUtf8("\U0001F600");
        row("a emoji b: character at 1", "a" + emoji + "b", At, character, 1, {emoji, 1, 3});
        row("a emoji b: character inside the emoji", "a" + emoji + "b", At, character, 2, {emoji, 1, 3});
        row("a emoji b: character after 0", "a" + emoji + "b", After, character, 0, {emoji, 1, 3});
        row("a emoji b: character before 3", "a" + emoji + "b", Before, character, 3, {emoji, 1, 3});
    }

    void items() {
        QFETCH(QString, typed);
        QFETCH(int, cursor);
        QFETCH(Side, side);
        QFETCH(QAccessible::TextBoundaryType, type);
        QFETCH(int, offset);
        QFETCH(Item, expected);
        auto tavola = start();
        QVERIFY(tavola);
        QAccessibleTextInterface* text = typedInto(tavola.get(), typed);
        QVERIFY(text);
        auto* text3 = control<QLineEdit>(tavola.get(), "Text3");
        if (cursor < 0)
            text3->selectAll();
        else
            text3->setCursorPosition(cursor);
        QCOMPARE(ask(text, side, type, offset), expected);
    }

    void everyRequest_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("selected");
        for (const char* typed : {"", "7", "2064", "20 64", "ab  cd. Ef"}) {
            QTest::addRow("%s", typed) << QString(typed) << false;
            if (*typed) QTest::addRow("%s selected", typed) << QString(typed) << true;
        }
        QTest::newRow("a emoji b") << "a" + QString::fromUtf8("\U0001F600") + "b" << false;
    }

    // Every request at every offset from the cursor's -2 to past the end returns, with a range
    // inside the text that holds the text returned, the item before ending where the item at the
    // offset starts and the one after starting where it ends; outside the text, nothing at -1, -1.
    void everyRequest() {
        QFETCH(QString, typed);
        QFETCH(bool, selected);
        auto tavola = start();
        QVERIFY(tavola);
        QAccessibleTextInterface* text = typedInto(tavola.get(), typed);
        QVERIFY(text);
        auto* text3 = control<QLineEdit>(tavola.get(), "Text3");
        if (selected) text3->selectAll();
        const int length = static_cast<int>(typed.size());
        for (const QAccessible::TextBoundaryType type : everyBoundary) {
            for (int offset = -2; offset <= length + 1; ++offset) {
                const QString where = QStringLiteral("%1 at %2").arg(boundaryName(type)).arg(offset);
                const int place = offset == -2 ? text3->cursorPosition() : offset == -1 ? length : offset;
                const Item at = ask(text, Side::At, type, offset);
                const Item before = ask(text, Side::Before, type, offset);
                const Item after = ask(text, Side::After, type, offset);
                if (place > length) {
                    for (const Item& item : {at, before, after})
                        QVERIFY2((item == Item{"", -1, -1}), qPrintable(where + ": " + described(item)));
                    continue;
                }
                for (const Item& item : {at, before, after}) {
                    QVERIFY2(0 <= item.start && item.start <= item.end && item.end <= length,
                             qPrintable(where));
                    QCOMPARE(item.text, typed.mid(item.start, item.end - item.start));
                    if (item.text.isEmpty()) QVERIFY2(item.start == place, qPrintable(where));
                }
                if (!at.text.isEmpty())
                    QVERIFY2(at.start <= place && (place < at.end || place == length), qPrintable(where));
                if (!before.text.isEmpty())
                    QVERIFY2(before.end == (at.text.isEmpty() ? place : at.start), qPrintable(where));
                if (!after.text.isEmpty())
                    QVERIFY2(!at.text.isEmpty() && after.start == at.end, qPrintable(where));
            }
        }
    }

    void attributes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("2064 at 0") << "2064" << 0 << 0 << 4;
        QTest::newRow("2064 at the last digit") << "2064" << 3 << 0 << 4;
        QTest::newRow("2064 at the end") << "2064" << 4 << 0 << 4;
        QTest::newRow("2064 past the end") << "2064" << 5 << -1 << -1;
        QTest::newRow("2064 before the start") << "2064" << -1 << -1 << -1;
        QTest::newRow("empty at 0") << "" << 0 << 0 << 0;
    }

    // The text has no attributes, so one run spans it: a screen reader joins the runs into the
    // stretch it speaks, and empty runs left the last digit of a selected answer unsaid.
    void attributes() {
        QFETCH(QString, typed);
        QFETCH(int, offset);
        QFETCH(int, from);
        QFETCH(int, to);
        auto tavola = start();
        QVERIFY(tavola);
        QAccessibleTextInterface* text = typedInto(tavola.get(), typed);
        QVERIFY(text);
        int runStart = -3, runEnd = -3;
        QCOMPARE(text->attributes(offset, &runStart, &runEnd), QString());
        QCOMPARE(runStart, from);
        QCOMPARE(runEnd, to);
    }
};

CONTAVEL_TEST_MAIN(AnswerTextTest)
#include "answertext_test.moc"
