#pragma once

#include <QWidget>

class QVBoxLayout;

// A widget that wraps exactly one content widget, for the kit's card decorations.
class KitContainer : public QWidget
{
    Q_OBJECT

public:
    explicit KitContainer(QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    // Replaces (and deletes) the previous content.
    void setContent(QWidget* content);

protected:
    void setContentMargins(const QMargins& margins);

private:
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
};
