#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QWidget>

// Writes `widget` drawn at twice its size to PELLWICK_TEST_OUTPUT/<folder>/<name>.png, for review
// by eye; false when the file could not be written.
inline bool saveScreenshot(QWidget& widget, const QString& folder, const QString& name)
{
    const QString path = QStringLiteral(PELLWICK_TEST_OUTPUT "/") + folder;
    QDir().mkpath(path);
    QImage doubled(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
    doubled.setDevicePixelRatio(2);
    doubled.fill(Qt::transparent);
    widget.render(&doubled);
    return doubled.save(path + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// What `widget` shows once work queued for later (deferred layouts, rows made on a timer) has
// run: grabs until two grabs 50 ms apart agree, at most two seconds, so a loaded machine does
// not catch a half-updated picture.
inline QImage settledGrab(QWidget& widget)
{
    QImage last = widget.grab().toImage();
    const QDeadlineTimer deadline(2000);
    while (!deadline.hasExpired()) {
        QTest::qWait(50);
        QImage next = widget.grab().toImage();
        if (next == last)
            break;
        last = std::move(next);
    }
    return last;
}
