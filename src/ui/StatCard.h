#pragma once

#include "ui/GlassCard.h"
#include "ui/Palette.h"

#include <optional>

class KitText;
class SectionLabel;

// A statistic on a resting card (corner 16, padding 16, no shadow): a secondary symbol and a
// section label, the value large (24 points medium, shrinking to 60 % before it is cut, rolling in
// when it changes) and an optional detail line. The card carries `colors` without drawing them.
class StatCard : public GlassCard
{
    Q_OBJECT

public:
    StatCard(const QString& icon, const ColorList& colors, const QString& title, const QString& value,
             const std::optional<QString>& detail = std::nullopt, QWidget* parent = nullptr);

    QString value() const;
    void setValue(const QString& value);
    const ColorList& colors() const { return m_colors; }
    void setColors(const ColorList& colors) { m_colors = colors; }
    // None hides the detail line.
    void setDetail(const std::optional<QString>& detail);

private:
    ColorList m_colors;
    SectionLabel* m_title;
    KitText* m_value;
    KitText* m_detail;
};
