/*
 * Builds the sidebar column and keeps it in step with two sources. The stored "mainSection"
 * preference alone decides which row is selected, and the timer service's running entry decides
 * whether the mini timer card is shown. Clicks and arrow keys only write the preference, and its
 * change signal then updates the rows, so every new selection passes through followSelection.
 */
#include "app/Sidebar.h"

#include "app/MiniTimerCard.h"
#include "app/SidebarRow.h"
#include "model/TimerService.h"
#include "platform/Preferences.h"
#include "ui/AppMark.h"
#include "ui/BottomSlideSlot.h"
#include "ui/KitText.h"
#include "ui/Palette.h"
#include "ui/PendingRefresh.h"
#include "ui/Typography.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Time for the card to slide in or out, in milliseconds; used only while the sidebar is visible.
constexpr int cardAnimationMs = 350;
constexpr int cardMargin = 10;

} // namespace

Sidebar::Sidebar(TimerService& timer, Preferences& preferences, QWidget* parent)
    : QWidget(parent),
      m_timer(timer),
      m_preferences(preferences),
      m_followRunning(new PendingRefresh([this] { followRunning(); }, this))
{
    setObjectName(QStringLiteral("Sidebar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 8, 16, 18);
    header->setSpacing(10);
    header->addWidget(new AppMark(34));
    header->addWidget(new KitText(QStringLiteral("Pellwick"), Typography::font(15, Typography::Weight::semibold),
                                  Palette::primaryLabel()),
                      1);
    column->addLayout(header);

    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(10, 0, 10, 0);
    rows->setSpacing(3);
    // Rows follow the order of allCases, which is also the order Up and Down walk in eventFilter.
    for (SidebarItem item : allCases<SidebarItem>()) {
        auto* row = new SidebarRow(item);
        // A click only stores the choice; the rows change once the preference reports the change.
        connect(row, &QAbstractButton::clicked, this, [this, item] { setSelection(item); });
        // The sidebar sees each row's keys, so Up and Down work from whichever row has focus.
        row->installEventFilter(this);
        rows->addWidget(row);
        m_rows.insert(item, row);
    }
    column->addLayout(rows);
    column->addStretch(1);

    m_cardSlot = new QVBoxLayout;
    m_cardSlot->setContentsMargins(0, 0, 0, 0);
    m_cardSlot->setSpacing(0);
    column->addLayout(m_cardSlot);

    // Changes to any other preference key are ignored.
    connect(&m_preferences, &Preferences::changed, this, [this](PreferenceKey key) {
        if (key == PreferenceKey::mainSection)
            followSelection();
    });
    // Through the pending refresh, several running changes in one turn end in a single
    // followRunning.
    connect(&m_timer, &TimerService::runningChanged, m_followRunning, &PendingRefresh::schedule);
    // Both run once directly, so the first state shows without waiting for a signal.
    followSelection();
    followRunning();
}

SidebarItem Sidebar::selection() const
{
    return sidebarItemOrTimesheet(m_preferences.stringValue(PreferenceKey::mainSection));
}

void Sidebar::setSelection(SidebarItem item)
{
    m_preferences.setValue(PreferenceKey::mainSection, rawValue(item));
}

void Sidebar::followSelection()
{
    const SidebarItem selected = selection();
    bool rowHadFocus = false;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        const bool isSelected = it.key() == selected;
        // Noted before the focus policies change, so focus that sat on any row, as after an arrow
        // key, can follow the selection.
        rowHadFocus = rowHadFocus || it.value()->hasFocus();
        it.value()->setSelected(isSelected);
        // One Tab stop for the whole list, as in any list: the selected row.
        it.value()->setFocusPolicy(isSelected ? Qt::StrongFocus : Qt::ClickFocus);
    }
    // Focus moves to the new selection only if it was already in the list; focus elsewhere is left
    // alone.
    if (rowHadFocus)
        m_rows.value(selected)->setFocus(Qt::TabFocusReason);
}

bool Sidebar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            const QList<SidebarItem> items = allCases<SidebarItem>();
            // Example: Down on the first row gives 0 + 1 = 1, the second item; Up there gives -1,
            // which the range check drops.
            const qsizetype at =
                items.indexOf(static_cast<SidebarRow*>(watched)->item()) + (key == Qt::Key_Up ? -1 : 1);
            if (at >= 0 && at < items.size())
                setSelection(items.at(at));
            // Up and Down are consumed even at either end of the list, so they go no further than
            // the sidebar.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Sidebar::followRunning()
{
    const TimeEntryPtr running = m_timer.running();
    // A card already shown is kept and given the current entry, so a switch from one running entry
    // to another never swaps cards.
    if (m_card && running) {
        m_card->setEntry(running);
        return;
    }
    // While the sidebar is hidden the card is changed at once, with no slide.
    const bool animated = isVisible();
    if (m_card) {
        auto* leaving = static_cast<BottomSlideSlot*>(m_card->parentWidget());
        // Cleared before the slide-out, so miniTimerCard() already reports no card while the old
        // one leaves.
        m_card = nullptr;
        if (animated)
            leaving->slideOut(cardAnimationMs);
        else
            delete leaving;
    }
    // Nothing runs: the old card, if any, is gone and no new one is made.
    if (!running)
        return;
    m_card = new MiniTimerCard(running, m_timer);
    // The slot, not the card, is what slides and what is later removed; it keeps a margin of 10
    // around the card.
    auto* slot = new BottomSlideSlot(m_card, cardMargin);
    m_cardSlot->addWidget(slot);
    if (animated)
        slot->slideIn(cardAnimationMs);
}

void Sidebar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::sidebarFill().resolved());
}
