#pragma once

#include <QtGlobal>

/// A run of typed text in UTF-16 code units, as QString indexes it.
struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;

    qsizetype end() const { return location + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};
