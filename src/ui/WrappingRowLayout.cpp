/*
 * Flows its items into lines within the available width, and arrange does both jobs: with apply
 * false it only measures for heightForWidth and minimumSize, and with apply true, called from
 * setGeometry, it places every item. Items that report isEmpty, such as hidden widgets, take no
 * space and are skipped in every measure. The layout owns its QLayoutItems and deletes them when
 * it is destroyed.
 */
#include "ui/WrappingRowLayout.h"

#include <QWidget>

WrappingRowLayout::WrappingRowLayout(QWidget* parent) : QLayout(parent) {}

WrappingRowLayout::~WrappingRowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void WrappingRowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

void WrappingRowLayout::insertWidget(int index, QWidget* widget)
{
    addChildWidget(widget);
    m_items.insert(index, new QWidgetItem(widget));
    invalidate();
}

int WrappingRowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem* WrappingRowLayout::itemAt(int index) const
{
    // QList::value returns nullptr for an index out of range.
    return m_items.value(index);
}

QLayoutItem* WrappingRowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

Qt::Orientations WrappingRowLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

bool WrappingRowLayout::hasHeightForWidth() const
{
    return true;
}

int WrappingRowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize WrappingRowLayout::sizeHint() const
{
    // Everything on one line.
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
        ++shown;
    }
    const QMargins margins = contentsMargins();
    // Spacing falls only between shown items; three items of widths 40, 60 and 80 at spacing 6
    // give 180 + 12 = 192, plus margins.
    return QSize(width + std::max(0, shown - 1) * spacing() + margins.left() + margins.right(),
                 height + margins.top() + margins.bottom());
}

QSize WrappingRowLayout::minimumSize() const
{
    // As narrow as the widest item; as tall as the items are at that width.
    int width = 0;
    for (const QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            width = std::max(width, item->minimumSize().width());
    }
    const QMargins margins = contentsMargins();
    width += margins.left() + margins.right();
    return QSize(width, heightForWidth(width));
}

void WrappingRowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrappingRowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            shown.append(item);
    }
    int top = area.top();
    qsizetype first = 0;
    while (first < shown.size()) {
        // The items of this line: as many as fit, at least one.
        qsizetype end = first;
        int used = 0;
        while (end < shown.size()) {
            const int width = shown[end]->sizeHint().width();
            // The first item of a line is always taken, even when it is wider than the area, so
            // the outer loop always advances.
            if (end > first && used + spacing() + width > area.width())
                break;
            // For example, with an area 100 wide, spacing 6 and widths 40, 50 and 30, the running
            // width goes 40, then 96, then 132 > 100 breaks, and 30 starts the second line.
            used += (end > first ? spacing() : 0) + width;
            ++end;
        }
        int lineHeight = 0;
        for (qsizetype i = first; i < end; ++i)
            lineHeight = std::max(lineHeight, shown[i]->sizeHint().height());
        if (apply) {
            int x = area.left();
            for (qsizetype i = first; i < end; ++i) {
                QLayoutItem* item = shown[i];
                const int width =
                    std::max(std::min(item->sizeHint().width(), area.width()), item->minimumSize().width());
                if (i == shown.size() - 1)
                    x = std::max(x, area.right() + 1 - width);
                const int height = std::min(item->sizeHint().height(), lineHeight);
                // Shorter items are centred vertically in their line.
                item->setGeometry(QRect(x, top + (lineHeight - height) / 2, width, height));
                x += width + spacing();
            }
        }
        top += lineHeight + spacing();
        first = end;
    }
    if (!shown.isEmpty())
        top -= spacing();
    const QMargins margins = contentsMargins();
    return top - area.top() + margins.top() + margins.bottom();
}
