#pragma once

#include "model/TimeEntry.h"
#include "ui/HoverCard.h"

#include <functional>

class IconBadge;
class KitText;

// Offers to start a new entry like the last stopped one: "Continue <project>", its notes (else
// its client) and the shortcut Ctrl+Shift+R.
class ContinueRow : public HoverCard
{
    Q_OBJECT

public:
    ContinueRow(const TimeEntryPtr& entry, std::function<void()> action, QWidget* parent = nullptr);

    TimeEntryPtr entry() const { return m_entry; }
    // Offers `entry` instead.
    void setEntry(const TimeEntryPtr& entry);
    QString title() const;
    QString detail() const;

private:
    TimeEntryPtr m_entry;
    IconBadge* m_badge;
    KitText* m_title;
    KitText* m_detail;
};
