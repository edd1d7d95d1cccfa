// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// The outline of a text, measured on its picture: the shade all round the glyphs as far as the
// outline reaches, and round, nothing beyond it; at every pixel ratio.
#include "tests/window/harness.h"

#include "window/paint/outlinedtext.h"

#include <QPainter>

#include <cmath>
#include <limits>
#include <vector>

namespace {

const QColor ground(128, 128, 128);

QImage canvas(QSize size, qreal ratio, QColor fill) {
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(fill);
    return image;
}

// How far each pixel's centre lies from the nearest pixel (as a whole square) of those picked, as
// the crow flies and along the rows and columns; only near ones are looked for.
struct Distances {
    std::vector<double> round;
    std::vector<double> square;
};

Distances distances(const QImage& image, int near, auto picked) {
    const int width = image.width();
    Distances found{std::vector<double>(width * image.height(), std::numeric_limits<double>::infinity()),
                    std::vector<double>(width * image.height(), std::numeric_limits<double>::infinity())};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < width; ++x) {
            if (!picked(image.pixelColor(x, y))) continue;
            for (int ty = std::max(0, y - near); ty <= std::min(image.height() - 1, y + near); ++ty)
                for (int tx = std::max(0, x - near); tx <= std::min(width - 1, x + near); ++tx) {
                    const double dx = std::max(std::abs(tx - x) - 0.5, 0.0);
                    const double dy = std::max(std::abs(ty - y) - 0.5, 0.0);
                    double& round = found.round[ty * width + tx];
                    double& square = found.square[ty * width + tx];
                    round = std::min(round, std::hypot(dx, dy));
                    square = std::min(square, std::max(dx, dy));
                }
        }
    return found;
}

} // namespace

class HaloTest : public QObject {
    Q_OBJECT

private slots:
    void outlineIsRound_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("shade");
        QFont caption("Liberation Sans");
        caption.setPointSize(18);
        QFont score("Liberation Serif");
        score.setPointSize(36);
        score.setBold(true);
        QFont answer("Liberation Sans");
        answer.setPointSize(48);
        QTest::newRow("caption") << 1.0 << caption << QColor(255, 0, 0) << QColor(Qt::black);
        QTest::newRow("answer") << 1.0 << answer << QColor(0, 0, 255) << QColor(Qt::white);
        QTest::newRow("caption at 1.5") << 1.5 << caption << QColor(0, 192, 0) << QColor(Qt::black);
        QTest::newRow("score at 1.5, half a pixel") << 1.5 << score << QColor(0, 0, 255) << QColor(Qt::white);
        QTest::newRow("answer at 1.5") << 1.5 << answer << QColor(0, 0, 255) << QColor(Qt::white);
        QTest::newRow("caption at 2") << 2.0 << caption << QColor(255, 0, 0) << QColor(Qt::black);
        QTest::newRow("answer at 2") << 2.0 << answer << QColor(0, 192, 192) << QColor(Qt::black);
    }

    // Every pixel that the glyphs leave bare is the shade as far as the outline reaches from them,
    // and the ground beyond; corners that a square pen would fill stay the ground.
    void outlineIsRound() {
        QFETCH(qreal, ratio);
        QFETCH(QFont, font);
        QFETCH(QColor, colour);
        QFETCH(QColor, shade);
        const QString text = QStringLiteral("IL");
        QCOMPARE(outlinedtext::shadeFor(colour), shade);
        const QFontMetrics metrics(font);
        const QSize size(metrics.horizontalAdvance(text) + 40, metrics.height() + 40);
        const QPointF origin(20, 20 + metrics.ascent());

        QImage outlined = canvas(size, ratio, ground);
        QPainter painter(&outlined);
        outlinedtext::drawText(painter, origin, font, text, colour, QRectF(QPointF(), size));
        painter.end();
        // Where the glyphs fall, drawn plainly: any ink at all, and whole ink.
        QImage plain = canvas(size, ratio, Qt::transparent);
        painter.begin(&plain);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(origin, text);
        painter.end();

        const double reach = outlinedtext::widthFor(font) * ratio;
        const int near = static_cast<int>(reach) + 2;
        const Distances fromInk = distances(plain, near, [](QColor c) { return c.alpha() > 0; });
        const Distances fromWhole = distances(plain, near, [](QColor c) { return c.alpha() == 255; });
        int shaded = 0;
        int corners = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                const int at = y * plain.width() + x;
                const int ink = plain.pixelColor(x, y).alpha();
                const QColor shown = outlined.pixelColor(x, y);
                if (ink == 255) {
                    QCOMPARE(shown, colour);
                } else if (ink == 0 && fromWhole.round[at] <= reach - 0.5) {
                    QCOMPARE(shown, shade);
                    ++shaded;
                } else if (fromInk.round[at] > reach + 0.75) {
                    QCOMPARE(shown, ground);
                    if (fromWhole.square[at] <= reach - 0.5) ++corners;
                }
            }
        qInfo("reach %.1f px: %d pixels of shade, %d corners left as the ground", reach, shaded, corners);
        QVERIFY(shaded > 50);
        // Smaller pens are too few pixels across for a square's corners to stand out from a disc's.
        if (reach >= 5) QVERIFY(corners > 0);
    }
};

CONTAVEL_TEST_MAIN(HaloTest)
#include "halo_test.moc"
