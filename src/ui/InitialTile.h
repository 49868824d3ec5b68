#pragma once

#include "ui/Palette.h"
#include "ui/SquareTile.h"

// A square tile of `size` with the first letter of `text`, uppercased, in the legible tint of the
// list's first colour (`violet` for an empty list) over the same tint at 16 % opacity.
class InitialTile : public SquareTile
{
    Q_OBJECT

public:
    InitialTile(const QString& text, const ColorList& colors, double size, QWidget* parent = nullptr);

    // The letter shown: the first character (a whole grapheme) of the text, uppercased.
    QString initial() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    ColorList m_colors;
};
