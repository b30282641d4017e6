// UndoStep: the menu title of a step.
#include "model/undo/UndoStep.h"

#include <QStringList>

using namespace Qt::StringLiterals;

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
