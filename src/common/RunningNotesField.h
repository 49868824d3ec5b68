#pragma once

#include "model/TimeEntry.h"

#include <QLineEdit>

// The running entry's notes, typed straight into the record: each keystroke changes it in memory
// and Return saves the store. A refresh never overwrites what is being typed.
class RunningNotesField : public QLineEdit
{
    Q_OBJECT

public:
    explicit RunningNotesField(const TimeEntryPtr& entry, QWidget* parent = nullptr);

    // Edits `entry` instead, showing its notes.
    void setEntry(const TimeEntryPtr& entry);
    // Shows the record's notes, unless the field is being typed in.
    void refresh();
    // Stores the notes typed so far; nothing once the entry has left the store.
    void saveNotes();

private:
    bool isInStore() const;

    TimeEntryPtr m_entry;
};
