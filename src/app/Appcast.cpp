/*
 * Parses an RSS update feed into release items and picks the newest one above the running version.
 * parse walks the document with a stream reader, hands each un-namespaced item element to
 * readItem, keeps only the items isUsable accepts, and stops at the first XML fault or after 1000
 * kept items. newestUpdate then orders versions with compareVersions, which reads them as dotted
 * numbers.
 */
#include "app/Appcast.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>

namespace {

const QString sparkleNamespace = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");
// Caps on the items kept and on the version parts compared, so a feed of any shape costs bounded
// work.
constexpr int maximumItems = 1000;
constexpr qsizetype maximumVersionParts = 16;

bool isSparkle(const QXmlStreamReader& xml, QStringView name)
{
    return xml.namespaceUri() == sparkleNamespace && xml.name() == name;
}

// Reads one <item>; the reader stands on its start element.
Appcast::Item readItem(QXmlStreamReader& xml)
{
    Appcast::Item item;
    QUrl link;
    while (xml.readNextStartElement()) {
        // Title and link count only without a namespace, so elements of the same name from other
        // namespaces are skipped.
        if (xml.name() == QLatin1String("title") && xml.namespaceUri().isEmpty()) {
            item.title = xml.readElementText().trimmed();
        } else if (isSparkle(xml, u"version")) {
            item.version = xml.readElementText().trimmed();
        } else if (isSparkle(xml, u"shortVersionString")) {
            item.shortVersion = xml.readElementText().trimmed();
        } else if (xml.name() == QLatin1String("link") && xml.namespaceUri().isEmpty()) {
            link = QUrl(xml.readElementText().trimmed(), QUrl::StrictMode);
        } else if (xml.name() == QLatin1String("enclosure")) {
            // The enclosure's url replaces any link as the download; its version attributes fill
            // in only what no version element before it gave.
            const QXmlStreamAttributes attributes = xml.attributes();
            item.downloadURL = QUrl(attributes.value(QLatin1String("url")).toString().trimmed(), QUrl::StrictMode);
            if (item.version.isEmpty())
                item.version = attributes.value(sparkleNamespace, QLatin1String("version")).toString().trimmed();
            if (item.shortVersion.isEmpty())
                item.shortVersion =
                    attributes.value(sparkleNamespace, QLatin1String("shortVersionString")).toString().trimmed();
            // The attributes are read without reading the element's content, so the reader must be
            // moved past its end here.
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
    // Without an enclosure URL the item's link becomes the download URL.
    if (item.downloadURL.isEmpty())
        item.downloadURL = link;
    return item;
}

bool isUsable(const Appcast::Item& item)
{
    const QString scheme = item.downloadURL.scheme();
    return !item.version.isEmpty() && item.downloadURL.isValid() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

} // namespace

QList<Appcast::Item> Appcast::parse(const QByteArray& data, QString* error)
{
    QList<Item> items;
    if (data.size() > maximumFeedBytes) {
        if (error)
            *error = QStringLiteral("the feed is too large.");
        return items;
    }
    QXmlStreamReader xml(data);
    while (!xml.atEnd() && items.size() < maximumItems) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("item") && xml.namespaceUri().isEmpty()) {
            const Item item = readItem(xml);
            // A fault inside an item drops that item; the items kept before it are returned and
            // parse reports the fault.
            if (xml.hasError())
                break;
            if (isUsable(item))
                items.append(item);
        }
    }
    if (xml.hasError() && error)
        *error = QStringLiteral("the feed is not valid (%1).").arg(xml.errorString());
    return items;
}

std::optional<Appcast::Item> Appcast::newestUpdate(const QList<Item>& items, const QString& currentVersion)
{
    // Only versions above currentVersion qualify; among them the highest wins, and an equal later
    // one does not replace an earlier one.
    std::optional<Item> newest;
    for (const Item& item : items) {
        if (compareVersions(item.version, currentVersion) > 0 &&
            (!newest || compareVersions(item.version, newest->version) > 0))
            newest = item;
    }
    return newest;
}

int Appcast::compareVersions(const QString& a, const QString& b)
{
    // Each side is cut to 16 parts and missing parts count 0: "1.10" against "1.9" gives 1 since
    // 10 is above 9, "2" against "2.0" gives 0, and "1.x" reads as "1.0".
    const QStringList left = a.split(QLatin1Char('.')).mid(0, maximumVersionParts);
    const QStringList right = b.split(QLatin1Char('.')).mid(0, maximumVersionParts);
    const auto part = [](const QStringList& list, qsizetype index) -> qulonglong {
        if (index >= list.size())
            return 0;
        bool ok = false;
        const qulonglong value = list.at(index).toULongLong(&ok);
        return ok ? value : 0;
    };
    const qsizetype parts = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < parts; ++i) {
        const qulonglong x = part(left, i);
        const qulonglong y = part(right, i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}
