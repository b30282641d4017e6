// PeeksSection: the page previews over the calendar, with the answers kept
// for them.
#include "model/overlay/PeeksSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "model/structures/StructuresSection.h"

#include "model/core/ServerScope.h"

#include <QPointer>

using namespace Qt::StringLiterals;

QString PeeksSection::previewKey(
    const QString& structureId, const QString& slug, const QString& from, const std::optional<Length>& length)
{
    return structureId + u'|' + slug + u'|' + from + u'|' + (length ? length->label() : QString());
}

void PeeksSection::previewPage(const AdminPage& page, const QString& structureId, const std::optional<Length>& length)
{
    const std::optional<std::pair<QString, QString>> view = core().viewRange();
    if (!view)
        return;
    setPeekLength(length);
    const QString key = previewKey(structureId, page.slug, view->first, length);
    if (const auto kept = peekSlots().constFind(key); kept != peekSlots().cend()) {
        setPeekPreview(PeekPreview::page(structureId, page.slug, *kept));
        return;
    }
    setPeekPreview(PeekPreview::page(structureId, page.slug));
    if (!core().connection())
        return;
    [](QPointer<CalendarModel> model, ServerScope begun, int epoch, AdminPage page, QString structureId,
        std::optional<Length> length, std::pair<QString, QString> view, QString key) -> QCoro::Task<void> {
        const AdminAPI api = begun.api();
        QCoro::Task<QList<Span>> call = api.pageSlots(structureId, page.stableId(), view.first, view.second, length);
        QCoro::Task<Tried<QList<Span>>> attempt = tried(begun, std::move(call));
        const Tried<QList<Span>> answer = co_await std::move(attempt);
        // On failure the empty preview stays; nothing is kept.
        if (!answer)
            co_return;
        // An answer asked before the kept answers were forgotten may be stale.
        if (model->structures().previewEpoch() != epoch)
            co_return;
        const QList<Span>& slots = *answer;
        model->peeks().peekSlots().insert(key, slots);
        const std::optional<PeekPreview> shown = model->peeks().peekPreview();
        if (shown && shown->kind == PeekPreview::Kind::Page && shown->structureId == structureId
            && shown->slug == page.slug && model->peeks().peekLength() == length)
            model->peeks().setPeekPreview(PeekPreview::page(structureId, page.slug, slots));
    }(&core(), core().scope(), m_structures.previewEpoch(), page, structureId, length, *view, key);
}

void PeeksSection::forgetPagePreviews()
{
    peekSlots().clear();
    m_structures.forgetPreviews();
}
