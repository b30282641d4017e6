#pragma once

#include "model/ViewOptions.h"

#include <QString>

#include <optional>

/// Which structure, and which part of it, the edit column edits.
struct EditState {
    QString structureId;
    EditView view = EditView::Structure;
    /// With `Page`, the page edited; with `Poll`, the page the poll belongs to when known.
    std::optional<QString> pageId;
    std::optional<QString> pollId;

    /// The id the poll draft goes by, as an edit's `pollId` and as its `Poll::id`.
    static QString draftPoll() { return QStringLiteral("draft"); }

    friend bool operator==(const EditState&, const EditState&) = default;
};

/// The key the edit column has for `edit`: "structure:<id>",
/// "page:<structure>:<page>" or "poll:<id>"; none without an edit.
inline std::optional<QString> editorKey(const std::optional<EditState>& edit)
{
    if (!edit)
        return std::nullopt;
    switch (edit->view) {
    case EditView::Structure:
        return QStringLiteral("structure:") + edit->structureId;
    case EditView::Page:
        return QStringLiteral("page:") + edit->structureId + u':' + edit->pageId.value_or(QString());
    case EditView::Poll:
        return QStringLiteral("poll:") + edit->pollId.value_or(QString());
    }
    return std::nullopt;
}
