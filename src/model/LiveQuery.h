#pragma once

#include "model/ChangeCursor.h"
#include "model/ModelContext.h"

#include <QObject>
#include <unordered_set>

// Signal half of a live query (templates cannot declare signals).
class LiveQueryBase : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    // The results were fetched again after records of the query's type changed.
    void resultsChanged();
};

// A fetch kept up to date: on the context's `changed` it runs again when its cursor lists a record
// of its type, so the predicate and the order must read only the record's own fields (and its
// to-many lists). A failed fetch gives no results.
template <class T>
class LiveQuery : public LiveQueryBase
{
public:
    LiveQuery(ModelContext& context, FetchDescriptor<T> descriptor, QObject* parent = nullptr)
        : LiveQueryBase(parent), m_context(context), m_cursor(context), m_descriptor(std::move(descriptor))
    {
        refetch();
        QObject::connect(&m_context, &ModelContext::changed, this, [this] {
            // A failed fetch is tried again on any change.
            if (!m_cursor.take().template touches<T>() && !m_failed)
                return;
            refetch();
            Q_EMIT resultsChanged();
        });
    }

    const std::vector<std::shared_ptr<T>>& results() const { return m_results; }

    void setDescriptor(FetchDescriptor<T> descriptor)
    {
        m_descriptor = std::move(descriptor);
        refetch();
        Q_EMIT resultsChanged();
    }

private:
    void refetch()
    {
        m_failed = false;
        try {
            if (!keepsItsOrder())
                m_results = m_context.fetch(m_descriptor);
        } catch (const StoreError&) {
            m_results.clear();
            m_failed = true;
        }
    }

    // Most changes leave a sorted result as it was (an entry starting on a project changes the
    // project): the same records, still in order, cost one comparison each instead of a sort.
    bool keepsItsOrder() const
    {
        if (!m_descriptor.sortBy || m_descriptor.fetchLimit || m_results.empty())
            return false;
        FetchDescriptor<T> unsorted;
        unsorted.predicate = m_descriptor.predicate;
        const std::vector<std::shared_ptr<T>> found = m_context.fetch(unsorted);
        if (found.size() != m_results.size())
            return false;
        std::unordered_set<const T*> kept;
        for (const auto& record : m_results)
            kept.insert(record.get());
        for (const auto& record : found) {
            if (!kept.contains(record.get()))
                return false;
        }
        // The fetch's order: by the sort, then by row.
        for (size_t i = 1; i < m_results.size(); ++i) {
            const T& a = *m_results[i - 1];
            const T& b = *m_results[i];
            const bool rowsInOrder = a.persistentModelID() < b.persistentModelID();
            if (rowsInOrder ? m_descriptor.sortBy(b, a) : !m_descriptor.sortBy(a, b))
                return false;
        }
        return true;
    }

    ModelContext& m_context;
    ChangeCursor m_cursor;
    FetchDescriptor<T> m_descriptor;
    std::vector<std::shared_ptr<T>> m_results;
    bool m_failed = false;
};
