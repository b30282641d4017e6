#pragma once

#include "records/BookingState.h"

#include <QString>

#include <optional>

/// The booking of a workspace resource that a listed calendar event stands for.
struct ResourceBookingRef {
    QString resourceId;
    std::optional<QString> workspaceId;
    BookingState state = BookingState::Pencilled;
    std::optional<QString> who;
    std::optional<bool> held; ///< absent counts as false
    std::optional<QString> memberId;

    static ResourceBookingRef decode(const json::Value& value);

    friend bool operator==(const ResourceBookingRef&, const ResourceBookingRef&) = default;
};

size_t qHash(const ResourceBookingRef& ref, size_t seed = 0) noexcept;
