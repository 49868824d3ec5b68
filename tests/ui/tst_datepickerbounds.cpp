// The earliest and latest the date pickers let the user choose, in zones east and west of UTC,
// stored the way the sheets store them, go through the backup's export and restore (and the CSV
// export and import) unchanged: the second export is byte for byte the first.
#include "exchange/BackupExporter.h"
#include "exchange/CSVExport.h"
#include "exchange/CSVImporter.h"
#include "exchange/DecodingError.h"
#include "invoices/InvoiceDetail.h"
#include "invoices/NewInvoiceForm.h"
#include "model/DateBounds.h"
#include "model/ModelContainer.h"
#include "model/ProfileStore.h"
#include "model/Project.h"
#include "model/TimeEntry.h"
#include "platform/Preferences.h"
#include "ui/DatePicker.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What the user reaches by going to the end of the picker's range.
Instant picked(DatePicker& picker, bool latest)
{
    QSignalSpy edited(&picker, &DatePicker::valueEdited);
    picker.setDateTime(latest ? picker.maximumDateTime() : picker.minimumDateTime());
    return edited.isEmpty() ? picker.value() : edited.last().first().toDouble();
}

QByteArray exported(ModelContext& context, const BusinessProfile& profile)
{
    return BackupExporter::encodeBackup(BackupExporter::makeBackup(context, profile, 1741939200));
}

} // namespace

class DatePickerBoundsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void extremesSurviveExportAndRestore_data()
    {
        QTest::addColumn<QByteArray>("zone");
        for (const char* zone : {"Pacific/Kiritimati", "Asia/Tokyo", "Europe/Berlin", "UTC", "America/New_York",
                                 "Pacific/Pago_Pago", "Etc/GMT+12"})
            QTest::newRow(zone) << QByteArray(zone);
    }
    void extremesSurviveExportAndRestore()
    {
        QFETCH(QByteArray, zone);
        const Calendar calendar{QTimeZone(zone), Qt::Monday};
        QVERIFY(calendar.timeZone.isValid());
        DatePicker day(DatePicker::Components::date, calendar);
        DatePicker time(DatePicker::Components::dateAndTime, calendar);
        day.setValue(1741939200);
        time.setValue(1741939200);
        const Instant firstDay = picked(day, false);
        const Instant lastDay = picked(day, true);
        const Instant firstTime = picked(time, false);
        const Instant lastTime = picked(time, true);

        auto container = ModelContainer::inMemory();
        ModelContext& context = container->mainContext();
        QTemporaryDir folder;
        Preferences preferences(folder.filePath(QStringLiteral("Pellwick.conf")));
        ProfileStore profiles(preferences);
        auto client = Client::make(QStringLiteral("Acme"));
        context.insert(client);
        auto project = Project::make(QStringLiteral("Site"), client);
        context.insert(project);
        // The longest entry the editor allows, and the longest chip from the latest start.
        auto entry = TimeEntry::make(firstTime, project);
        entry->setEnd(lastTime);
        context.insert(entry);
        auto late = TimeEntry::make(lastTime, project);
        late->setEnd(lastTime + 240 * 60);
        context.insert(late);
        // The new-invoice sheet's custom period, from the first day through the last.
        NewInvoiceForm form(
            context, profiles, [] { return 1741939200.0; }, calendar);
        form.setPreset(DateRangePreset::custom);
        form.setCustomFrom(firstDay);
        form.setCustomTo(lastDay);
        const std::optional<DateInterval> period = form.selectedInvoiceRange();
        QVERIFY(period);
        auto invoice = Invoice::make(QStringLiteral("INV-1"), firstDay, firstDay, period->start, period->end);
        invoice->setClient(client);
        invoice->setPaidAt(lastTime);
        context.insert(invoice);
        // A due date 30 days after the issue date, then the issue date moved to the last day: the
        // due date moves as far, beyond the last day, and stops at the bound.
        InvoiceDetail::setInvoiceDate(*invoice, InvoiceDetail::DateField::due, firstDay + 30 * 86400.0, calendar,
                                      context);
        InvoiceDetail::setInvoiceDate(*invoice, InvoiceDetail::DateField::issue, lastDay, calendar, context);
        context.save();
        for (Instant instant : {entry->start(), *entry->end(), *late->end(), invoice->issueDate(), invoice->dueDate(),
                                invoice->periodStart(), invoice->periodEnd(), *invoice->paidAt()})
            QVERIFY2(DateBounds::contains(instant), qPrintable(QString::number(instant, 'f', 0)));

        const QByteArray first = exported(context, profiles.profile());
        auto restored = ModelContainer::inMemory();
        BackupExporter::restoreBackup(BackupExporter::decodeBackup(first), restored->mainContext());
        QCOMPARE(exported(restored->mainContext(), profiles.profile()), first);
        const auto invoices = restored->mainContext().fetch<Invoice>();
        QCOMPARE(invoices.size(), size_t(1));
        QCOMPARE(invoices.front()->periodEnd(), std::floor(period->end));

        // The CSV export in the same zone reads back to the same instants.
        const auto rows = CSVImporter::parseRows(makeCSV({entry, late}, calendar.timeZone), calendar.timeZone);
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0].start, std::floor(entry->start()));
        QCOMPARE(rows[0].end, std::floor(*entry->end()));
        QCOMPARE(rows[1].end, std::floor(*late->end()));
    }

    // What the library holds stays inside the bounds, whoever sets it. A backup holds what builds
    // before the bounds wrote: a date beyond them is read, for the restore to move it inside.
    void theModelAndTheReadersKeepToTheBounds()
    {
        auto invoice = Invoice::make(QStringLiteral("INV-1"), -1e15, 1e15, 0, 0);
        QCOMPARE(invoice->issueDate(), DateBounds::earliest);
        QCOMPARE(invoice->dueDate(), DateBounds::latest);
        invoice->setPeriodEnd(DateBounds::latest + 1);
        QCOMPARE(invoice->periodEnd(), DateBounds::latest);
        auto entry = TimeEntry::make(DateBounds::earliest - 1, nullptr);
        QCOMPARE(entry->start(), DateBounds::earliest);
        entry->setEnd(std::numeric_limits<double>::infinity());
        QCOMPARE(entry->end(), std::optional<Instant>(DateBounds::latest));

        const QByteArray inside =
            R"({"clients":[],"exportedAt":"0001-01-02T00:00:00Z","invoices":[],"profile":{},"version":1})";
        QCOMPARE(BackupExporter::decodeBackup(inside).exportedAt, DateBounds::earliest);
        QByteArray beyond = inside;
        beyond.replace("0001-01-02T00:00:00Z", "0001-01-01T23:59:59Z");
        QCOMPARE(BackupExporter::decodeBackup(beyond).exportedAt, DateBounds::earliest - 1);
        beyond.replace("0001-01-01T23:59:59Z", "0001-01-01T00:00:00+00:01");
        QVERIFY_THROWS_EXCEPTION(BackupExporter::DecodingError, BackupExporter::decodeBackup(beyond));
    }
};

QTEST_MAIN(DatePickerBoundsTest)
#include "tst_datepickerbounds.moc"
