/*
 * Returns one schema built on first call: version 1.0.0 and the four entity names in order.
 */
#include "model/ModelSchema.h"

const ModelSchema& modelSchema()
{
    static const ModelSchema schema{QStringLiteral("1.0.0"),
                                    {QStringLiteral("Client"), QStringLiteral("Project"), QStringLiteral("TimeEntry"),
                                     QStringLiteral("Invoice")}};
    return schema;
}
