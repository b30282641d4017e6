#pragma once

/// A request to scroll a range of minutes of the day into view. The model
/// gives a new request the count of its current one plus one (1 without
/// one), so asking twice for the same minutes makes two different requests.
struct GridReveal {
    double from = 0; ///< minutes since the start of the day
    double to = 0;
    int count = 0;

    friend bool operator==(const GridReveal&, const GridReveal&) = default;
};
