#pragma once

#include "timesheet/EntryDraft.h"
#include "ui/PickerRow.h"
#include "ui/SheetDialog.h"

#include <array>

class CapsuleToggle;
class ChoicePicker;
class DatePicker;
class FormSection;
class GrowingTextEdit;
class KitText;
class TimesheetModel;

// The sheet in which one entry is made by hand or changed: project, start, end, notes and
// one-click durations. An entry on an invoice opens read-only; a running entry is edited while
// it goes on running. Nothing reaches the store before Save; Cancel, Close and Escape leave it as
// it was.
class EntryEditor : public SheetDialog
{
    Q_OBJECT

public:
    // `entry` to edit, or none for a new entry on `day` (today without one).
    EntryEditor(TimesheetModel& model, const TimeEntryPtr& entry, std::optional<Instant> day,
                QWidget* parent = nullptr);

    TimeEntryPtr entry() const { return m_entry; }
    // Its notes are the loaded ones until Save takes the field's.
    const EntryDraft& draft() const { return m_draft; }
    bool isBilled() const { return m_billed; }

    ChoicePicker* projectPicker() const { return m_project; }
    DatePicker* startPicker() const { return m_start; }
    // None while the edited entry runs.
    DatePicker* endPicker() const { return m_end; }
    CapsuleToggle* durationChip(int minutes) const;
    GrowingTextEdit* notesField() const { return m_notes; }
    // "End must be after start." while it applies, else empty.
    QString captionText() const;
    QString subtitleText() const;
    QWidget* form() const { return m_form; }

    // Writes the draft and closes; nothing when saving is not allowed.
    void saveEntry();

private:
    QWidget* buildForm();
    QList<PickerRow> projectRows() const;
    ProjectPtr projectWithTag(const QVariant& tag) const;
    // Header, chips, caption and Save after any change of the draft or the store.
    void refresh();

    TimesheetModel& m_model;
    TimeEntryPtr m_entry;
    bool m_billed;
    EntryDraft m_draft;
    QWidget* m_form = nullptr;
    ChoicePicker* m_project = nullptr;
    DatePicker* m_start = nullptr;
    DatePicker* m_end = nullptr;
    std::array<CapsuleToggle*, EntryDraft::durationChips.size()> m_chips{};
    GrowingTextEdit* m_notes = nullptr;
    FormSection* m_section = nullptr;
    KitText* m_caption = nullptr;
    QPushButton* m_save = nullptr;
};
