/*
 * Words the question asked before a delete and turns the index of the pressed button back into a
 * choice.
 */
#include "app/editor/DeleteAvailabilityModal.h"

using namespace Qt::StringLiterals;

namespace deleteavailabilitymodal {

QString subtitle(const QString& name)
{
    return u"“"_s + name + u"”"_s;
}

QList<ModalButton> buttons(bool archivable)
{
    QList<ModalButton> list { ModalButton(u"Cancel"_s) };
    if (archivable)
        list.append(ModalButton(u"Archive"_s));
    list.append(ModalButton(u"Delete"_s, ModalButtonKind::destructive));
    return list;
}

std::optional<bool> answer(bool archivable, std::optional<int> index)
{
    // The index depends on the flag: 1 is "Archive" when archivable, otherwise "Delete". Pass the
    // same flag here as to buttons().
    const QString pressed = Questions::titleAt(buttons(archivable), index);
    if (pressed == u"Delete"_s)
        return true;
    if (pressed == u"Archive"_s)
        return false;
    return std::nullopt;
}

} // namespace deleteavailabilitymodal
