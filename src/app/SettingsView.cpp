#include "app/SettingsView.h"

#include "app/BusinessSettings.h"
#include "app/GeneralSettings.h"
#include "app/InvoiceSettings.h"
#include "app/Updater.h"
#include "ui/Palette.h"
#include "ui/ScreenRoom.h"
#include "ui/SystemImageLabel.h"

#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

SettingsView::SettingsView(ProfileStore& profiles, ModelContext& context, Preferences& preferences,
                           DesktopServices& desktop, QWidget* parent)
    : SettingsView(profiles, context, preferences, desktop, LoginItem::standard(), Updater::shared(), parent)
{
}

SettingsView::SettingsView(ProfileStore& profiles, ModelContext& context, Preferences& preferences,
                           DesktopServices& desktop, LoginItem loginItem, Updater* updater, QWidget* parent)
    : QDialog(parent),
      m_tabs(new QTabWidget),
      m_business(new BusinessSettings(profiles, desktop)),
      m_invoices(new InvoiceSettings(profiles)),
      m_general(new GeneralSettings(profiles, context, preferences, desktop, std::move(loginItem), updater))
{
    setWindowTitle(QStringLiteral("Settings"));
    setFixedSize(wantedSize);
    QPalette tinted = m_tabs->palette();
    tinted.setColor(QPalette::Highlight, Palette::violet());
    m_tabs->setPalette(tinted);
    m_tabs->setDocumentMode(true);

    const struct
    {
        QWidget* content;
        QString title;
        QString symbol;
    } tabs[] = {
        {m_business, QStringLiteral("Business"), QStringLiteral("building.2")},
        {m_invoices, QStringLiteral("Invoices"), QStringLiteral("doc.text")},
        {m_general, QStringLiteral("General"), QStringLiteral("gearshape")},
    };
    for (const auto& tab : tabs) {
        const int index = m_tabs->addTab(tab.content, QString());
        // The tab item is the kit's title-and-symbol label; clicks go through to the tab bar.
        SystemImageLabel* label = makeSystemImageLabel(tab.title, tab.symbol);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_tabs->tabBar()->setTabButton(index, QTabBar::LeftSide, label);
        m_tabs->setTabToolTip(index, tab.title);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);

    // Return in a field must never press a button such as "Remove" or "Restore Backup…".
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void SettingsView::selectTab(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::lastShown:
        break;
    case SettingsTab::business:
        m_tabs->setCurrentWidget(m_business);
        break;
    }
}

void SettingsView::showEvent(QShowEvent* event)
{
    // Closed and opened again, the window is a new view: its tabs read their state afresh.
    if (!event->spontaneous()) {
        // On a small screen or at a large scale the window takes what the screen offers; its
        // tabs scroll.
        setFixedSize(wantedSize.boundedTo(ScreenRoom::of(*this)));
        m_business->reload();
        m_general->reload();
    }
    QDialog::showEvent(event);
}
