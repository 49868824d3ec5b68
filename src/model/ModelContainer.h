#pragma once

#include "model/ModelContext.h"

#include <QString>
#include <memory>

class SQLiteStore;

// The object-store container: the library (a file, or memory only) and its main context.
class ModelContainer
{
public:
    // Opens the library at `storePath`; throws StoreError when it cannot.
    static std::unique_ptr<ModelContainer> open(const QString& storePath);
    // An empty store that lives in memory only.
    static std::unique_ptr<ModelContainer> inMemory();
    // ~/.local/share/Pellwick/Pellwick.sqlite
    static QString defaultStorePath();

    ~ModelContainer();
    ModelContext& mainContext() { return *m_context; }
    bool isStoredInMemoryOnly() const { return !m_store; }

private:
    explicit ModelContainer(std::unique_ptr<SQLiteStore> store);

    std::unique_ptr<SQLiteStore> m_store;
    std::unique_ptr<ModelContext> m_context;
};

// Creates the container, in memory or at the default location. A library that cannot be
// opened stops the program (FatalStop) with "Could not create ModelContainer: " and the reason.
std::unique_ptr<ModelContainer> makeModelContainer(bool inMemory);
