#include "common/RunningNotesField.h"

#include "model/ModelContext.h"
#include "model/StoreError.h"

#include <limits>

RunningNotesField::RunningNotesField(const TimeEntryPtr& entry, QWidget* parent) : QLineEdit(parent), m_entry(entry)
{
    setPlaceholderText(QStringLiteral("What are you working on?"));
    // A line edit keeps 32,767 characters unless told otherwise; notes can be longer.
    setMaxLength(std::numeric_limits<int>::max());
    setText(entry->notes());
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (isInStore())
            m_entry->setNotes(text);
    });
    connect(this, &QLineEdit::returnPressed, this, &RunningNotesField::saveNotes);
}

void RunningNotesField::setEntry(const TimeEntryPtr& entry)
{
    m_entry = entry;
    setText(entry->notes());
}

bool RunningNotesField::isInStore() const
{
    return !m_entry->isDeleted() && m_entry->modelContext();
}

void RunningNotesField::refresh()
{
    if (isInStore() && !hasFocus() && text() != m_entry->notes())
        setText(m_entry->notes());
}

void RunningNotesField::saveNotes()
{
    ModelContext* context = m_entry->modelContext();
    if (!context)
        return;
    try {
        context->save();
    } catch (const StoreError&) {
        // The notes stay on the entry and go with the next save.
    }
}
