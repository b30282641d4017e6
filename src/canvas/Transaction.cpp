/*
 * Keeps the open transactions on one static stack, which the static queries read from the
 * innermost outwards. Each transaction shares its group with whoever takes it through
 * currentGroup, and the group's destructor runs the completion. commit leaves the stack first,
 * then lets go of the group.
 */
#include "canvas/Transaction.h"

#include <algorithm>
#include <utility>
#include <vector>

struct Transaction::Group {
    // An inner group keeps the outer one alive, so an outer completion waits for inner animations.
    std::shared_ptr<Group> parent;
    std::function<void()> completion;

    ~Group()
    {
        // This body runs before parent is released, so an inner completion comes before the outer
        // one.
        if (completion) {
            const std::function<void()> done = std::move(completion);
            done();
        }
    }
};

namespace {

std::vector<Transaction*>& stack()
{
    static std::vector<Transaction*> open;
    return open;
}

} // namespace

Transaction::Transaction()
    : m_group(std::make_shared<Group>())
{
    // Looked up before the push below, or the group would become its own parent and never be
    // freed.
    if (!stack().empty())
        m_group->parent = stack().back()->m_group;
    stack().push_back(this);
}

Transaction::~Transaction()
{
    commit();
}

void Transaction::setCompletion(std::function<void()> completion)
{
    // After commit the group is gone, and a completion set then is dropped.
    if (m_group)
        m_group->completion = std::move(completion);
}

void Transaction::commit()
{
    if (!m_open)
        return;
    m_open = false;
    auto& open = stack();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    // Dropped last: the completion may open transactions of its own.
    std::shared_ptr<Group> group = std::move(m_group);
    group.reset();
}

bool Transaction::isOpen()
{
    return !stack().empty();
}

bool Transaction::actionsDisabled()
{
    const auto& open = stack();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if ((*it)->m_disableActions)
            return *(*it)->m_disableActions;
    }
    return false;
}

std::optional<Animation> Transaction::currentCurve()
{
    const auto& open = stack();
    if (open.empty())
        return std::nullopt;
    std::optional<double> duration;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        // A curve counts only if no transaction further in set a duration: an inner 0.1 under an
        // outer curve gives an ease in and out of 0.1 s.
        if ((*it)->m_curve && !duration)
            return (*it)->m_curve;
        if ((*it)->m_duration && !duration)
            duration = (*it)->m_duration;
    }
    return Animation::easeInOut(duration.value_or(defaultDuration));
}

std::shared_ptr<Transaction::Group> Transaction::currentGroup()
{
    const auto& open = stack();
    return open.empty() ? nullptr : open.back()->m_group;
}
