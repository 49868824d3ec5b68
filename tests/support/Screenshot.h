#pragma once

#include "QueuedWork.h"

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

// What `widget` shows once it has come to rest: its animations ended and the work queued for
// later (deferred layouts, rows made on a zero timer) run.
inline QImage settledGrab(QWidget& widget)
{
    [&] { QVERIFY(settle(widget)); }();
    return widget.grab().toImage();
}
