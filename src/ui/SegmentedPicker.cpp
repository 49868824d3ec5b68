/*
 * Builds one checkable push button per title in a row with no spacing. All buttons sit in an
 * exclusive group whose ids are the titles' indices, so the group's checked id is the current
 * index. The group's idClicked signal is re-sent as picked, so only user clicks announce a choice;
 * setCurrentIndex changes the check directly.
 */
#include "ui/SegmentedPicker.h"

#include "ui/Palette.h"
#include "ui/Typography.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

SegmentedPicker::SegmentedPicker(const QStringList& titles, QWidget* parent)
    : QWidget(parent), m_titles(titles), m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < titles.size(); ++i) {
        auto* segment = new QPushButton(titles.at(i));
        segment->setCheckable(true);
        segment->setFont(Typography::font(12));
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        segment->setMinimumWidth(56);
        // The id equals the title's index, so checkedId() gives the index, and -1 when no segment
        // is checked.
        m_group->addButton(segment, i);
        row->addWidget(segment);
    }
    // The checked segment carries the accent, so the choice reads at a glance in both appearances.
    setStyleSheet(QStringLiteral("QPushButton { padding: 4px 10px; }"
                                 "QPushButton:checked { background: %1; color: white; border: 1px solid %1; }")
                      .arg(Palette::violet().name()));
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedPicker::picked);
}

int SegmentedPicker::currentIndex() const
{
    return m_group->checkedId();
}

void SegmentedPicker::setCurrentIndex(int index)
{
    if (QAbstractButton* segment = m_group->button(index)) {
        segment->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for a
    // moment; any index without a button, -1 included, clears the choice this way.
    if (QAbstractButton* checked = m_group->checkedButton()) {
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}
