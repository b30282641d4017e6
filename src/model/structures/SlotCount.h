#pragma once

#include <optional>

/// How many bookable times a booking page offers in the counted range.
struct SlotCount {
    struct Lengths {
        int lo = 0; ///< shortest, whole minutes
        int hi = 0; ///< longest, whole minutes
    };
    int count = 0;
    std::optional<Lengths> lengths; ///< absent when `count` is 0
};
