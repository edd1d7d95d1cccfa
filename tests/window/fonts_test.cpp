// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// Whatever fonts a system offers, none at all included, the window draws, plays a round and ends
// with status 0: each font configuration is the environment of a process of its own, as the
// configuration is read when the application starts.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A bitmap face of its own, 8 x 16 pixels, with the digits alone: every letter of the window's texts
// is missing from it.
QByteArray digitsOnlyBitmapFont() {
    QByteArray font = "STARTFONT 2.1\n"
                      "FONT -contavel-cifre-medium-r-normal--16-120-100-100-c-80-iso10646-1\n"
                      "SIZE 12 100 100\n"
                      "FONTBOUNDINGBOX 8 16 0 -4\n"
                      "STARTPROPERTIES 6\n"
                      "FAMILY_NAME \"Cifre\"\n"
                      "FONT_ASCENT 12\n"
                      "FONT_DESCENT 4\n"
                      "CHARSET_REGISTRY \"ISO10646\"\n"
                      "CHARSET_ENCODING \"1\"\n"
                      "DEFAULT_CHAR 48\n"
                      "ENDPROPERTIES\n"
                      "CHARS 10\n";
    for (int digit = 0; digit < 10; ++digit) {
        font += QByteArray("STARTCHAR digit") + QByteArray::number(digit) + "\nENCODING " +
                QByteArray::number('0' + digit) + "\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 16 0 -4\nBITMAP\n";
        // A frame with as many bars across as the digit's value.
        for (int row = 0; row < 16; ++row)
            font += row < 2 || row > 13 ? "FF\n" : row - 2 < digit ? "BD\n" : "81\n";
        font += "ENDCHAR\n";
    }
    return font + "ENDFONT\n";
}

bool write(const QString& path, const QByteArray& contents) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

} // namespace

class FontsTest : public QObject {
    Q_OBJECT

private slots:
    void roundInAnyFonts_data() {
        QTest::addColumn<QString>("copied");     // a font file the configuration holds alone
        QTest::addColumn<QByteArray>("written"); // or one written for it
        QTest::newRow("no font at all") << QString() << QByteArray();
        QTest::newRow("one bitmap font") << "/usr/share/fonts/X11/misc/9x15.pcf.gz" << QByteArray();
        QTest::newRow("a bitmap face with digits alone") << QString() << digitsOnlyBitmapFont();
        QTest::newRow("one monospace face")
            << "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf" << QByteArray();
    }

    void roundInAnyFonts() {
        QFETCH(QString, copied);
        QFETCH(QByteArray, written);
        if (!copied.isEmpty() && !QFile::exists(copied)) QSKIP(qPrintable(copied + " is not installed"));
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString fonts = folder.filePath("fonts");
        QVERIFY(QDir().mkdir(fonts));
        if (!copied.isEmpty()) QVERIFY(QFile::copy(copied, fonts + "/" + QFileInfo(copied).fileName()));
        if (!written.isEmpty()) QVERIFY(write(fonts + "/cifre.bdf", written));
        const QString configuration = folder.filePath("fonts.conf");
        QVERIFY(write(configuration,
                      QStringLiteral("<?xml version=\"1.0\"?>\n"
                                     "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                     "<fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>\n")
                          .arg(fonts, folder.filePath("cache"))
                          .toUtf8()));

        QProcess round;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("FONTCONFIG_FILE", configuration);
        environment.insert("XDG_CACHE_HOME", folder.filePath("cache"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("LC_ALL", "C.UTF-8");
        round.setProcessEnvironment(environment);
        round.setProcessChannelMode(QProcess::MergedChannels);
        round.start(QStringLiteral(FONTS_ROUND), {});
        QVERIFY2(round.waitForStarted(), qPrintable(round.errorString()));
        // A round takes a second or two, under the sanitizers too; a mask sized from the metrics
        // of no font at all took until the kernel killed the process.
        if (!round.waitForFinished(60'000)) {
            round.kill();
            round.waitForFinished();
            QFAIL(qPrintable("no end after 60 s:\n" + QString::fromLocal8Bit(round.readAll())));
        }
        const QString output = QString::fromLocal8Bit(round.readAll());
        QVERIFY2(round.exitStatus() == QProcess::NormalExit, qPrintable("crashed:\n" + output));
        QVERIFY2(round.exitCode() == 0, qPrintable(QString("status %1:\n").arg(round.exitCode()) + output));
    }
};

QTEST_GUILESS_MAIN(FontsTest)
#include "fonts_test.moc"
