#pragma once

#include "model/TextBackedEnum.h"

#include <QSizeF>

// Page size of invoice PDFs, stored by its text.
enum class PaperSize { letter, a4 };

template <>
struct TextBackedEnum<PaperSize>
{
    static constexpr auto cases =
        std::to_array<TextCase<PaperSize>>({{PaperSize::letter, u"letter"}, {PaperSize::a4, u"a4"}});
};

// The page in points: letter 612 x 792, A4 595 x 842.
QSizeF pointSize(PaperSize size);
