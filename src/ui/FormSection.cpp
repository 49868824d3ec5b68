/*
 * Builds a section as a column: an optional header, then a GlassCard holding a zero-spacing column
 * of FormRows. Each add method lays out a row with FormRow's margins and passes it to appendRow,
 * which drops the rule above the card's first row. Field rows register their label with a
 * FormLabelColumn so the fields line up. setLabelColumn swaps in a shared column, and only rows
 * added after that call use it. Rows added earlier keep the width of the section's own column.
 */
#include "ui/FormSection.h"

#include "ui/FormLabelColumn.h"
#include "ui/FormRow.h"
#include "ui/GlassCard.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr double cardCorner = 10;

KitText* rowLabel(const QString& text)
{
    auto* label = new KitText(text, Typography::body(), Palette::primaryLabel());
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return label;
}

} // namespace

FormSection::FormSection(const QString& header, QWidget* parent)
    : QWidget(parent), m_labelColumn(new FormLabelColumn(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (!header.isEmpty()) {
        auto* title = new KitText(header, Typography::font(12, Typography::Weight::medium), Palette::secondaryLabel());
        title->setContentsMargins(10, 0, 0, 0);
        column->addWidget(title);
    }
    // With padding 0, the rows reach the card's edges, and each row's own margins inset its
    // content.
    auto* card = new GlassCard(cardCorner, 0.0);
    auto* rows = new QWidget;
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    card->setContent(rows);
    column->addWidget(card);
}

void FormSection::setLabelColumn(FormLabelColumn* column)
{
    m_labelColumn = column;
}

FormRow* FormSection::addRow(const QString& label, QWidget* control)
{
    auto* row = new FormRow;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(FormRow::margins());
    line->setSpacing(12);
    KitText* title = rowLabel(label);
    line->addWidget(title, 0, Qt::AlignVCenter);
    // A control with a fixed horizontal policy keeps its label out of the label column, so it does
    // not widen the column for the field rows.
    if (control->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed) {
        // Switches and other fixed controls sit at the trailing edge.
        line->addStretch(1);
        line->addWidget(control, 0, Qt::AlignVCenter);
    } else {
        // Fields start in one column, after the longest label.
        m_labelColumn->addLabel(title);
        line->addWidget(control, 1, Qt::AlignVCenter);
    }
    return appendRow(row);
}

FormRow* FormSection::addRow(QWidget* content)
{
    auto* row = new FormRow;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(FormRow::margins());
    line->addWidget(content);
    return appendRow(row);
}

FormRow* FormSection::addDescribedRow(const QString& title, const QString& description, QWidget* button)
{
    auto* row = new FormRow;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(FormRow::margins());
    line->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(rowLabel(title));
    auto* detail = new KitText(description, Typography::caption(), Palette::secondaryLabel());
    detail->setWordWrap(true);
    texts->addWidget(detail);
    line->addLayout(texts, 1);
    line->addWidget(button, 0, Qt::AlignVCenter);
    return appendRow(row);
}

KitText* FormSection::addCaption(const AppColor& color)
{
    auto* caption = new KitText(QString(), Typography::caption(), color);
    caption->setWordWrap(true);
    // Built unseparated and with no top margin, so the caption sits right under the row before it,
    // without a rule.
    auto* row = new FormRow(false);
    auto* line = new QHBoxLayout(row);
    QMargins margins = FormRow::margins();
    margins.setTop(0);
    line->setContentsMargins(margins);
    line->addWidget(caption);
    // The row starts hidden, so an unused caption leaves no empty gap in the card.
    row->setVisible(false);
    appendRow(row);
    return caption;
}

void FormSection::setCaption(KitText* caption, const std::optional<QString>& text)
{
    caption->setText(text.value_or(QString()));
    // The caption's parent is the row that addCaption built, so this hides the whole row with its
    // margins, not just the text.
    caption->parentWidget()->setVisible(text.has_value());
}

FormRow* FormSection::appendRow(FormRow* row)
{
    // The first row of a card has no rule above it.
    if (m_rows->count() == 0)
        row->setSeparated(false);
    m_rows->addWidget(row);
    return row;
}
