#pragma once

#include "ui/KitText.h"

// A small caption over a section: the title uppercased, 10 points semibold, tracking 0.9, in the
// tertiary label colour.
class SectionLabel : public KitText
{
    Q_OBJECT

public:
    explicit SectionLabel(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
};
