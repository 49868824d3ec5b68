#pragma once

#include "common/SidebarItem.h"

#include <QAbstractButton>
#include <QVariantAnimation>

// One section row of the sidebar: the section's symbol and name on a rounded highlight that is
// raised while selected and shows faintly under the pointer.
class SidebarRow : public QAbstractButton
{
    Q_OBJECT

public:
    explicit SidebarRow(SidebarItem item, QWidget* parent = nullptr);

    SidebarItem item() const { return m_item; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHovering() const { return m_hovering; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);

    SidebarItem m_item;
    bool m_selected = false;
    bool m_hovering = false;
    QVariantAnimation m_hover;
};
