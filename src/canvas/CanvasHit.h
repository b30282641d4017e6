#pragma once

#include "grid/GridSnapshot.h"

#include <optional>
#include <variant>

/// What lies under one point of the canvas.
struct CanvasHit {
    enum class Edge { Top, Bottom };

    /// A timed item; `edge` is set on its top or bottom resize edge.
    struct Item {
        GridItem item;
        std::optional<Edge> edge;
    };
    struct AllDay {
        AllDayItem item;
    };
    /// An empty place of the body.
    struct Empty {
        int day = 0;
        double minute = 0;
        friend bool operator==(const Empty&, const Empty&) = default;
    };
    /// The date row over a day.
    struct Header {
        int day = 0;
        friend bool operator==(const Header&, const Header&) = default;
    };
    struct None {
        friend bool operator==(const None&, const None&) = default;
    };

    std::variant<None, Item, AllDay, Empty, Header> value;

    bool isNone() const { return std::holds_alternative<None>(value); }
    const Item* item() const { return std::get_if<Item>(&value); }
    const AllDay* allDay() const { return std::get_if<AllDay>(&value); }
    const Empty* empty() const { return std::get_if<Empty>(&value); }
    const Header* header() const { return std::get_if<Header>(&value); }

    static CanvasHit none() { return {}; }
    static CanvasHit emptyAt(int day, double minute) { return { Empty { day, minute } }; }
};
