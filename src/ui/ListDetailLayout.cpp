/*
 * Lays a fixed-width list, a vertical divider and a detail pane that stretches side by side, with
 * no margins or spacing; setDetail swaps the pane in place.
 */
#include "ui/ListDetailLayout.h"

#include "ui/Divider.h"

#include <QHBoxLayout>

ListDetailLayout::ListDetailLayout(QWidget* list, QWidget* detail, int listWidth, QWidget* parent)
    : QWidget(parent), m_layout(new QHBoxLayout(this)), m_list(list), m_detail(detail)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    list->setFixedWidth(listWidth);
    m_layout->addWidget(list);
    m_layout->addWidget(new Divider(Qt::Vertical));
    m_layout->addWidget(detail, 1);
}

void ListDetailLayout::setDetail(QWidget* detail)
{
    // Giving the current pane again changes nothing, rather than deleting it.
    if (detail == m_detail)
        return;
    QWidget* old = m_detail;
    m_detail = detail;
    // The layout hands back the old widget's item: it is ours to delete.
    delete m_layout->replaceWidget(old, detail);
    // The new pane takes the rest of the width, as the first did.
    m_layout->setStretchFactor(detail, 1);
    // Hidden at once; deleted once control returns to the event loop.
    old->hide();
    old->deleteLater();
}
