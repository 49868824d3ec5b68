#pragma once

#include "ui/Palette.h"

#include <QWidget>
#include <optional>

class IconBadge;
class KitText;

// A card's title row: a 24-point icon badge, the title (14 points semibold) with an optional
// caption-sized subtitle below it, and the rest of the width empty.
class CardHeader : public QWidget
{
    Q_OBJECT

public:
    CardHeader(const QString& icon, const ColorList& colors, const QString& title,
               const std::optional<QString>& subtitle = std::nullopt, QWidget* parent = nullptr);

    // None hides the subtitle line.
    void setSubtitle(const std::optional<QString>& subtitle);

private:
    IconBadge* m_badge;
    KitText* m_title;
    KitText* m_subtitle;
};
