/*
 * A widget that holds one content widget in a vertical layout with no margins or spacing.
 */
#include "ui/KitContainer.h"

#include <QVBoxLayout>

KitContainer::KitContainer(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void KitContainer::setContent(QWidget* content)
{
    if (content == m_content)
        return;
    // Replacing the content deletes the previous widget; null removes it without adding another.
    delete m_content;
    m_content = content;
    if (content)
        m_layout->addWidget(content);
}

void KitContainer::setContentMargins(const QMargins& margins)
{
    m_layout->setContentsMargins(margins);
}
