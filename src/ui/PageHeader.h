#pragma once

#include <QList>
#include <QWidget>
#include <optional>

class KitText;
class QHBoxLayout;

// A page's title row: the title (28 points medium, tracking -0.8) with an optional callout-sized
// subtitle below it, then the actions at the trailing end.
class PageHeader : public QWidget
{
    Q_OBJECT

public:
    PageHeader(const QString& title, const std::optional<QString>& subtitle = std::nullopt,
               const QList<QWidget*>& actions = {}, QWidget* parent = nullptr);

    // None hides the subtitle line.
    void setSubtitle(const std::optional<QString>& subtitle);
    // Appends one more action after the others.
    void addAction(QWidget* action);

private:
    KitText* m_title;
    KitText* m_subtitle;
    QHBoxLayout* m_actions;
};
