/*
 * Builds the main window's content: a splitter with the sidebar and a detail area holding one
 * screen for the stored main section. Each change to that preference is folded into a single
 * queued switch, which rebuilds the screen. When the view shows, it tells the current screen that
 * it appeared, and it opens the welcome sheet until onboarding is stored.
 */
#include "app/MainView.h"

#include "app/Sidebar.h"
#include "app/WelcomeView.h"
#include "clients/ClientsView.h"
#include "clients/ProjectsView.h"
#include "invoices/InvoicesView.h"
#include "platform/Preferences.h"
#include "timesheet/TimesheetView.h"
#include "ui/AppAppearance.h"
#include "ui/AppBackground.h"
#include "ui/Palette.h"

#include <QShowEvent>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

MainView::MainView(const ScreenEnvironment& environment, QWidget* parent) : QWidget(parent), m_environment(environment)
{
    setObjectName(QStringLiteral("MainView"));
    setMinimumSize(1020, 600);
    QPalette tinted = palette();
    tinted.setColor(QPalette::Highlight, Palette::violet());
    setPalette(tinted);
    new AppAppearance(m_environment.preferences, this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(1);
    layout->addWidget(m_splitter);

    m_sidebar = new Sidebar(m_environment.timer, m_environment.preferences);
    m_sidebar->setMinimumWidth(200);
    m_sidebar->setMaximumWidth(260);
    m_splitter->addWidget(m_sidebar);

    m_detail = new AppBackground;
    auto* detailLayout = new QVBoxLayout(m_detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    m_splitter->addWidget(m_detail);
    // Only the detail side takes extra width as the window grows; the sidebar starts at 214,
    // inside its 200 to 260 limits.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({214, 866});

    // An unknown or empty stored value falls back to the timesheet.
    m_shownSection = sidebarItemOrTimesheet(m_environment.preferences.stringValue(PreferenceKey::mainSection));
    m_screen = makeScreen(m_shownSection);
    detailLayout->addWidget(m_screen);

    connect(&m_environment.preferences, &Preferences::changed, this, [this](PreferenceKey key) {
        if (key == PreferenceKey::mainSection)
            scheduleSectionSwitch();
    });
}

void MainView::scheduleSectionSwitch()
{
    // The writer may be the screen being replaced, still inside its own handler: switch once
    // control is back in the event loop.
    if (m_switchPending)
        return;
    // Several changes made before the timer fires end in one switch, which reads whatever value is
    // stored by then.
    m_switchPending = true;
    QTimer::singleShot(0, this, &MainView::showStoredSection);
}

void MainView::showStoredSection()
{
    // Cleared first, so a change made while the new screen is built schedules another switch.
    m_switchPending = false;
    const SidebarItem wanted =
        sidebarItemOrTimesheet(m_environment.preferences.stringValue(PreferenceKey::mainSection));
    // An unchanged section keeps its screen and its state.
    if (wanted == m_shownSection && m_screen)
        return;
    // The screen that is left is discarded with its state.
    if (m_screen) {
        m_screen->hide();
        // Hidden at once and deleted later from the event loop; the QPointer is replaced just
        // after.
        m_screen->deleteLater();
    }
    m_shownSection = wanted;
    m_screen = makeScreen(wanted);
    m_detail->layout()->addWidget(m_screen);
    // While the view is hidden, the screen is only added; showEvent calls appear() once the view
    // comes on screen.
    if (isVisible()) {
        m_screen->show();
        m_screen->appear();
    }
}

ScreenView* MainView::makeScreen(SidebarItem item)
{
    switch (item) {
    case SidebarItem::clients:
        return new ClientsView(m_environment);
    case SidebarItem::projects:
        return new ProjectsView(m_environment);
    case SidebarItem::invoices:
        return new InvoicesView(m_environment);
    case SidebarItem::timesheet:
        break;
    }
    // The timesheet case breaks out of the switch, so any other value ends here too.
    return new TimesheetView(m_environment);
}

void MainView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window coming back from being minimised was on screen all along.
    if (event->spontaneous())
        return;
    if (m_screen)
        m_screen->appear();
    // The QPointer stops a second sheet while one is open, and it clears when the sheet deletes
    // itself on close.
    if (!m_environment.preferences.boolValue(PreferenceKey::didOnboard) && !m_welcome)
        presentWelcome();
}

void MainView::presentWelcome()
{
    m_welcome = new WelcomeView(window());
    m_welcome->setAttribute(Qt::WA_DeleteOnClose);
    m_welcome->setWindowModality(Qt::WindowModal);
    connect(m_welcome, &QDialog::finished, this,
            [this] { m_environment.preferences.setValue(PreferenceKey::didOnboard, true); });
    // Shown once the window itself is up, so the sheet sits over it.
    QTimer::singleShot(0, m_welcome, [sheet = m_welcome] { sheet->open(); });
}
