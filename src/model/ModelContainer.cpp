/*
 * Builds the container: a SQLiteStore at a path, or no store for memory only, with a main
 * ModelContext over it. makeModelContainer picks which one, and a StoreError while opening stops
 * the program.
 */
#include "model/ModelContainer.h"

#include "model/ModelSchema.h"
#include "model/SQLiteStore.h"
#include "platform/AppPaths.h"
#include "platform/FatalStop.h"

ModelContainer::ModelContainer(std::unique_ptr<SQLiteStore> store)
    : m_store(std::move(store)), m_context(std::make_unique<ModelContext>(m_store.get()))
{
}

ModelContainer::~ModelContainer()
{
    // The context holds a raw pointer to the store, so it goes first.
    m_context.reset();
}

std::unique_ptr<ModelContainer> ModelContainer::open(const QString& storePath)
{
    modelSchema();
    return std::unique_ptr<ModelContainer>(new ModelContainer(std::make_unique<SQLiteStore>(storePath)));
}

std::unique_ptr<ModelContainer> ModelContainer::inMemory()
{
    modelSchema();
    // With no store the context loads nothing, and isStoredInMemoryOnly is true.
    return std::unique_ptr<ModelContainer>(new ModelContainer(nullptr));
}

QString ModelContainer::defaultStorePath()
{
    return AppPaths::dataFolder() + QStringLiteral("/Pellwick.sqlite");
}

std::unique_ptr<ModelContainer> makeModelContainer(bool inMemory)
{
    // Opening a file can throw StoreError, for example while the context loads its records.
    try {
        return inMemory ? ModelContainer::inMemory() : ModelContainer::open(ModelContainer::defaultStorePath());
    } catch (const StoreError& error) {
        FatalStop::stop(QStringLiteral("Could not create ModelContainer: ") + error.message());
    }
}
