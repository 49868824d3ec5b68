#include "ui/PageScaffold.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

PageScaffold::PageScaffold(QWidget* parent)
    : QScrollArea(parent), m_column(new QWidget), m_layout(new QVBoxLayout)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // A click lets the keys scroll the page; Tab passes by it, as it would show no ring.
    setFocusPolicy(Qt::ClickFocus);

    auto* page = new QWidget;
    // The column fills the width up to its maximum; the two stretches share what is left.
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->setSpacing(0);
    centring->addStretch(0);
    m_column->setMaximumWidth(maximumColumnWidth);
    m_column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centring->addWidget(m_column, 1);
    centring->addStretch(0);

    m_layout->setParent(nullptr);
    m_column->setLayout(m_layout);
    m_layout->setContentsMargins(28, 2, 28, 22);
    m_layout->setSpacing(18);
    m_layout->setAlignment(Qt::AlignTop);
    setWidget(page);
    // setWidget gives the page a fill of its own: the window's background must show through.
    page->setAutoFillBackground(false);
}

void PageScaffold::addItem(QWidget* item, int stretch)
{
    m_layout->addWidget(item, stretch);
}

void PageScaffold::setInsets(const QMargins& insets)
{
    m_layout->setContentsMargins(insets);
}

void PageScaffold::setSpacing(int spacing)
{
    m_layout->setSpacing(spacing);
}
