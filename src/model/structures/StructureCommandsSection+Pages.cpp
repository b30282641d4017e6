// StructureCommandsSection: the commands on single booking pages.
#include "model/structures/StructureCommandsSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/ServerSteps.h"
#include "model/reach/ReachSection.h"
#include "model/structures/StructuresSection.h"
#include "model/undo/UndoSection.h"

#include <QJsonArray>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

using ServerCall = serverSteps::ServerCall;

/// A page entry's id in its structure's record: its "id", else its "slug".
QString entryId(const QJsonObject& entry)
{
    const QJsonValue id = entry.value(u"id"_s);
    if (id.isString())
        return id.toString();
    // Pages added here carry no "id" in the record they are saved from, so they are found by their
    // slug.
    return entry.value(u"slug"_s).toString();
}

/// Copies the page `pageId` of the record right after it; false when the
/// record has no pages or no such page.
bool copyPage(QJsonObject& raw, const QString& pageId)
{
    const QJsonValue pagesValue = raw.value(u"pages"_s);
    if (!pagesValue.isArray())
        return false;
    QJsonArray pages = pagesValue.toArray();
    qsizetype at = -1;
    for (qsizetype i = 0; i < pages.size(); ++i)
        if (pages.at(i).isObject() && entryId(pages.at(i).toObject()) == pageId) {
            at = i;
            break;
        }
    if (at < 0)
        return false;
    const QJsonObject original = pages.at(at).toObject();
    QJsonObject copy = original;
    // With the id kept, two entries would answer to the same page id, and the search above would
    // stop at the first.
    copy.remove(u"id"_s);

    QSet<QString> taken;
    for (const QJsonValue& page : std::as_const(pages))
        if (page.isObject() && page.toObject().value(u"slug"_s).isString())
            taken.insert(page.toObject().value(u"slug"_s).toString());
    const QJsonValue slugValue = original.value(u"slug"_s);
    const QString base = slugValue.isString() && !slugValue.toString().isEmpty() ? slugValue.toString() : u"book"_s;
    // A copy of "intro" becomes "intro-copy", the next one "intro-copy-2". When the slug is so
    // long that the cut removes "-copy" altogether, the number alone tells the copy from its
    // original.
    const QString cut = QString(base + u"-copy"_s).left(40);
    QString slug = cut;
    for (int n = 2; taken.contains(slug); ++n)
        slug = QString(cut + u'-' + QString::number(n));
    copy.insert(u"slug"_s, slug);

    const QString title = original.value(u"title"_s).toString();
    // "Intro" becomes "Intro copy"; a page without a title becomes "Booking page copy".
    copy.insert(u"title"_s, QString((title.isEmpty() ? u"Booking page"_s : title) + u" copy"_s));
    pages.insert(at + 1, copy);
    raw.insert(u"pages"_s, pages);
    return true;
}

} // namespace

// ---- Single pages ----

void StructureCommandsSection::setPage(
    const QString& structureId, const QString& pageId, const QString& key, bool value, const QString& name)
{
    // The task is dropped: the request runs on by itself, and callers who need its outcome use
    // settingPage.
    settingPage(structureId, pageId, key, value, name);
}

QCoro::Task<bool> StructureCommandsSection::settingPage(
    QString structureId, QString pageId, QString key, bool value, QString name)
{
    const ServerCall send = [structureId, pageId, key, value](AdminAPI api) -> QCoro::Task<void> {
        const QJsonObject body { { key, value } };
        QCoro::Task<void> sending = api.patchPage(structureId, pageId, body);
        co_await std::move(sending);
    };
    // Undo sends the opposite value without reading the earlier one, so this suits only switches
    // whose value really changes.
    const ServerCall back = [structureId, pageId, key, value](AdminAPI api) -> QCoro::Task<void> {
        const QJsonObject body { { key, !value } };
        QCoro::Task<void> sending = api.patchPage(structureId, pageId, body);
        co_await std::move(sending);
    };
    // `send` is passed twice: once to run now, once as the redo half of the recorded step.
    QCoro::Task<bool> sending
        = serverSteps::refreshedAfter(core().command(), send, serverSteps::recording(name, send, back));
    co_return co_await std::move(sending);
}

void StructureCommandsSection::duplicatePage(const QString& structureId, const QString& pageId)
{
    // savingStructure checks this too, but returns silently; without the check here the toast
    // would announce a copy that was never sent.
    if (m_reach.editsRefused() || !core().connection())
        return;
    const QHash<QString, QJsonObject> records = m_structures.rawStructures();
    const auto found = records.constFind(structureId);
    if (found == records.cend())
        return;
    // Only a copy that was made is saved and told.
    QJsonObject probe = *found;
    if (!copyPage(probe, pageId))
        return;
    // The copy is made afresh in each record the save hands over, including an open settings
    // draft's. A record without that page is left as it is.
    saveStructure(structureId, [pageId](QJsonObject& raw) { copyPage(raw, pageId); });
    // Shown once the save has been started, without waiting for the server's answer.
    core().showToast(u"Bookable Slots Duplicated"_s);
}
