/*
 * Shows the caption uppercased, and setTitle uppercases again, so titles set later look like the
 * one given at construction.
 */
#include "ui/SectionLabel.h"

#include "ui/Palette.h"
#include "ui/Typography.h"

SectionLabel::SectionLabel(const QString& title, QWidget* parent)
    : KitText(title.toUpper(), Typography::font(10, Typography::Weight::semibold, 0.9), Palette::tertiaryLabel(),
              parent)
{
}

void SectionLabel::setTitle(const QString& title)
{
    setText(title.toUpper());
}
