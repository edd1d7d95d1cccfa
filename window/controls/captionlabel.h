// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include "window/paint/lookcache.h"

#include <QLabel>
#include <QPixmap>

// A label that keeps its left and top edges and takes the size of its caption whenever the caption
// changes; an empty caption leaves nothing visible. The caption is drawn with an outline that keeps
// it legible on whatever lies behind.
class CaptionLabel : public QLabel {
    Q_OBJECT
public:
    explicit CaptionLabel(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    // Takes the size of the caption again, after something that changes it: the font, the border.
    void fitToCaption();
    void setTextColour(QColor colour);
    QColor textColour() const;
    // A one-pixel black frame around the caption, whatever the text colour.
    void setBorder(bool border);
    // What assistive tools call the label, "%1" standing for the caption; it follows the caption.
    void setNameFormat(const QString& format);
    QString nameFor(const QString& caption) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // What the label's look where it shows depends on, besides its font and border.
    struct LookKey {
        QString caption;
        QRect area;
        QRgb colour;
        qreal ratio;
        bool operator==(const LookKey&) const = default;
        friend size_t qHash(const LookKey& key, size_t seed) {
            return qHashMulti(seed, key.caption, key.area.width(), key.colour, key.ratio);
        }
    };
    // The part of the label inside its parent: a caption in an odd font may measure more than the
    // window.
    QRect shownArea() const;
    QPixmap drawLook(QRect area, qreal ratio) const;
    // The size of the present caption, measured once for each caption.
    QSize fittedSize();

    bool border_ = false;
    QString nameFormat_;
    // Two: the verdict comes back to its praise between corrections, each with a number of its own.
    LookCache<LookKey, QPixmap> looks_{2};
    // The sizes of captions shown before, in the present font and border. Sixty-four: the score
    // labels come back to the same few, and the verdicts' ever new numbers go first.
    LookCache<QString, QSize> sizes_{64};
};
