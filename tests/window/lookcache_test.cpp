// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// The cache of looks: which looks it draws and which it keeps, under its count and its bytes.
#include "window/paint/lookcache.h"

#include <QImage>
#include <QTest>

class LookCacheTest : public QObject {
    Q_OBJECT

private slots:
    void keepsTheMostRecentlyUsed_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("bytes");
        // Looks asked for in turn, each "key" or "key:width" (a look of width × 1 pixels, 4 bytes a
        // pixel; 10 pixels unless said).
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("drawn");
        QTest::addColumn<QStringList>("kept");

        const auto list = [](const char* words) {
            return QString::fromLatin1(words).split(' ', Qt::SkipEmptyParts);
        };
        QTest::newRow("hits") << 2 << 0 << list("a b a b a") << list("a b") << list("a b");
        QTest::newRow("the least recent goes")
            << 2 << 0 << list("a b a c b") << list("a b c b") << list("c b");
        QTest::newRow("one look") << 1 << 0 << list("a a b a") << list("a b a") << list("a");
        QTest::newRow("bytes: the least recent goes")
            << 0 << 100 << list("a b c b a") << list("a b c a") << list("b a");
        QTest::newRow("bytes: as many as fit")
            << 0 << 100 << list("a:5 b:5 c:5 d:5 e:5 a:5") << list("a b c d e") << list("a b c d e");
        QTest::newRow("bytes: one too large stays alone")
            << 0 << 100 << list("a b big:30 a") << list("a b big a") << list("a");
        QTest::newRow("the count binds first")
            << 3 << 100 << list("a:5 b:5 c:5 d:5 b e:5") << list("a b c d e") << list("d b e");
        QTest::newRow("the bytes bind first")
            << 3 << 100 << list("a:5 b:5 big:20 c:5") << list("a b big c") << list("big c");
    }
    void keepsTheMostRecentlyUsed() {
        QFETCH(int, count);
        QFETCH(int, bytes);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, drawn);
        QFETCH(QStringList, kept);

        LookCache<QString, QImage> cache(count, bytes);
        QStringList drew;
        for (const QString& ask : asked) {
            const QString key = ask.section(':', 0, 0);
            const int width = ask.contains(':') ? ask.section(':', 1).toInt() : 10;
            // Each drawing marked with its turn: a hit gives back the look last drawn for its key.
            const QImage& look = cache.get(key, [&] {
                drew << key;
                QImage image(width, 1, QImage::Format_ARGB32);
                image.fill(QColor::fromRgb(drew.size(), 0, 0));
                return image;
            });
            QCOMPARE(qRed(look.pixel(0, 0)), drew.lastIndexOf(key) + 1);
        }
        QCOMPARE(drew, drawn);
        QCOMPARE(cache.size(), kept.size());
        qint64 keptBytes = 0;
        for (const QString& key : kept) {
            const QImage* look = cache.find(key);
            QVERIFY2(look, qPrintable(key));
            keptBytes += look->sizeInBytes();
        }
        QCOMPARE(cache.bytes(), keptBytes);
    }
};

QTEST_APPLESS_MAIN(LookCacheTest)
#include "lookcache_test.moc"
