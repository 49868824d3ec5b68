#include "ui/SheetScaffold.h"

#include "ui/Divider.h"
#include "ui/GlassCard.h"
#include "ui/IconBadge.h"
#include "ui/KitText.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The grouped form: its rows on one rounded card, inset from the sheet's edges.
constexpr double groupCorner = 10;
constexpr double groupPadding = 14;
constexpr int bodyMargin = 20;
constexpr int bodyVerticalMargin = 12;

} // namespace

SheetScaffold::SheetScaffold(const QString& icon, const ColorList& colors, const QString& title,
                             const std::optional<QString>& subtitle, double width, QWidget* content,
                             const QList<QWidget*>& actions, QWidget* parent)
    : AppBackground(parent),
      m_title(new KitText(title, Typography::font(19, Typography::Weight::Medium, -0.4), Palette::primaryLabel())),
      m_content(content),
      m_actions(new QHBoxLayout)
{
    setFixedWidth(int(std::lround(width)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(22, 20, 22, 4);
    header->setSpacing(12);
    header->addWidget(new IconBadge(icon, Palette::firstColor(colors, Palette::violet()), 34), 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(m_title);
    if (subtitle)
        titles->addWidget(new KitText(*subtitle, Typography::callout(), Palette::secondaryLabel()));
    header->addLayout(titles, 1);
    column->addLayout(header);

    auto* group = new GlassCard(groupCorner, groupPadding, false);
    group->setContent(content);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(bodyMargin, bodyVerticalMargin, bodyMargin, bodyVerticalMargin + 4);
    body->addWidget(group);
    column->addLayout(body, 1);

    column->addWidget(new Divider);
    m_actions->setContentsMargins(20, 14, 20, 14);
    m_actions->setSpacing(10);
    m_actions->addStretch(1);
    column->addLayout(m_actions);
    for (QWidget* action : actions)
        addAction(action);
}

void SheetScaffold::setTitle(const QString& title)
{
    m_title->setText(title);
}

void SheetScaffold::addAction(QWidget* action)
{
    m_actions->addWidget(action);
}
