#pragma once

#include "ui/AppBackground.h"
#include "ui/Palette.h"

#include <QList>
#include <optional>

class KitText;
class QHBoxLayout;

// The layout of the editor sheets, exactly `width` wide over the window background: a header
// (34-point icon badge, title 19 points medium, optional callout subtitle), the form rows grouped
// on a card, a `well` rule and a footer with the action buttons at the trailing end.
class SheetScaffold : public AppBackground
{
    Q_OBJECT

public:
    SheetScaffold(const QString& icon, const ColorList& colors, const QString& title,
                  const std::optional<QString>& subtitle, double width, QWidget* content,
                  const QList<QWidget*>& actions = {}, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    void setTitle(const QString& title);
    void addAction(QWidget* action);

private:
    KitText* m_title;
    QWidget* m_content;
    QHBoxLayout* m_actions;
};
