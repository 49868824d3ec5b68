/*
 * Lays out the sheet as a column: a header with badge and titles, the content inside a scrolling
 * body, a divider and a footer row of actions. The badge takes the first of the colours, violet
 * when there is none. An absent subtitle is an empty hidden label, and its visibility is what
 * subtitle() reports. Actions, whether given here or added later, follow a leading stretch and
 * line up at the trailing end in the order they are added.
 */
#include "ui/SheetScaffold.h"

#include "ui/Divider.h"
#include "ui/FittingScrollArea.h"
#include "ui/IconBadge.h"
#include "ui/KitText.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

SheetScaffold::SheetScaffold(const QString& icon, const ColorList& colors, const QString& title,
                             const std::optional<QString>& subtitle, double width, QWidget* content,
                             const QList<QWidget*>& actions, QWidget* parent)
    : AppBackground(parent),
      m_badge(new IconBadge(icon, Palette::firstColor(colors, Palette::violet()), 34)),
      m_title(new KitText(title, Typography::font(19, Typography::Weight::medium, -0.4), Palette::primaryLabel())),
      m_subtitle(new KitText(subtitle.value_or(QString()), Typography::callout(), Palette::secondaryLabel())),
      m_content(content),
      m_body(new FittingScrollArea(content)),
      m_actions(new QHBoxLayout)
{
    // Only the width is fixed, rounded to the nearest pixel (420.5 becomes 421); the height stays
    // free for the placement to set.
    setFixedWidth(int(std::lround(width)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(22, 20, 22, 4);
    header->setSpacing(12);
    header->addWidget(m_badge, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    // The label always exists, so setSubtitle can show it later without touching the layout.
    m_subtitle->setVisible(subtitle.has_value());
    header->addLayout(titles, 1);
    column->addLayout(header);

    // Stretch 1 gives any height beyond the hints to the body, while the header and footer keep
    // their own.
    column->addWidget(m_body, 1);

    column->addWidget(new Divider);
    m_actions->setContentsMargins(20, 14, 20, 14);
    m_actions->setSpacing(10);
    // This stretch comes before every action, so the buttons sit at the trailing end.
    m_actions->addStretch(1);
    column->addLayout(m_actions);
    for (QWidget* action : actions)
        addAction(action);
}

QString SheetScaffold::title() const
{
    return m_title->text();
}

std::optional<QString> SheetScaffold::subtitle() const
{
    // isHidden reports the explicit setVisible(false) even while the scaffold itself is not shown,
    // whereas isVisible would report false for any unshown sheet.
    if (m_subtitle->isHidden())
        return std::nullopt;
    return m_subtitle->text();
}

void SheetScaffold::setColors(const ColorList& colors)
{
    m_badge->setColor(Palette::firstColor(colors, Palette::violet()));
}

void SheetScaffold::setTitle(const QString& title)
{
    m_title->setText(title);
}

void SheetScaffold::setSubtitle(const std::optional<QString>& subtitle)
{
    m_subtitle->setText(subtitle.value_or(QString()));
    m_subtitle->setVisible(subtitle.has_value());
}

void SheetScaffold::addAction(QWidget* action)
{
    m_actions->addWidget(action);
}
