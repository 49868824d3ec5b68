/*
 * Wraps a combo box whose items carry their tags as item data. When a placeholder is set it is
 * item 0 with no data, so its tag is an invalid QVariant.
 */
#include "ui/ChoicePicker.h"

ChoicePicker::ChoicePicker(const std::optional<QString>& placeholder, QWidget* parent)
    : QComboBox(parent), m_placeholder(placeholder)
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setRows({});
    connect(this, &QComboBox::activated, this, [this](int index) { Q_EMIT picked(itemData(index)); });
}

void ChoicePicker::setRows(const QList<PickerRow>& rows)
{
    const QVariant current = currentTag();
    // Clearing and refilling would emit index changes, and the blocker silences them. The choice
    // is then restored from the tag saved before clear.
    const QSignalBlocker blocker(this);
    clear();
    if (m_placeholder)
        addItem(*m_placeholder);
    for (const PickerRow& row : rows)
        addItem(row.title, row.tag);
    setCurrentTag(current);
}

QVariant ChoicePicker::currentTag() const
{
    return currentData();
}

void ChoicePicker::setCurrentTag(const QVariant& tag)
{
    const int index = tag.isValid() ? indexOfTag(tag) : -1;
    setCurrentIndex(index >= 0 ? index : 0);
}

int ChoicePicker::indexOfTag(const QVariant& tag) const
{
    // Starts past the placeholder, so the placeholder is never matched.
    for (int i = m_placeholder ? 1 : 0; i < count(); ++i) {
        if (itemData(i) == tag)
            return i;
    }
    return -1;
}
