// StructureCommandsSection: adding a booking page ("bookable slots") to a structure.
#include "model/structures/StructureCommandsSection.h"

#include "base/BlankText.h"

#include "model/core/CalendarModel.h"
#include "model/reach/ReachSection.h"

#include "model/structures/Catchphrase.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

void StructureCommandsSection::askNewSlots(const QString& structureId)
{
    if (m_reach.editsRefused() || !m_availabilityDialogs)
        return;
    // The answer acts on the server and account it was asked on, or nowhere.
    const ServerScope asked = core().scope();
    const QString id = structureId;
    // A blank name still takes the card down; createPage then drops it without a word.
    m_availabilityDialogs->showNewSlots([asked, id](const QString& name) {
        CalendarModel* model = asked.model();
        if (!model)
            return;
        model->structureCommands().hideDialogs();
        model->structureCommands().createPage(id, name);
    });
}

QJsonObject StructureCommandsSection::newPageRecord(
    const QString& title, const QJsonObject& firstAuto, const QSet<QString>& taken)
{
    QJsonObject lengths;
    // Each of the two keys falls back to 60 on its own when the first page lacks it. Values found
    // there are copied as they are; nothing else of that page's "auto" is carried over.
    lengths.insert(u"lengths"_s, firstAuto.contains(u"lengths"_s) ? firstAuto.value(u"lengths"_s) : QJsonArray { 60 });
    lengths.insert(u"defaultLength"_s,
        firstAuto.contains(u"defaultLength"_s) ? firstAuto.value(u"defaultLength"_s) : QJsonValue(60));
    lengths.insert(u"allowPreference"_s, false);
    return QJsonObject {
        { u"slug"_s, freePageSlug(pageSlug(title), taken) },
        { u"title"_s, title },
        { u"description"_s, QString() },
        { u"auto"_s, lengths },
        { u"listed"_s, false },
        { u"showSoonest"_s, false },
        { u"showLocation"_s, true },
        { u"showHost"_s, true },
        { u"hostFirstName"_s, false },
        { u"overrides"_s, QJsonObject { { u"limits"_s, QJsonObject { { u"maxAdvanceWeeks"_s, 2 } } } } },
    };
}

void StructureCommandsSection::createPage(const QString& structureId, const QString& name)
{
    const QString title = trimmedBlanks(name, Blanks::Unicode);
    if (title.isEmpty())
        return;
    // The edit may run more than once: on the record, then on both records of an open settings
    // draft. It therefore works only from the `raw` it is handed, and finds the slugs in use there
    // each time.
    saveStructure(structureId, [title](QJsonObject& raw) {
        const QJsonValue listed = raw.value(u"pages"_s);
        // A missing or malformed "pages" counts as an empty list, so the new page becomes the
        // first.
        QJsonArray pages = listed.isArray() ? listed.toArray() : QJsonArray();
        // Slugs need to differ only within this structure. With "intro-call" in use, the title
        // "Intro Call" gets "intro-call-2".
        QSet<QString> taken;
        for (const QJsonValue& page : std::as_const(pages))
            if (page.toObject().value(u"slug"_s).isString())
                taken.insert(page.toObject().value(u"slug"_s).toString());
        // Only the first page lends its lengths.
        const QJsonObject firstAuto
            = pages.isEmpty() ? QJsonObject() : pages.first().toObject().value(u"auto"_s).toObject();
        // Appended last, so the page whose lengths are borrowed stays the first.
        pages.append(newPageRecord(title, firstAuto, taken));
        raw.insert(u"pages"_s, pages);
    });
}
