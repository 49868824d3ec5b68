/*
 * Sets a SymbolImage and a KitText side by side in a margin-free row and keeps them in step: a
 * font change also resizes the symbol to the font's design size, and a colour change tints both.
 */
#include "ui/SystemImageLabel.h"

#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/SymbolImage.h"
#include "ui/Typography.h"

#include <QHBoxLayout>

namespace {

constexpr int symbolSpacing = 6;

} // namespace

SystemImageLabel::SystemImageLabel(const QString& title, const QString& symbolName, QWidget* parent)
    : QWidget(parent),
      m_symbol(new SymbolImage(symbolName, Typography::designSize(Typography::body()), Typography::Weight::regular,
                               Palette::primaryLabel())),
      m_title(new KitText(title, Typography::body(), Palette::primaryLabel()))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(symbolSpacing);
    row->addWidget(m_symbol);
    // Adding them to this widget's layout makes both children of this widget, which then owns
    // them.
    row->addWidget(m_title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString SystemImageLabel::title() const
{
    return m_title->text();
}

QString SystemImageLabel::symbolName() const
{
    return m_symbol->name();
}

void SystemImageLabel::setFont(const QFont& font)
{
    m_title->setFont(font);
    // Without this, the symbol would keep the body size beside larger or smaller text.
    m_symbol->setFontSize(Typography::designSize(font));
}

void SystemImageLabel::setColor(const AppColor& color)
{
    m_symbol->setColor(color);
    m_title->setColor(color);
}

SystemImageLabel* makeSystemImageLabel(const QString& title, const QString& symbolName, QWidget* parent)
{
    return new SystemImageLabel(title, symbolName, parent);
}
