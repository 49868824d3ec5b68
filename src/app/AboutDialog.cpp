/*
 * Builds the About dialog: a fixed-size column on the program background holding the mark, the
 * name, the version line and a default OK button that accepts the dialog. The version text comes
 * from GeneralSettings through versionLine, so the dialog and any other caller of versionLine show
 * the same string.
 */
#include "app/AboutDialog.h"

#include "app/GeneralSettings.h"
#include "ui/AppBackground.h"
#include "ui/AppMark.h"
#include "ui/GlowButtonStyle.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/Typography.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Minimum width of the name line, which keeps the dialog from shrinking to the width of a short
// name.
constexpr int textWidth = 220;

} // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent), m_ok(new QPushButton(QStringLiteral("OK")))
{
    setWindowTitle(QStringLiteral("About Pellwick"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // As large as its content, so a window manager never squeezes it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* background = new AppBackground;
    outer->addWidget(background);
    auto* stack = new QVBoxLayout(background);
    stack->setContentsMargins(28, 28, 28, 22);
    stack->setSpacing(6);
    stack->addWidget(new AppMark(64), 0, Qt::AlignHCenter);
    stack->addSpacing(8);
    auto* name = new KitText(QStringLiteral("Pellwick"), Typography::font(17, Typography::Weight::semibold),
                             Palette::primaryLabel());
    name->setAlignment(Qt::AlignCenter);
    name->setMinimumWidth(textWidth);
    stack->addWidget(name);
    auto* version = new KitText(versionLine(), Typography::callout(), Palette::secondaryLabel());
    version->setObjectName(QStringLiteral("version"));
    version->setAlignment(Qt::AlignCenter);
    stack->addWidget(version);
    stack->addSpacing(14);
    GlowButtonStyle::apply(m_ok, true);
    // As the default button, OK also answers Return, which closes the dialog through accept.
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    stack->addWidget(m_ok, 0, Qt::AlignHCenter);
}

QString AboutDialog::versionLine()
{
    return QStringLiteral("Version ") + GeneralSettings::appVersionText();
}
