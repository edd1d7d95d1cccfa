// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <QImage>
#include <QString>

// An SVG picture rendered at one size straight through the SVG renderer, as the pictures the program
// is built with are rendered.
QImage renderedSvg(const QString& file, QSize size);
