#pragma once

#include "records/Span.h"

#include <QList>
#include <QString>

/// The preview drawn over the calendar: a booking page's bookable slots, or a poll.
struct PeekPreview {
    enum class Kind { Page, Poll };
    Kind kind = Kind::Page;
    QString structureId; ///< a page preview's structure
    QString slug; ///< a page's slug, or the poll's id
    QList<Span> slots; ///< a page's bookable slots in the shown range

    static PeekPreview page(const QString& structureId, const QString& slug, const QList<Span>& slots = {})
    {
        return { Kind::Page, structureId, slug, slots };
    }
    static PeekPreview poll(const QString& id) { return { Kind::Poll, QString(), id, {} }; }

    /// "page:<structure>:<slug>" or "poll:<id>"; the slots are left out, so a
    /// page preview whose slots arrive later keeps its key.
    QString key() const
    {
        if (kind == Kind::Page)
            return QStringLiteral("page:") + structureId + u':' + slug;
        return QStringLiteral("poll:") + slug;
    }

    friend bool operator==(const PeekPreview&, const PeekPreview&) = default;
};
