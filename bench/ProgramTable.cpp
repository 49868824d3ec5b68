/*
 * Drives the program table from the parent side. For each size and repeat, tour fetches the cached
 * library of that shape, runs a ProgramTour child on it, then runs a restore child on the backup
 * the tour wrote. Every printed figure is filed in Samples by label and size. run then prints the
 * load averages around each tour, a table of per-step medians with four figures per size, and a
 * list of single-figure medians.
 */
#include "ProgramTable.h"

#include "LibraryGenerator.h"
#include "ProgramChild.h"
#include "ProgramTour.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// The figures of a "row" line: longest gap, its processor time, the first burst, everything.
constexpr int rowFigures = 4;

// Sorts a copy of the values. Returns -1 for no values, the middle value for an odd count, and the
// mean of the two middle values for an even count: {4, 1, 3, 2} gives 2.5.
double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    // The first three fields, the 1, 5 and 15 minute load averages; "?" when the file cannot be
    // read.
    return QString::fromLatin1(file.readAll().split(' ').mid(0, 3).join(' '));
}

QString sizeName(int entries)
{
    // Whole millions print as M and anything else as truncated thousands: 1,000,000 gives 1M,
    // 100,000 gives 100k and 2,500,000 gives 2500k.
    return entries % 1'000'000 == 0 ? QStringLiteral("%1M").arg(entries / 1'000'000)
                                    : QStringLiteral("%1k").arg(entries / 1000);
}

// Samples per label and size, labels in the order first seen.
class Samples
{
public:
    void add(const QString& label, int entries, const std::vector<double>& figures)
    {
        // The map sorts its labels, so m_order keeps them in first-seen order for printing.
        if (!m_samples.contains(label))
            m_order.append(label);
        // Figure i of every sample for this label and size lands in column i.
        auto& columns = m_samples[label][entries];
        columns.resize(figures.size());
        for (size_t i = 0; i < figures.size(); ++i)
            columns[i].push_back(figures[i]);
    }

    QStringList labels() const { return m_order; }
    // The median of one figure, -1 without samples.
    double median(const QString& label, int entries, size_t figure) const
    {
        const auto row = m_samples.find(label);
        if (row == m_samples.end())
            return -1;
        const auto size = row->second.find(entries);
        // Also -1 when the figure index is past the columns recorded.
        if (size == row->second.end() || figure >= size->second.size())
            return -1;
        return ::median(size->second[figure]);
    }

private:
    QStringList m_order;
    std::map<QString, std::map<int, std::vector<std::vector<double>>>> m_samples;
};

QString cell(double value)
{
    // Missing medians (-1) print as "-". Other values get two decimals under 10, one under 100 and
    // none above that: 3.456 gives 3.46, 45.67 gives 45.7 and 123.4 gives 123.
    return value < 0 ? QStringLiteral("-") : QString::number(value, 'f', value < 10 ? 2 : value < 100 ? 1 : 0);
}

void tour(int entries, Samples& rows, Samples& values)
{
    LibraryGenerator::Shape shape;
    shape.entries = entries;
    // For 100,000 entries, this gives a large invoice of 20,000 entries and a large project of
    // 5,000.
    shape.largeInvoiceEntries = entries / 5;
    shape.largeProjectEntries = entries / 20;
    const QString library = LibraryGenerator::cachedLibrary(shape);
    // The backup lives in a temporary folder that is removed when tour returns, after the restore
    // child has used it.
    QTemporaryDir scratch;
    const QString backup = scratch.filePath(QStringLiteral("backup.json"));

    // Row and value lines are split on tabs, because their labels contain spaces; any other line
    // is read as "name value".
    const auto read = [&](const QByteArray& line, double ms, double& quitAtMs, double& quitCpu) {
        const QList<QByteArray> tabs = line.split('\t');
        // A row line holds "row", the label and rowFigures numbers; a line of any other length is
        // not taken as a row.
        if (tabs[0] == "row" && tabs.size() == 2 + rowFigures) {
            std::vector<double> figures;
            for (int i = 0; i < rowFigures; ++i)
                figures.push_back(tabs[2 + i].toDouble());
            rows.add(QString::fromUtf8(tabs[1]), entries, figures);
            return;
        }
        if (tabs[0] == "value" && tabs.size() == 3) {
            values.add(QString::fromUtf8(tabs[1]), entries, {tabs[2].toDouble()});
            return;
        }
        const QList<QByteArray> words = line.split(' ');
        const double number = words.value(1).toDouble();
        if (words[0] == "mainWindow") {
            // mainWindow yields two values: the parent's arrival time as wall time, and the
            // printed processor time.
            values.add(QStringLiteral("start to the painted main window, ms"), entries, {ms});
            values.add(QStringLiteral("start: processor time, ms"), entries, {number});
        } else if (words[0] == "quitting") {
            quitAtMs = ms;
            quitCpu = number;
        } else if (words[0] == "exited") {
            values.add(QStringLiteral("quit: processor time, ms"), entries, {number - quitCpu});
        }
    };

    double quitAtMs = 0;
    double quitCpu = 0;
    ProgramChild program(library);
    program.run({QString::fromLatin1(ProgramTour::tourArgument), QString::number(entries), backup},
                [&](const QByteArray& line, double ms) { read(line, ms, quitAtMs, quitCpu); });
    // Only when a quitting line arrived; the wall time runs from that line's arrival to the
    // child's end.
    if (quitAtMs > 0)
        values.add(QStringLiteral("quit: from Quit to the process's end, ms"), entries, {program.endedMs() - quitAtMs});

    // The restore runs in a fresh home with no library, so the program restores into an empty one;
    // its figures go to the same Samples.
    if (QFile::exists(backup)) {
        ProgramChild restore;
        restore.run({QString::fromLatin1(ProgramTour::restoreArgument), backup},
                    [&](const QByteArray& line, double ms) { read(line, ms, quitAtMs, quitCpu); });
    }
}

} // namespace

