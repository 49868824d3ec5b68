/*
 * Holds the application-wide dark-or-light state and resolves it from the user's setting. For
 * "system", it uses the desktop portal's scheme, or, when that is unknown, whether the window
 * palette was dark at start-up. On a switch, it installs a palette built from the kit's colours
 * under DesktopStyle and repaints every widget. Widgets with a style sheet are re-polished.
 * Finally it emits changed(). Portal scheme changes go through the same refresh path.
 */
#include "ui/Appearance.h"

#include "platform/gui/DesktopColorScheme.h"
#include "ui/DesktopStyle.h"
#include "ui/Palette.h"

#include <QApplication>
#include <QDBusConnection>
#include <QPalette>
#include <QStyle>
#include <QWidget>

namespace {

// A translucent label colour laid over an opaque background, for palettes that need opaque ones.
QColor over(const QColor& top, const QColor& bottom)
{
    // Alpha compositing onto an opaque colour: a label at alpha 0.6 over a channel of 0.2 gives
    // 0.6·c + 0.4·0.2, with the result fully opaque.
    const float a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a), top.greenF() * a + bottom.greenF() * (1 - a),
                            top.blueF() * a + bottom.blueF() * (1 - a));
}

QPalette nativePalette(bool dark)
{
    const auto c = [dark](const AppColor& color) { return color.resolve(dark); };
    const QColor window = c(Palette::canvasBottom());
    // Text roles get the label colours blended over the window colour, since the palette needs
    // opaque colours.
    const QColor text = over(c(Palette::primaryLabel()), window);
    const QColor disabledText = over(c(Palette::tertiaryLabel()), window);

    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, c(Palette::surface()));
    palette.setColor(QPalette::AlternateBase, c(Palette::surfaceRaised()));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, c(Palette::surfaceRaised()));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, c(Palette::ink()));
    // The placeholder is blended over the surface colour, because that is the colour its fields
    // sit on (Base).
    palette.setColor(QPalette::PlaceholderText, over(c(Palette::tertiaryLabel()), c(Palette::surface())));
    palette.setColor(QPalette::ToolTipBase, c(Palette::surfaceRaised()));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Light, c(Palette::surfaceRaised()));
    palette.setColor(QPalette::Midlight, c(Palette::hairline()));
    palette.setColor(QPalette::Mid, c(Palette::hairlineStrong()));
    palette.setColor(QPalette::Dark, c(Palette::hairlineStrong()));
    // The shadow is a fixed black: stronger in dark (alpha 160) than in light (alpha 60).
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0, dark ? 160 : 60));
    palette.setColor(QPalette::Highlight, Palette::violet());
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, Palette::violet());
    palette.setColor(QPalette::LinkVisited, Palette::violet());
    // Disabled text in all three text roles uses the tertiary label colour.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

} // namespace

Appearance& Appearance::shared()
{
    // Created on the first call and never deleted.
    static Appearance* appearance = new Appearance;
    return *appearance;
}

Appearance::Appearance()
    : m_desktop(new DesktopColorScheme(QDBusConnection::sessionBus(), this)),
      // Taken before this class replaces the application palette with its own.
      m_systemPaletteIsDark(QGuiApplication::palette().color(QPalette::Window).lightness() < 128)
{
    // Resolved before the signal is connected, so the first schemeChanged compares against a real
    // value.
    m_isDark = resolveDark();
    connect(m_desktop, &DesktopColorScheme::schemeChanged, this, &Appearance::refresh);
}

void Appearance::setSetting(AppearanceSetting setting)
{
    m_setting = setting;
    // The native palette is set even when nothing switched: the first call replaces the desktop's.
    if (!refresh())
        applyNativePalette();
}

bool Appearance::resolveDark() const
{
    // An explicit dark or light choice wins; only system consults the desktop.
    switch (m_setting) {
    case AppearanceSetting::dark:
        return true;
    case AppearanceSetting::light:
        return false;
    case AppearanceSetting::system:
        break;
    }
    return desktopIsDark();
}

bool Appearance::desktopIsDark() const
{
    // An unknown portal scheme falls back to the lightness of the window palette taken at
    // construction: below 128 counts as dark.
    switch (m_desktop->scheme()) {
    case DesktopColorScheme::Scheme::dark:
        return true;
    case DesktopColorScheme::Scheme::light:
        return false;
    case DesktopColorScheme::Scheme::unknown:
        break;
    }
    return m_systemPaletteIsDark;
}

bool Appearance::refresh()
{
    const bool dark = resolveDark();
    // With no switch, nothing is repainted and no signal is sent; setSetting then installs the
    // palette itself.
    if (dark == m_isDark)
        return false;
    m_isDark = dark;
    applyNativePalette();
    // Kit widgets resolve their colours while painting; a repaint is all they need. A style sheet
    // keeps the palette it was polished with, so those widgets are polished again.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const QWidgetList widgets = QApplication::allWidgets();
        for (QWidget* widget : widgets) {
            // Setting the same style sheet again makes Qt re-polish the widget against the new
            // palette.
            if (!widget->styleSheet().isEmpty())
                widget->setStyleSheet(widget->styleSheet());
            widget->update();
        }
    }
    Q_EMIT changed();
    return true;
}

void Appearance::applyNativePalette()
{
    // Does nothing unless the running application is a QApplication, since styles and widget
    // palettes exist only there.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Desktop styles such as GTK's ignore application palettes; Fusion draws with them.
    if (!qobject_cast<DesktopStyle*>(QApplication::style()))
        QApplication::setStyle(new DesktopStyle);
    // The palette is set after the style, so Fusion-based DesktopStyle draws with these colours.
    QApplication::setPalette(nativePalette(m_isDark));
}

void applyAppearance(const QString& raw)
{
    // Text that fromRawValue does not map, empty text included, falls back to system.
    Appearance::shared().setSetting(fromRawValue<AppearanceSetting>(raw).value_or(AppearanceSetting::system));
}
