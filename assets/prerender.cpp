// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// Renders SVG pictures at the sizes the window shows them and writes them out as C++ arrays, so that
// the program starts without rendering them.
// usage: prerender OUTPUT.cpp SOURCE_DIR RESOURCE_PREFIX FILE:SIDE...
#include "assets/svgpicture.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

// One pass over the FILE:SIDE arguments fills two strings in step, the pixel arrays and the table
// rows that point at them. The output is opened only after the last picture, so a bad argument
// leaves an earlier output untouched.
int main(int argc, char* argv[]) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: prerender OUTPUT.cpp SOURCE_DIR RESOURCE_PREFIX FILE:SIDE...\n");
        return 2;
    }
    const QString sourceDir = QString::fromLocal8Bit(argv[2]);
    const QString prefix = QString::fromLocal8Bit(argv[3]);
    QString arrays, table;
    QTextStream out(&arrays);
    QTextStream rows(&table);
    for (int i = 4; i < argc; ++i) {
        const QStringList wanted = QString::fromLocal8Bit(argv[i]).split(u':');
        const int side = wanted.value(1).toInt();
        const QString source = sourceDir + u'/' + wanted.value(0);
        // A missing side reads as an empty string and a non-number as 0, so both "a.svg" and
        // "a.svg:x" stop here.
        if (wanted.size() != 2 || side <= 0 || !QFile::exists(source)) {
            std::fprintf(stderr, "prerender: cannot render %s\n", argv[i]);
            return 1;
        }
        const QImage image = renderedSvg(source, QSize(side, side));
        out << "alignas(4) const quint32 picture" << i - 3 << "[] = {";
        for (int y = 0; y < side; ++y) {
            // The picture has 32 bits a pixel, so a line reads as whole numbers; exactly side of
            // them are written, as pictureImage expects rows of side * 4 bytes.
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < side; ++x)
                out << ((x % 8) ? " " : "\n    ") << "0x" << QString::number(line[x], 16) << ",";
        }
        out << "\n};\n";
        // The prefix is joined as it stands and must bring its own final slash: pictureImage
        // compares the whole path.
        rows << "    {\"" << prefix << wanted.value(0) << "\", " << side << ", picture" << i - 3 << "},\n";
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "prerender: cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream(&file) << "// Written by prerender when the program was built.\n"
                          "#include \"assets/pictureimage.h\"\n\n"
                          "namespace {\n"
                       << arrays << "const PrerenderedPicture pictures[] = {\n"
                       << table
                       << "};\n"
                          "} // namespace\n\n"
                          "std::span<const PrerenderedPicture> prerenderedPictures() {\n"
                          "    return pictures;\n"
                          "}\n";
    // The temporary stream has emptied itself into the file by now; flushing here lets a failed
    // write reach the exit status.
    return file.flush() ? 0 : 1;
}
