#pragma once

#include "ui/AppearanceSetting.h"

#include <QObject>

class DesktopColorScheme;

// The application-wide appearance: the user's choice and, for "system", the desktop's colour
// scheme from the portal, else the lightness of the desktop's window palette. Every
// appearance-dependent colour resolves against isDark(); a change repaints every open widget.
class Appearance : public QObject
{
    Q_OBJECT

public:
    static Appearance& shared();

    AppearanceSetting setting() const { return m_setting; }
    // Also gives the native controls (fields, forms, menus) a palette drawn from the same colours.
    void setSetting(AppearanceSetting setting);
    bool isDark() const { return m_isDark; }

Q_SIGNALS:
    // The resolved appearance switched between dark and light.
    void changed();

private:
    Appearance();
    bool resolveDark() const;
    // What the desktop itself shows: the portal's scheme, else the desktop palette's lightness.
    bool desktopIsDark() const;
    // Re-resolves dark or light; true when that switched.
    bool refresh();
    void applyNativePalette();

    AppearanceSetting m_setting = AppearanceSetting::system;
    DesktopColorScheme* m_desktop = nullptr;
    bool m_systemPaletteIsDark = false;
    bool m_isDark = false;
};

// Sets the application's appearance from a stored text: "dark", "light", or anything else for
// the desktop's own.
void applyAppearance(const QString& raw);
