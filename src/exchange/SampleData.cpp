/*
 * Fills a model context with a fixed set of clients, projects and finished time entries placed
 * relative to `now` in the calendar's zone, adds one running entry, then builds two invoices and
 * stores a business profile in separate preferences. insertClient and insertProject each create
 * one record, set its fields and insert it. seedSampleData saves once after the entries and once
 * after the invoices, and swallows StoreError both times, so the data stays usable from memory. An
 * invoice build that throws BuildError or StoreError is skipped. sampleDefaults creates the
 * preferences it writes into lazily and clears them on first use in the process.
 */
#include "exchange/SampleData.h"

#include "exchange/ZoneOffsets.h"
#include "invoicing/InvoiceBuilder.h"
#include "model/BusinessProfile.h"
#include "model/ModelContext.h"
#include "platform/Preferences.h"

#include <array>

namespace {

const QString clientAddress = QStringLiteral("500 Market Street\nSpringfield, OR 97477");

// Rates are in cents, so 12000 is 120.00 per hour. Every sample client gets the same currency code
// and address.
ClientPtr insertClient(ModelContext& context, const QString& name, qint64 rateCents, const QString& email)
{
    ClientPtr client = Client::make(name);
    client->setHourlyRateCents(rateCents);
    client->setCurrencyCode(QStringLiteral("USD"));
    client->setEmail(email);
    client->setAddress(clientAddress);
    context.insert(client);
    return client;
}

// When no override is given, std::nullopt is still passed to setRateOverrideCents. Only the app
// project passes one, 17500 cents.
ProjectPtr insertProject(ModelContext& context, const QString& name, const ClientPtr& client, const QString& colorHex,
                         std::optional<qint64> rateOverrideCents = std::nullopt)
{
    ProjectPtr project = Project::make(name, client);
    project->setColorHex(colorHex);
    project->setRateOverrideCents(rateOverrideCents);
    context.insert(project);
    return project;
}

// Returned by value, so seedSampleData can hand the same profile to both invoice builds and then
// save it.
BusinessProfile sampleProfile()
{
    BusinessProfile profile;
    profile.name = QStringLiteral("Jordan Avery Design");
    profile.address = QStringLiteral("42 Elm Street\nPortland, OR 97205");
    profile.email = QStringLiteral("hello@jordanavery.example");
    profile.paymentInstructions = QStringLiteral("Bank transfer \u00B7 Account 0000 0000 0000");
    return profile;
}

} // namespace

