#pragma once

#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "model/overlay/PeekPreview.h"
#include "records/AdminPage.h"
#include "records/Length.h"
#include "records/Span.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

/// The peeks over the calendar: the previewed page or poll, its pills, the
/// bookable slots read for page previews, the peeked length and the peeked
/// structure.
///
/// Which events and layers are drawn (`visibleEvents`, `calendarLayersShown`,
/// `shownLayers`) stays with the model: they are made from the loaded events
/// and layers, the peek, the workspaces' layers and the people overlay.
class PeeksSection final : private ModelSection {
public:
    explicit PeeksSection(CalendarModel& core, StructuresSection& structures);

    std::optional<PeekPreview> peekPreview() const { return m_peekPreview; }
    void setPeekPreview(const std::optional<PeekPreview>& preview);
    bool peekPillsHidden() const { return m_peekPillsHidden; }
    void setPeekPillsHidden(bool hidden);
    QHash<QString, QList<Span>>& peekSlots() { return m_peekSlots; }
    std::optional<Length> peekLength() const { return m_peekLength; }
    void setPeekLength(const std::optional<Length>& length) { m_peekLength = length; }
    std::optional<QString> peekStructure() const { return m_peekStructure; }
    void setPeekStructure(const std::optional<QString>& id);

    /// The key of a span: equal exactly when both instants are.
    static QString spanKey(const QDateTime& start, const QDateTime& end);

    // ---- Page previews (PeeksSection+PagePreviews.cpp) ----

    /// Shows the page's bookable slots over the laid-out days as the page
    /// preview; an answer kept for the same first day and length is shown at once.
    void previewPage(const AdminPage& page, const QString& structureId, const std::optional<Length>& length);
    /// The key of a page preview's kept answer.
    static QString previewKey(
        const QString& structureId, const QString& slug, const QString& from, const std::optional<Length>& length);
    /// Forgets the kept answers of page previews: after a refresh of the
    /// structures, a change of connection, and a live notice about bookings
    /// or structures. Answers asked before are not kept.
    void forgetPagePreviews();

private:
    std::optional<PeekPreview> m_peekPreview;
    bool m_peekPillsHidden = false;
    QHash<QString, QList<Span>> m_peekSlots;
    std::optional<Length> m_peekLength;
    std::optional<QString> m_peekStructure;

    // The sections below this one that it calls.
    StructuresSection& m_structures;
};
