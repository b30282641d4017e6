#pragma once

// What every fuzz target shares: a quiet Qt (warnings about odd input are
// expected by the thousand) and a loud end when a rule breaks.

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

/// Drops Qt's debug output and warnings; a fatal message still aborts.
inline void quietQt()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
            std::abort();
        }
    });
}

/// Reports a broken rule and stops, so libFuzzer keeps the input.
[[noreturn]] inline void broken(const char* rule)
{
    std::fprintf(stderr, "fuzz rule broken: %s\n", rule);
    std::abort();
}

/// The input as text, read as UTF-8.
inline QString text(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace fuzz
