// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <QValidator>

// A text box's length limit, counted in UTF-16 units as QLineEdit's own limit is, that cuts what
// is typed or pasted past it on a character boundary: QLineEdit's limit cuts wherever the count
// runs out, and can leave half a surrogate pair or a letter without its accent.
class CharacterLimit final : public QValidator {
    Q_OBJECT
public:
    CharacterLimit(int limit, QObject* parent);

    State validate(QString& text, int& cursor) const override;

private:
    int limit_;
};
