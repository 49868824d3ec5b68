#pragma once

#include <QColor>

// A colour with one value for the dark appearance and one for the light appearance. It is
// resolved each time it is drawn, so open widgets follow an appearance change by repainting.
class AppColor
{
public:
    AppColor(const QColor& dark, const QColor& light) : m_dark(dark), m_light(light) {}
    // The same colour in both appearances.
    explicit AppColor(const QColor& both) : m_dark(both), m_light(both) {}

    QColor dark() const { return m_dark; }
    QColor light() const { return m_light; }
    QColor resolve(bool isDark) const { return isDark ? m_dark : m_light; }
    // Against the application's current appearance.
    QColor resolved() const;

    friend bool operator==(const AppColor&, const AppColor&) = default;

private:
    QColor m_dark;
    QColor m_light;
};
