#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

// The update feed: an RSS document whose items each offer one release with a version and a
// download link. The feed comes from the network, so reading it never trusts its content.
class Appcast
{
public:
    struct Item
    {
        QString title;
        // The build number the release carries, compared with the program's own.
        QString version;
        // The version shown to people ("1.2").
        QString shortVersion;
        QUrl downloadURL;
    };

    // Larger feeds are refused unread.
    static constexpr qint64 maximumFeedBytes = 1024 * 1024;

    // The items with a version and an http or https download link; malformed input gives the
    // items read before the fault and, in `error`, what is wrong with it.
    static QList<Item> parse(const QByteArray& xml, QString* error = nullptr);
    // The item with the highest version above `currentVersion`, if any.
    static std::optional<Item> newestUpdate(const QList<Item>& items, const QString& currentVersion);
    // Dotted versions compared part by part as numbers ("1.10" after "1.9"); a part that is not
    // a number counts 0. Negative, zero or positive like a three-way comparison.
    static int compareVersions(const QString& a, const QString& b);
};
