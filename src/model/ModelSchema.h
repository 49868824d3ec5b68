#pragma once

#include <QString>
#include <QStringList>

// The store's schema: four record types in this order under one version, no migration.
struct ModelSchema
{
    QString version;
    QStringList entities;
};

// The shared schema, built on first use.
const ModelSchema& modelSchema();
