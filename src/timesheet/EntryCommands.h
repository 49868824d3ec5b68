#pragma once

#include "common/ScreenEnvironment.h"
#include "timesheet/TimesheetModel.h"

#include <QObject>
#include <QPointer>
#include <optional>

class AlertDialog;
class ConfirmationDialog;
class EntryEditor;
class QWidget;

// What the timesheet does with its entries at the user's word: the entry sheet (new, edit, new on
// a day), continue, duplicate, move, delete after asking, and export the filtered entries as CSV,
// with the notice that billed entries stay as they are. The sheets and dialogs open over `screen`;
// the screen wires its buttons, keys and day cards to these.
class EntryCommands : public QObject
{
    Q_OBJECT

public:
    EntryCommands(const ScreenEnvironment& environment, TimesheetModel& model, QWidget* screen);
    // The sheet goes first: it uses the model, which goes with the screen.
    ~EntryCommands() override;

    EntryEditor* editor() const;
    ConfirmationDialog* deleteConfirmation() const;
    AlertDialog* billedNotice() const;

    void newEntryAction();
    void editEntryAction(const TimeEntryPtr& entry);
    void addEntryOnDayAction(Instant day);
    void continueEntryAction(const TimeEntryPtr& entry);
    void duplicateEntryAction(const TimeEntryPtr& entry);
    void moveEntriesAction(const EntryIds& ids, const ProjectPtr& project);
    void deleteEntries(const EntryIds& ids);
    void exportCSV();
    // Asks to confirm deleting the selected entries that are shown.
    void deleteCommand();
    // Opens the one selected, shown entry; false when there is none (the key goes on).
    bool returnKeyAction();

private:
    void openEditor(const TimeEntryPtr& entry, std::optional<Instant> day);
    void showBilledNotice();

    ScreenEnvironment m_environment;
    TimesheetModel& m_model;
    QWidget* m_screen;
    QPointer<EntryEditor> m_editor;
    // While it is open, the deletion it asks about is pending.
    QPointer<ConfirmationDialog> m_confirmation;
    QPointer<AlertDialog> m_billedNotice;
};