int ProgramTable::run(const QStringList& arguments)
{
    std::vector<int> sizes{100'000, 1'000'000};
    int repeat = 1;
    // Arguments are read in pairs. Unknown flags are skipped along with their value, and a last
    // flag without a value is ignored.
    for (qsizetype i = 0; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString& size : arguments[i + 1].split(u','))
                sizes.push_back(size.toInt());
        } else if (arguments[i] == QLatin1String("--repeat")) {
            // Any repeat count below one becomes one.
            repeat = std::max(1, arguments[i + 1].toInt());
        }
    }

    Samples rows;
    Samples values;
    QStringList loads;
    for (int entries : sizes) {
        for (int run = 0; run < repeat; ++run) {
            // The load average before and after each tour shows how busy the machine was while it
            // ran.
            const QString before = loadAverage();
            tour(entries, rows, values);
            loads << QStringLiteral("%1 run %2: load %3 before, %4 after")
                         .arg(sizeName(entries))
                         .arg(run + 1)
                         .arg(before, loadAverage());
        }
    }

    std::printf(
        "\nThe program table: the program on libraries with a sent invoice of a fifth of the entries (shown in\n"
        "the Invoices section) and an unbilled project of a twentieth. Per size: stall = longest time the UI\n"
        "thread stayed from its events (wall ms); gap = its processor time; cpu = main-thread processor time\n"
        "until the thread first rested; all = also in the 0.4 s after (animations, the pulsing dot).\n"
        "Medians; clicks are %d samples per run (stop %d). Goals: 16 ms stall, 2 ms per click, 250 MB.\n",
        ProgramTour::clickRounds, 2 * ProgramTour::clickRounds);
    for (const QString& load : loads)
        std::printf("  %s\n", qPrintable(load));
    const int labelWidth = 62;
    // A negative field width pads on the right, so the label is left-aligned in 62 characters; the
    // positive widths below right-align the figures.
    QString header = QStringLiteral("%1").arg(QStringLiteral("step"), -labelWidth);
    for (int entries : sizes) {
        const QString name = sizeName(entries);
        header += QStringLiteral(" | %1 %2 %3 %4")
                      .arg(name + QStringLiteral(" stall"), 10)
                      .arg(QStringLiteral("gap"), 6)
                      .arg(QStringLiteral("cpu"), 6)
                      .arg(QStringLiteral("all"), 6);
    }
    std::printf("\n%s\n", qPrintable(header));
    for (const QString& label : rows.labels()) {
        QString line = QStringLiteral("%1").arg(label, -labelWidth);
        for (int entries : sizes) {
            // Columns 0 to 3 are the four figures of a row line, in the order stall, gap, cpu,
            // all.
            line += QStringLiteral(" | %1 %2 %3 %4")
                        .arg(cell(rows.median(label, entries, 0)), 10)
                        .arg(cell(rows.median(label, entries, 1)), 6)
                        .arg(cell(rows.median(label, entries, 2)), 6)
                        .arg(cell(rows.median(label, entries, 3)), 6);
        }
        std::printf("%s\n", qPrintable(line));
    }
    std::printf("\n");
    for (const QString& label : values.labels()) {
        QString line = QStringLiteral("%1").arg(label, -labelWidth);
        for (int entries : sizes)
            line +=
                QStringLiteral(" | %1 %2").arg(sizeName(entries), 10).arg(cell(values.median(label, entries, 0)), 8);
        std::printf("%s\n", qPrintable(line));
    }
    std::fflush(stdout);
    return 0;
}
