// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#include "window/controls/characterlimit.h"

#include <QTextBoundaryFinder>

CharacterLimit::CharacterLimit(int limit, QObject* parent)
    : QValidator(parent)
    , limit_(limit) {}

QValidator::State CharacterLimit::validate(QString& text, int& cursor) const {
    const qsizetype excess = text.size() - limit_;
    if (excess <= 0) return Acceptable;

    // The box has just inserted text ending at the cursor: drop the end of that insertion.
    qsizetype end = cursor;
    if (end < excess || end > text.size()) end = text.size();
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    characters.setPosition(end - excess);
    if (!characters.isAtBoundary()) characters.toPreviousBoundary();
    const qsizetype keep = qMax<qsizetype>(characters.position(), 0);

    text.remove(keep, end - keep);
    cursor = static_cast<int>(keep);
    return Acceptable;
}
