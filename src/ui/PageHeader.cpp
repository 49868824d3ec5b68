/*
 * Lays out a header row: a text column of title over subtitle that takes all spare width, then a
 * trailing row of actions. The subtitle label is created empty, and setSubtitle then fills it or
 * hides it.
 */
#include "ui/PageHeader.h"

#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

PageHeader::PageHeader(const QString& title, const std::optional<QString>& subtitle, const QList<QWidget*>& actions,
                       QWidget* parent)
    : QWidget(parent),
      m_title(new KitText(title, Typography::font(28, Typography::Weight::medium, -0.8), Palette::primaryLabel())),
      m_subtitle(new KitText(QString(), Typography::callout(), Palette::secondaryLabel())),
      m_actions(new QHBoxLayout)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    // Stretch 1 gives the texts the spare width, which pushes the actions to the trailing end.
    row->addLayout(texts, 1);
    m_actions->setSpacing(8);
    row->addLayout(m_actions);
    for (QWidget* action : actions)
        addAction(action);
    // This runs after the layout is built, so the subtitle starts hidden when none is given.
    setSubtitle(subtitle);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PageHeader::setSubtitle(const std::optional<QString>& subtitle)
{
    m_subtitle->setText(subtitle.value_or(QString()));
    // An empty string still shows the line and takes its height; only nullopt hides it.
    m_subtitle->setVisible(subtitle.has_value());
}

void PageHeader::addAction(QWidget* action)
{
    m_actions->addWidget(action, 0, Qt::AlignVCenter);
}
