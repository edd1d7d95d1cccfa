// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// The pictures rendered when the program was built are the ones the SVG renderer draws now, pixel
// for pixel, and a size that was not rendered then is drawn as asked for, as the renderer draws it.
#include "assets/pictureimage.h"
#include "assets/svgpicture.h"

#include <QGuiApplication>
#include <QTest>

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void prerenderedAsDrawn_data();
    void prerenderedAsDrawn();
    void otherSizesDrawn_data();
    void otherSizesDrawn();
};

void PicturesTest::prerenderedAsDrawn_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("side");
    for (const PrerenderedPicture& picture : prerenderedPictures())
        QTest::addRow("%s at %d", picture.file, picture.side)
            << QString::fromUtf8(picture.file) << picture.side;
    // The window's icons and pointers and the buttons' pictures at a normal density.
    QVERIFY(prerenderedPictures().size() >= 9);
}

void PicturesTest::prerenderedAsDrawn() {
    QFETCH(QString, file);
    QFETCH(int, side);
    const QImage drawn = renderedSvg(file, QSize(side, side));
    QCOMPARE(drawn.size(), QSize(side, side));
    // Not an empty picture from a file the resources lack.
    QImage transparent(drawn.size(), drawn.format());
    transparent.fill(Qt::transparent);
    QVERIFY(drawn != transparent);
    QCOMPARE(pictureImage(file, QSize(side, side)), drawn);
}

void PicturesTest::otherSizesDrawn_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::newRow("button at twice the density") << ":/contavel/exit.svg" << QSize(64, 64);
    QTest::newRow("button on a small screen") << ":/contavel/next-normal.svg" << QSize(27, 27);
    QTest::newRow("not square") << ":/contavel/icon.svg" << QSize(32, 16);
}

void PicturesTest::otherSizesDrawn() {
    QFETCH(QString, file);
    QFETCH(QSize, size);
    const QImage shown = pictureImage(file, size);
    QCOMPARE(shown.size(), size);
    QCOMPARE(shown, renderedSvg(file, size));
}

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
