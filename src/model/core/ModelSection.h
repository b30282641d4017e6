#pragma once

#include "model/core/ModelChanges.h"

#include <QString>

#include <QCoroTask>

#include <chrono>
#include <concepts>
#include <functional>
#include <optional>
#include <utility>

class AdminAPI;
class CalendarModel;
class ServerScope;

/// The base of a model section: one feature's state and commands in a class
/// of their own that the model owns and hands out through one accessor
/// (`model.people()`). A section reaches the core only through this base: the
/// model's public members and the marking of the tracked fields its state
/// feeds. The sections it calls, all on floors below its own, it is handed as
/// it is made (its constructor takes them after the core) and keeps in
/// reference members (`m_calendars`); it calls their public members there,
/// not through `core()`. The core builds each section after the sections it
/// holds, so those are made before it and go after it.
class ModelSection {
public:
    ModelSection(const ModelSection&) = delete;
    ModelSection& operator=(const ModelSection&) = delete;

protected:
    explicit ModelSection(CalendarModel& core)
        : m_core(core)
    {
    }
    ~ModelSection() = default;

    CalendarModel& core() const { return m_core; }
    /// Marks tracked fields as changed, as the model's own setters do; views
    /// hear of them at the end of the event-loop turn.
    void mark(ModelChanges changes) const;
    /// Stores `value` in a tracked member and marks `field` when the value
    /// really changed, as the model's own setters do; answers the old value.
    template <typename T> T store(T& member, const T& value, ModelField field) const
    {
        T old = std::exchange(member, value);
        if constexpr (std::equality_comparable<T>) {
            if (old == member)
                return old;
        }
        mark(field);
        return old;
    }
    /// Stores as `store` does; when the value is equal, the followers of
    /// `field` run all the same (no view hears of it): for a setter whose
    /// effects in the sections above it run on every assignment.
    template <typename T> T assign(T& member, const T& value, ModelField field) const
    {
        T old = std::exchange(member, value);
        if (old == member)
            tellFollowers(field);
        else
            mark(field);
        return old;
    }
    /// Runs the followers of `fields` as a mark does, and tells no view:
    /// nothing changed, but the sections above follow every assignment.
    void tellFollowers(ModelChanges fields) const;
    /// Runs `action` at once, before views hear of it, each time one of
    /// `fields` is marked: how a section follows state that a section below it
    /// keeps, so the one below never calls up. Followers run in the order they
    /// were made in (the sections' construction order); a section sets them up
    /// in its constructor.
    void followMarks(ModelChanges fields, std::function<void(ModelChanges)> action) const;
    /// Takes part in each refresh of the structures
    /// (`CalendarModel::refreshStructures`): `forget` runs as it begins, `read`
    /// once the overview is read again, under the refresh's scope, after the
    /// reads of the sections made before this one. Either may be empty; set up
    /// in the constructor.
    void followRefresh(
        std::function<void()> forget, std::function<QCoro::Task<void>(ServerScope, AdminAPI)> read) const;
    /// Calls `action` after `delay`, unless the model is gone by then.
    void after(std::chrono::milliseconds delay, std::function<void()> action) const;

private:
    CalendarModel& m_core;
};
