#pragma once

#include "ui/AppBackground.h"
#include "ui/Palette.h"

#include <QList>
#include <optional>

class FittingScrollArea;
class IconBadge;
class KitText;
class QHBoxLayout;

// The layout of the editor sheets, exactly `width` wide over the window background: a header
// (34-point icon badge, title 19 points medium, optional callout subtitle), the content as given
// (usually a GroupedForm, whose sections bring their own cards and insets) in a body that scrolls
// when the sheet is held shorter than its content, a `well` rule and a footer with the action
// buttons at the trailing end. The header can change while it is shown.
class SheetScaffold : public AppBackground
{
    Q_OBJECT

public:
    SheetScaffold(const QString& icon, const ColorList& colors, const QString& title,
                  const std::optional<QString>& subtitle, double width, QWidget* content,
                  const QList<QWidget*>& actions = {}, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    FittingScrollArea* body() const { return m_body; }
    IconBadge* badge() const { return m_badge; }
    QString title() const;
    std::optional<QString> subtitle() const;

    void setColors(const ColorList& colors);
    void setTitle(const QString& title);
    void setSubtitle(const std::optional<QString>& subtitle);
    void addAction(QWidget* action);

private:
    IconBadge* m_badge;
    KitText* m_title;
    KitText* m_subtitle;
    QWidget* m_content;
    FittingScrollArea* m_body;
    QHBoxLayout* m_actions;
};
