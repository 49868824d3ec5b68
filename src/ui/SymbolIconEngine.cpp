/*
 * Lets a QIcon draw a named symbol through Symbols, choosing the tint for each icon mode every
 * time it paints or makes a pixmap, so an uncoloured icon follows the palette current at that
 * moment. The name goes back out through iconName, which Symbols::symbolName reads.
 */
#include "ui/SymbolIconEngine.h"

#include "ui/Palette.h"
#include "ui/Symbols.h"

#include <QPainter>

SymbolIconEngine::SymbolIconEngine(const QString& name, std::optional<AppColor> color)
    : m_name(name), m_color(std::move(color))
{
}

QColor SymbolIconEngine::color(QIcon::Mode mode) const
{
    // A fixed colour wins over the mode, so only uncoloured icons dim when disabled.
    if (m_color)
        return m_color->resolved();
    return (mode == QIcon::Disabled ? Palette::tertiaryLabel() : Palette::primaryLabel()).resolved();
}

void SymbolIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State)
{
    Symbols::paint(*painter, rect, m_name, color(mode));
}

QPixmap SymbolIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap SymbolIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale)
{
    // A non-square request gets the symbol at its shorter side.
    return Symbols::pixmap(m_name, color(mode), qMin(size.width(), size.height()), scale);
}

QIconEngine* SymbolIconEngine::clone() const
{
    return new SymbolIconEngine(m_name, m_color);
}

QString SymbolIconEngine::key() const
{
    return QStringLiteral("PellwickSymbol");
}

QString SymbolIconEngine::iconName()
{
    return m_name;
}

bool SymbolIconEngine::isNull()
{
    return !Symbols::contains(m_name);
}
