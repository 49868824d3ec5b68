/*
 * Builds a centred empty-state panel: a badge, a heading, a wrapped message and a row of action
 * widgets. They are stacked in a column with equal stretch above and below, so the group sits in
 * the vertical middle.
 */
#include "ui/EmptyHero.h"

#include "ui/IconBadge.h"
#include "ui/KitText.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int messageWidth = 380;

} // namespace

EmptyHero::EmptyHero(const QString& icon, const ColorList& colors, const QString& title, const QString& message,
                     const QList<QWidget*>& actions, QWidget* parent)
    : QWidget(parent), m_actions(new QHBoxLayout)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(14);
    column->addStretch(1);
    column->addWidget(new IconBadge(icon, Palette::firstColor(colors, Palette::violet()), 56), 0, Qt::AlignHCenter);
    column->addSpacing(4);
    auto* heading = new KitText(title, Typography::font(22, Typography::Weight::medium, -0.5), Palette::primaryLabel());
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading, 0, Qt::AlignHCenter);
    auto* body = new KitText(message, Typography::body(), Palette::secondaryLabel());
    body->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The message is given 380 as its wrap width, so long text stays a narrow centred block.
    body->setWordWrap(true, messageWidth);
    column->addWidget(body);
    column->addSpacing(6);
    m_actions->setSpacing(10);
    // Adding the action row to the column makes the column the owner of that layout, which was
    // created without a parent.
    column->addLayout(m_actions);
    m_actions->setAlignment(Qt::AlignHCenter);
    column->addStretch(1);
    // Actions are added in order through addAction, the same path that later additions take.
    for (QWidget* action : actions)
        addAction(action);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void EmptyHero::addAction(QWidget* action)
{
    m_actions->addWidget(action);
}