void seedSampleData(ModelContext& context, Instant now, const Calendar& calendar)
{
    const ClientPtr acme =
        insertClient(context, QStringLiteral("Acme Co"), 12000, QStringLiteral("billing@acme.example"));
    const ClientPtr globex =
        insertClient(context, QStringLiteral("Globex"), 15000, QStringLiteral("accounts@globex.example"));
    const ClientPtr initech =
        insertClient(context, QStringLiteral("Initech"), 9500, QStringLiteral("payables@initech.example"));

    const ProjectPtr website =
        insertProject(context, QStringLiteral("Website Redesign"), acme, QStringLiteral("#7C6CFF"));
    const ProjectPtr brand =
        insertProject(context, QStringLiteral("Brand Guidelines"), acme, QStringLiteral("#FF6B8B"));
    const ProjectPtr app = insertProject(context, QStringLiteral("iOS App"), globex, QStringLiteral("#2EC4B6"), 17500);
    const ProjectPtr api = insertProject(context, QStringLiteral("API Integration"), globex, QStringLiteral("#4AA8FF"));
    const ProjectPtr reports =
        insertProject(context, QStringLiteral("TPS Reports"), initech, QStringLiteral("#FFB400"));
    website->setBudgetHours(40);
    brand->setBudgetHours(5);
    app->setBudgetHours(4);

    // `project` is a reference to the ProjectPtr locals above, which outlive every use of the
    // array below.
    struct PastEntry
    {
        const ProjectPtr& project;
        int daysBack;
        int hour;
        int minutes;
        const char* notes;
    };
    // Each row is days before today's date, local start hour on the hour, duration in minutes, and
    // notes. For example, {api, 1, 14, 75} starts yesterday at 14:00 and runs 4500 seconds.
    const std::array<PastEntry, 12> pastEntries{{
        {website, 0, 9, 95, "Homepage hero and navigation"},
        {app, 0, 13, 120, "Onboarding flow review"},
        {website, 1, 9, 180, "Pricing page layout"},
        {api, 1, 14, 75, "Webhook retries"},
        {brand, 2, 10, 110, "Color palette and type scale"},
        {reports, 2, 15, 45, "New cover sheets"},
        {app, 3, 9, 210, "Settings screen polish"},
        {website, 4, 11, 60, "Client feedback round"},
        {api, 6, 10, 150, "OAuth token refresh"},
        {brand, 8, 9, 130, "Logo lockups"},
        {app, 9, 13, 90, "TestFlight build notes"},
        {website, 10, 10, 160, "Blog templates"},
    }};
    const QDate today = calendar.date(now);
    ZoneOffsets zoneOffsets(calendar.timeZone);
    for (const PastEntry& past : pastEntries) {
        // ZoneOffsets turns the local date and hour into an instant, so rows stay on their clock
        // hour across a daylight-saving change.
        const Instant start = zoneOffsets.instant(today.addDays(-past.daysBack), QTime(past.hour, 0));
        // Each end is capped one minute before now. A row at 13:00 today that is read at 14:00
        // ends at 13:59 instead of 15:00.
        const Instant end = std::min(start + past.minutes * 60.0, now - 60.0);
        // Rows later today have not happened yet; one that began less than a minute ago would
        // end before it starts.
        if (!(end > start))
            continue;
        const TimeEntryPtr entry = TimeEntry::make(start, past.project);
        entry->setEnd(end);
        entry->setNotes(QString::fromLatin1(past.notes));
        context.insert(entry);
    }

    // Started 2832 seconds (47 min 12 s) before now, and no end is set, so this is the running
    // entry.
    const TimeEntryPtr running = TimeEntry::make(now - 2832.0, website);
    running->setNotes(QStringLiteral("Case study page"));
    context.insert(running);

    try {
        context.save();
    } catch (const StoreError&) {
        // Sample data works from memory as well.
    }

    // Two invoices: one sent, built as of twenty days back, and a draft. A build that finds no
    // billable time is simply left out.
    BusinessProfile profile = sampleProfile();
    // Twenty days are stepped back on the local date-time rather than as 20 * 86400 seconds, so
    // the clock time survives a zone change.
    const Instant twentyDaysBack = toInstant(calendar.dateTime(now).addDays(-20));
    try {
        // The builder's clock always returns the fixed instant, so anything it stamps from the
        // clock reads twenty days back.
        InvoiceBuilder builder(
            context, [twentyDaysBack] { return twentyDaysBack; }, calendar);
        // The invoice covers the sixty days up to now. It is marked sent at the same past instant
        // its builder used as "now".
        builder.buildInvoice(initech, now - 60 * 86400.0, now, 0, profile)
            ->setStatus(InvoiceStatus::sent, twentyDaysBack);
    } catch (const BuildError&) {
    } catch (const StoreError&) {
    }
    try {
        InvoiceBuilder builder(
            context, [now] { return now; }, calendar);
        // Covers the window from twelve days to seven days before now and stays a draft stamped at
        // now.
        builder.buildInvoice(acme, now - 12 * 86400.0, now - 7 * 86400.0, 825, profile)
            ->setStatus(InvoiceStatus::draft, now);
    } catch (const BuildError&) {
    } catch (const StoreError&) {
    }
    // The second save stores the invoices. A failure again leaves them in memory.
    try {
        context.save();
    } catch (const StoreError&) {
    }

    // The profile goes into the sample preferences, not the standard ones.
    saveBusinessProfile(profile, sampleDefaults());
}

Preferences& sampleDefaults()
{
    // Created once per process and never deleted. clear() empties whatever a previous run left in
    // that file before anything is written.
    static Preferences* sample = [] {
        auto* preferences = new Preferences(Preferences::namedFilePath(QStringLiteral("PellwickDemo")));
        preferences->clear();
        return preferences;
    }();
    return *sample;
}
