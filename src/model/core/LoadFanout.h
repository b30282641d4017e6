#pragma once

// The requests of one load run, started together and stopped together: the
// first failure aborts the others, and is the one the run reports (not the
// cancellations it caused).

#include "model/core/Tried.h"
#include "net/AdminAPI.h"

#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>

class LoadFanout {
public:
    LoadFanout()
        : m_cancel(AdminAPI::Cancel::make())
    {
    }

    /// A copy of `api` whose requests this run stops.
    AdminAPI client(const AdminAPI& api) const { return api.cancelledBy(m_cancel); }
    const std::shared_ptr<AdminAPI::Cancel>& cancel() const { return m_cancel; }

    /// Aborts what is still running.
    void abort() { m_cancel->cancel(); }

    /// Awaits a request of the run; its failure is noted (the first one
    /// counts) and aborts the rest.
    template <typename T> static QCoro::Task<T> guarded(QCoro::Task<T> request, std::shared_ptr<LoadFanout> run)
    {
        QCoro::Task<Tried<T>> attempt = tried(std::move(request));
        Tried<T> outcome = co_await std::move(attempt);
        if (!outcome) {
            run->fail(outcome.cause());
            std::rethrow_exception(outcome.cause());
        }
        co_return std::move(*outcome);
    }

    /// Records a failure of the run and aborts the rest.
    void fail(std::exception_ptr failure)
    {
        if (!m_first)
            m_first = failure;
        abort();
    }

    /// The failure the run reports: the first one, else `caught`.
    std::exception_ptr failure(std::exception_ptr caught) const { return m_first ? m_first : caught; }

private:
    std::shared_ptr<AdminAPI::Cancel> m_cancel;
    std::exception_ptr m_first;
};
