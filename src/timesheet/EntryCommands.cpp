/*
 * Turns the user's entry commands into model calls and dialogs. Editing goes through a single
 * EntryEditor held in a QPointer, so a new request first rejects the sheet that is open. Deletion
 * goes through a ConfirmationDialog whose confirmed signal runs deleteEntries with the ids
 * captured when it asked. Moves and deletes report back a flag that opens at most one billed
 * notice at a time. Export copies the filtered entries in timed pieces under a progress dialog,
 * asks for a path, then writes under a second progress dialog and shows an alert if writing fails.
 */
#include "timesheet/EntryCommands.h"

#include "exchange/CSVExport.h"
#include "model/StoreError.h"
#include "model/TimerService.h"
#include "model/UserError.h"
#include "platform/gui/DesktopServices.h"
#include "timesheet/EntryActions.h"
#include "timesheet/EntryEditor.h"
#include "ui/AlertDialog.h"
#include "ui/ConfirmationDialog.h"
#include "ui/ProgressDialog.h"

EntryCommands::EntryCommands(const ScreenEnvironment& environment, TimesheetModel& model, QWidget* screen)
    : m_environment(environment), m_model(model), m_screen(screen)
{
}

EntryCommands::~EntryCommands()
{
    // m_editor is a QPointer, so if the sheet was already destroyed it is null and nothing is
    // deleted.
    delete m_editor;
}

EntryEditor* EntryCommands::editor() const
{
    return m_editor;
}

ConfirmationDialog* EntryCommands::deleteConfirmation() const
{
    return m_confirmation;
}

AlertDialog* EntryCommands::billedNotice() const
{
    return m_billedNotice;
}

void EntryCommands::newEntryAction()
{
    openEditor(nullptr, std::nullopt);
}

void EntryCommands::editEntryAction(const TimeEntryPtr& entry)
{
    openEditor(entry, std::nullopt);
}

void EntryCommands::addEntryOnDayAction(Instant day)
{
    openEditor(nullptr, day);
}

void EntryCommands::openEditor(const TimeEntryPtr& entry, std::optional<Instant> day)
{
    // A new target replaces the sheet shown.
    if (m_editor)
        m_editor->reject();
    // The screen is the sheet's Qt parent. The QPointer becomes null when the sheet is destroyed.
    m_editor = new EntryEditor(m_model, entry, day, m_screen);
    m_editor->open();
}

void EntryCommands::continueEntryAction(const TimeEntryPtr& entry)
{
    m_environment.timer.continueTracking(entry);
}

void EntryCommands::duplicateEntryAction(const TimeEntryPtr& entry)
{
    // The returned copy is ignored. For a running or sub-second entry, nothing is made.
    duplicateEntryToToday(*entry, m_environment.context, m_model.now(), m_model.calendar());
}

void EntryCommands::moveEntriesAction(const EntryIds& ids, const ProjectPtr& project)
{
    if (m_model.moveEntriesAction(ids, project))
        showBilledNotice();
}

void EntryCommands::deleteEntries(const EntryIds& ids)
{
    // The library is written on a worker; the window owns the busy dialog, as the screen may
    // be left (and go) meanwhile.
    const QPointer<EntryCommands> alive(this);
    ProgressDialog progress(QStringLiteral("Deleting\u2026"), m_screen->window());
    if (m_model.deleteEntries(ids, progress.writeRunner()) && alive)
        showBilledNotice();
}

void EntryCommands::showBilledNotice()
{
    // Only one notice at a time: while one is open, further billed results add nothing.
    if (m_billedNotice)
        return;
    m_billedNotice = new AlertDialog(QStringLiteral("Billed entries are read-only"),
                                     QStringLiteral("This time is on an invoice. Delete the invoice to release its "
                                                    "entries before editing or deleting them."),
                                     m_screen);
    m_billedNotice->open();
}

void EntryCommands::exportCSV()
{
    // The entries of the moment of the click. A million take a while to copy: a piece at a time,
    // the windows drawing in between and holding their input back until the copy is done.
    const DateInterval range = m_model.dateRange();
    const Instant now = m_model.now();
    // before is the cursor for the pieces. It starts at the range end, and each piece continues
    // where the last one stopped. forEachFiltered returns none once every entry is copied, which
    // makes copyPiece report that it is done.
    std::optional<Instant> before = range.end;
    bool any = false;
    CSVExportRows rows;
    const auto copyPiece = [&](const QDeadlineTimer& deadline) {
        before = m_model.forEachFiltered(range, now, *before, deadline, [&](const TimeEntryPtr& entry) {
            any = true;
            rows.append(*entry);
        });
        return !before;
    };
    try {
        // Nothing is exported when the copy was cancelled or no entry matched. A store failure
        // while reading also ends the export without a message.
        if (!ProgressDialog(QStringLiteral("Exporting\u2026"), m_screen).runInPieces(copyPiece) || !any)
            return;
    } catch (const StoreError&) {
        return;
    }
    const QTimeZone timeZone = m_model.calendar().timeZone;
    const QString path = m_environment.desktop.askSavePath(m_screen, DesktopServices::FileKind::csv,
                                                           QStringLiteral("Pellwick Timesheet.csv"),
                                                           {QStringLiteral("CSV files (*.csv)")});
    if (path.isEmpty())
        return;
    try {
        // Only a UserError from the write is caught here.
        ProgressDialog(QStringLiteral("Exporting\u2026"), m_screen).run([&] {
            writeCSV(std::move(rows), timeZone, path);
        });
    } catch (const UserError& error) {
        // A file that was not written must not pass for an export.
        (new AlertDialog(QStringLiteral("The CSV file couldn't be saved."), error.message(), m_screen))->open();
    }
}

void EntryCommands::deleteCommand()
{
    const EntryIds targets = m_model.shownSelection();
    if (targets.empty())
        return;
    // Example: three selected entries give "Delete 3 entries?".
    const QString title = targets.size() == 1
                              ? QStringLiteral("Delete this entry?")
                              : QStringLiteral("Delete %1 entries?").arg(static_cast<qulonglong>(targets.size()));
    // Deleting the previous dialog also drops its connection, so an older confirmation left
    // unanswered cannot delete its targets later.
    delete m_confirmation;
    m_confirmation = new ConfirmationDialog(title, QString(), QStringLiteral("Delete"), m_screen);
    // targets is captured by value, so the ids deleted are the ones asked about, whatever the
    // selection becomes meanwhile.
    connect(m_confirmation, &ConfirmationDialog::confirmed, this, [this, targets] { deleteEntries(targets); });
    m_confirmation->open();
}

bool EntryCommands::returnKeyAction()
{
    const TimeEntryPtr entry = m_model.returnKeyTarget();
    if (!entry)
        return false;
    editEntryAction(entry);
    return true;
}
