/*
 * Wraps a SheetScaffold in a dialog that takes the scaffold's size and hands its placement to a
 * SheetPlacement watching the scaffold's body. Return and Enter go through window shortcuts to the
 * remembered default button. Footer buttons are created here and added to the scaffold: the cancel
 * button rejects, and the default button is only remembered for the shortcuts. Title changes go to
 * both the window title and the header.
 */
#include "ui/SheetDialog.h"

#include "ui/FittingScrollArea.h"
#include "ui/GlowButtonStyle.h"
#include "ui/SheetPlacement.h"
#include "ui/SheetScaffold.h"
#include "ui/WindowShortcut.h"

#include <QPushButton>
#include <QVBoxLayout>

SheetDialog::SheetDialog(const QString& icon, const ColorList& colors, const QString& title,
                         const std::optional<QString>& subtitle, double width, QWidget* content, QWidget* parent)
    : QDialog(parent), m_scaffold(new SheetScaffold(icon, colors, title, subtitle, width, content))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // SetFixedSize makes the dialog always take its layout's size hint, so it grows and shrinks
    // with the scaffold and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_scaffold);
    // The placement is parented to the dialog and deleted with it, so no pointer to it is kept.
    new SheetPlacement(this, m_scaffold->body());

    // A shortcut rather than QDialog's own handling: a focused button would take Return for
    // itself. A window shortcut also has it in a multi-line field, and leaves it to an open list.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new WindowShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, &SheetDialog::pressDefaultButton);
    }
}

QPushButton* SheetDialog::addCancelButton(const QString& title)
{
    auto* button = new QPushButton(title);
    GlowButtonStyle::apply(button, false);
    // With autoDefault off, a button that gets the focus does not become the default and take
    // Return away from the shortcut.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, &QDialog::reject);
    m_scaffold->addAction(button);
    return button;
}

QPushButton* SheetDialog::addDefaultButton(const QString& title)
{
    auto* button = new QPushButton(title);
    GlowButtonStyle::apply(button, true);
    button->setAutoDefault(false);
    button->setDefault(true);
    m_scaffold->addAction(button);
    m_defaultButton = button;
    return button;
}

void SheetDialog::pressDefaultButton()
{
    // These checks keep Return from firing an action that is hidden or disabled. The pointer is
    // null until addDefaultButton is called, and a second call replaces the remembered button.
    if (m_defaultButton && m_defaultButton->isVisible() && m_defaultButton->isEnabled())
        m_defaultButton->click();
}

void SheetDialog::setHeaderColors(const ColorList& colors)
{
    m_scaffold->setColors(colors);
}

void SheetDialog::setTitle(const QString& title)
{
    setWindowTitle(title);
    m_scaffold->setTitle(title);
}

void SheetDialog::setSubtitle(const std::optional<QString>& subtitle)
{
    m_scaffold->setSubtitle(subtitle);
}
