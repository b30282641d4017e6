/*
 * Passes copied text to one process-wide writer, which starts empty and is replaced by each
 * install.
 */
#include "model/ModelHosts.h"

namespace {
Pasteboard::Writer& installedWriter()
{
    static Pasteboard::Writer writer;
    return writer;
}
} // namespace

void Pasteboard::copy(const QString& text)
{
    if (installedWriter())
        installedWriter()(text);
}

void Pasteboard::install(Writer writer)
{
    installedWriter() = std::move(writer);
}
