#pragma once

#include "model/ModelContext.h"

#include <QObject>

// Signal half of a live query (templates cannot declare signals).
class LiveQueryBase : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    // The results were fetched again after the store changed.
    void resultsChanged();
};

// A fetch kept up to date: it runs again whenever the context reports a change. A failed fetch
// gives no results.
template <class T>
class LiveQuery : public LiveQueryBase
{
public:
    LiveQuery(ModelContext& context, FetchDescriptor<T> descriptor, QObject* parent = nullptr)
        : LiveQueryBase(parent), m_context(context), m_descriptor(std::move(descriptor))
    {
        refetch();
        QObject::connect(&m_context, &ModelContext::changed, this, [this] {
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
        try {
            m_results = m_context.fetch(m_descriptor);
        } catch (const StoreError&) {
            m_results.clear();
        }
    }

    ModelContext& m_context;
    FetchDescriptor<T> m_descriptor;
    std::vector<std::shared_ptr<T>> m_results;
};
