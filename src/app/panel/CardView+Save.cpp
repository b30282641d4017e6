// InspectorView: saving the card's detail edits as property patches, and
// turning a draft into an event.
#include "app/panel/CardView.h"

#include "base/Perf.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/undo/UndoSection.h"
#include "model/workspaces/WorkspacesSection.h"

#include <QJsonValue>
#include <QPointer>

using namespace Qt::StringLiterals;

InspectorView::ShownFields InspectorView::ShownFields::of(const EventDetail& detail)
{
    return { detail.free, detail.visibility, detail.colorId, detail.location, detail.description };
}

void InspectorView::ShownFields::write(EventDetail& detail, const QJsonObject& props)
{
    if (const QJsonValue free = props.value(u"free"_s); free.isBool())
        detail.free = free.toBool();
    if (const QJsonValue visibility = props.value(u"visibility"_s); visibility.isString())
        detail.visibility = visibility.toString();
    // A null colour is the calendar's colour: the event's own one goes.
    if (props.contains(u"colorId"_s)) {
        const QJsonValue colour = props.value(u"colorId"_s);
        detail.colorId = colour.isString() ? std::optional(colour.toString()) : std::nullopt;
    }
    if (const QJsonValue location = props.value(u"location"_s); location.isString())
        detail.location = location.toString();
    if (const QJsonValue description = props.value(u"description"_s); description.isString())
        detail.description = description.toString();
}

void InspectorView::ShownFields::putBack(
    EventDetail& detail, const QJsonObject& props, const ShownFields& written) const
{
    if (props.value(u"free"_s).isBool() && detail.free == written.free)
        detail.free = free;
    if (props.value(u"visibility"_s).isString() && detail.visibility == written.visibility)
        detail.visibility = visibility;
    if (props.contains(u"colorId"_s) && detail.colorId == written.colorId)
        detail.colorId = colorId;
    if (props.value(u"location"_s).isString() && detail.location == written.location)
        detail.location = location;
    if (props.value(u"description"_s).isString() && detail.description == written.description)
        detail.description = description;
}

namespace {

QString logText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isNull())
        return u"null"_s;
    return {};
}

} // namespace

void InspectorView::save(const QJsonObject& props, bool notify)
{
    const std::optional<EventRef> eventRef = ref();
    if (!eventRef || !m_model || m_scope.ended())
        return;
    // The place is the user's own: it goes to the timing log only at debug level.
    if (props.contains(u"location"_s)) {
        const QString resource = props.contains(u"resource"_s) ? logText(props.value(u"resource"_s)) : u"-"_s;
        qCDebug(lcPerf).noquote() << u"location save: %1 “%2” resource %3"_s.arg(
            eventRef->eventId.left(8), logText(props.value(u"location"_s)), resource);
    }
    const std::optional<QJsonObject> undo = undoFor(*m_model, props, notify, m_detail);
    std::optional<ShownFields> before;
    std::optional<ShownFields> written;
    if (m_detail) {
        before = ShownFields::of(*m_detail);
        ShownFields::write(*m_detail, props);
        written = ShownFields::of(*m_detail);
        // The fields now show what was saved; a later reading may replace it again.
        if (props.value(u"location"_s).isString() && m_location == m_detail->location)
            m_locationTaken = m_location;
        if (props.value(u"description"_s).isString() && m_notes == m_detail->description)
            m_notesTaken = m_notes;
        mark(DetailField);
    }
    sendSave(m_model, this, m_shownEvent, *eventRef, props, notify, undo, before, written);
}

std::optional<QJsonObject> InspectorView::undoFor(
    CalendarModel& model, const QJsonObject& props, bool notify, const std::optional<EventDetail>& detail)
{
    // A change that tells the guests cannot be taken back, so it records no undo.
    if (notify && props.contains(u"attendees"_s))
        return std::nullopt;
    std::optional<QJsonObject> undo = UndoSection::undoProps(props, detail);
    if (undo && props.contains(u"resource"_s)) {
        const std::optional<Resource> named
            = model.workspaces().resourceForLocation(detail ? detail->location : QString());
        undo->insert(u"resource"_s, named ? QJsonValue(named->id) : QJsonValue(QJsonValue::Null));
    }
    return undo;
}

QCoro::Task<void> InspectorView::sendSave(QPointer<CalendarModel> model, QPointer<InspectorView> card, quint64 shown,
    EventRef ref, QJsonObject props, bool notify, std::optional<QJsonObject> undo, std::optional<ShownFields> before,
    std::optional<ShownFields> written)
{
    if (!model)
        co_return;
    // Named, not built inside the await: the compiler would destroy such temporaries twice.
    const std::optional<QString> sameTitle;
    const std::optional<QDateTime> sameTime;
    QCoro::Task<bool> changing
        = model->gridEdits().changeEvent(ref, sameTitle, sameTime, sameTime, props, notify, undo);
    const bool accepted = co_await std::move(changing);
    // A card closed or moved on to another event meanwhile is left as it is.
    if (!card || card->m_shownEvent != shown)
        co_return;
    // A refused change must not stay on screen, even when the reading below fails.
    if (!accepted && before && written && card->m_detail && card->ref() == ref) {
        before->putBack(*card->m_detail, props, *written);
        if (props.value(u"location"_s).isString() && card->m_locationTaken == written->location)
            card->m_locationTaken = card->m_detail->location;
        if (props.value(u"description"_s).isString() && card->m_notesTaken == written->description)
            card->m_notesTaken = card->m_detail->description;
        card->mark(DetailField);
    }
    QCoro::Task<void> loading = card->loadDetail();
    co_await std::move(loading);
}

void InspectorView::create()
{
    if (m_reading.title(m_title).trimmed().isEmpty())
        return;
    m_model->gridDrafts().setDraftPreview(draftNow());
    m_model->editState().setSelection(std::nullopt);
}
