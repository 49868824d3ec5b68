/*
 * Builds a card's header row: the icon badge on the left, then a column with the title above the
 * subtitle that takes the rest of the width. The subtitle label is always created empty and is
 * then filled or hidden through setSubtitle, so the constructor and later updates share one path.
 */
#include "ui/CardHeader.h"

#include "ui/IconBadge.h"
#include "ui/KitText.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

CardHeader::CardHeader(const QString& icon, const ColorList& colors, const QString& title,
                       const std::optional<QString>& subtitle, QWidget* parent)
    : QWidget(parent),
      m_badge(new IconBadge(icon, Palette::firstColor(colors, Palette::violet()), 24)),
      m_title(new KitText(title, Typography::font(14, Typography::Weight::semibold), Palette::primaryLabel())),
      m_subtitle(new KitText(QString(), Typography::caption(), Palette::tertiaryLabel()))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    // Fills the subtitle and shows or hides it, the same way later calls do.
    setSubtitle(subtitle);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CardHeader::setSubtitle(const std::optional<QString>& subtitle)
{
    m_subtitle->setText(subtitle.value_or(QString()));
    m_subtitle->setVisible(subtitle.has_value());
}
