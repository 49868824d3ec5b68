#pragma once

#include "model/TextBackedEnum.h"

// The status of an invoice, stored by its text.
enum class InvoiceStatus { draft, sent, paid };

template <>
struct TextBackedEnum<InvoiceStatus>
{
    static constexpr auto cases = std::to_array<TextCase<InvoiceStatus>>(
        {{InvoiceStatus::draft, u"draft"}, {InvoiceStatus::sent, u"sent"}, {InvoiceStatus::paid, u"paid"}});
};
