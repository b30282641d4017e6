// UndoStep: the one runner of a step, the menu title of a step.
#include "model/undo/UndoStep.h"

#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"
#include "model/undo/UndoSection.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<std::optional<UndoStep>> nothing()
{
    co_return std::nullopt;
}

} // namespace

QCoro::Task<std::optional<UndoStep>> UndoStep::run(CalendarModel& model) const
{
    // Not a coroutine: the step may be a temporary, so the work is called
    // with copies of what it needs.
    return run(model.command(), model.undoHistory().refAlias());
}

QCoro::Task<std::optional<UndoStep>> UndoStep::run(const CommandScope& command, const Aliases& aliases) const
{
    if (!work)
        return nothing();
    return work(command, aliases);
}

QString UndoStep::title(const QString& name)
{
    // Names are compared exactly: "move" stays "move".
    static const QStringList events { u"Move"_s, u"Delete"_s, u"Rename"_s, u"Duplicate"_s, u"Paste"_s };
    static const QStringList changes { u"Repeat"_s, u"All-Day"_s };
    if (events.contains(name))
        return name + u" Event"_s;
    if (changes.contains(name))
        return name + u" Change"_s;
    return name;
}
