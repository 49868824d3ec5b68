#include "app/MainWindow.h"

#include "app/AboutDialog.h"
#include "app/MainView.h"
#include "app/NavigationCommands.h"
#include "app/TimerCommands.h"
#include "app/Updater.h"
#include "common/SaveFailureNotice.h"
#include "ui/ScreenRoom.h"

#include <QApplication>
#include <QMenuBar>
#include <QShowEvent>
#include <QVBoxLayout>

MainWindow::MainWindow(const ScreenEnvironment& environment, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Pellwick"));
    m_mainView = new MainView(environment);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_saveFailureNotice = new SaveFailureNotice(environment.timer);
    // The room around the notice goes with it: a hidden notice leaves no band above the page.
    m_noticeRow = new QWidget;
    auto* noticeFrame = new QVBoxLayout(m_noticeRow);
    noticeFrame->setContentsMargins(12, 8, 12, 8);
    noticeFrame->addWidget(m_saveFailureNotice);
    m_noticeRow->setVisible(!m_saveFailureNotice->isHidden());
    m_saveFailureNotice->installEventFilter(this);
    layout->addWidget(m_noticeRow);
    layout->addWidget(m_mainView, 1);
    setCentralWidget(central);
    resize(1080, 720);

    QMenu* application = menuBar()->addMenu(QStringLiteral("Pellwick"));
    connect(application->addAction(QStringLiteral("About Pellwick")), &QAction::triggered, this,
            &MainWindow::showAbout);
    m_checkForUpdates = application->addAction(QStringLiteral("Check for Updates\u2026"));
    Updater* updater = Updater::shared();
    m_checkForUpdates->setEnabled(updater && updater->isEnabled());
    connect(m_checkForUpdates, &QAction::triggered, this, [] {
        if (Updater* shared = Updater::shared())
            shared->checkForUpdates();
    });
    application->addSeparator();
    QAction* settings = application->addAction(QStringLiteral("Settings\u2026"));
    // Ctrl+, everywhere: most Linux desktops have no standard key for the settings.
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    settings->setEnabled(bool(environment.openSettings));
    connect(settings, &QAction::triggered, this, [open = environment.openSettings] { open(SettingsTab::lastShown); });
    application->addSeparator();
    QAction* quit = application->addAction(QStringLiteral("Quit Pellwick"));
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit);

    m_navigation = new NavigationCommands(environment, this);
    menuBar()->addMenu(m_navigation);
    m_timerCommands = new TimerCommands(environment.timer, this);
    menuBar()->addMenu(m_timerCommands);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_fitted || event->spontaneous())
        return;
    m_fitted = true;
    // On a small screen or at a large scale the window, and the least size of its content, are
    // cut to what the screen offers, title bar included.
    const QSize room = ScreenRoom::of(*this);
    const QSize over = (minimumSizeHint() - room).expandedTo(QSize(0, 0));
    if (!over.isNull()) {
        m_mainView->setMinimumSize((m_mainView->minimumSize() - over).expandedTo(QSize(1, 1)));
        // The window's own least size follows once its layouts have taken the change.
        centralWidget()->layout()->activate();
        layout()->activate();
    }
    if (width() > room.width() || height() > room.height())
        resize(size().boundedTo(room).expandedTo(minimumSizeHint()));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Shown or hidden by the notice itself, also while the window is hidden.
    if (watched == m_saveFailureNotice &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        m_noticeRow->setVisible(event->type() == QEvent::ShowToParent);
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showAbout()
{
    AboutDialog about(this);
    about.exec();
}
