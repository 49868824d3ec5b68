/*
 * Builds the card's content as a column: a symbol and label row, the large value and the detail
 * line. The column is handed to GlassCard as its content. The colours are only stored and
 * returned, never painted.
 */
#include "ui/StatCard.h"

#include "ui/KitText.h"
#include "ui/SectionLabel.h"
#include "ui/SymbolImage.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

StatCard::StatCard(const QString& icon, const ColorList& colors, const QString& title, const QString& value,
                   const std::optional<QString>& detail, QWidget* parent)
    : GlassCard(16, 16, false, parent),
      m_colors(colors),
      m_title(new SectionLabel(title)),
      m_value(new KitText(value, Typography::font(24, Typography::Weight::medium, -0.6), Palette::primaryLabel())),
      m_detail(new KitText(QString(), Typography::caption(), Palette::secondaryLabel()))
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(new SymbolImage(icon, 11, Typography::Weight::medium, Palette::secondaryLabel()), 0,
                   Qt::AlignVCenter);
    // Stretch 1 lets the label take the rest of the row, while the symbol keeps its own width.
    top->addWidget(m_title, 1, Qt::AlignVCenter);
    column->addLayout(top);
    m_value->setMinimumScaleFactor(0.6);
    m_value->setRollsOnChange(true);
    column->addWidget(m_value);
    column->addWidget(m_detail);
    setContent(body);
    // The detail label is created empty, and this call sets its text and hides it when the detail
    // is absent.
    setDetail(detail);
    // Expanding width lets cards placed side by side share a row, while the height stays at the
    // hint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString StatCard::value() const
{
    return m_value->text();
}

void StatCard::setValue(const QString& value)
{
    m_value->setText(value);
}

void StatCard::setDetail(const std::optional<QString>& detail)
{
    m_detail->setText(detail.value_or(QString()));
    m_detail->setVisible(detail.has_value());
}
