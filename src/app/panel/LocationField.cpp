#include "app/panel/LocationField.h"

#include "ui/controls/TolvaLineEdit.h"

using namespace Qt::StringLiterals;

LocationField::LocationField(
    const QString& text, std::function<void(const QString&)> edited, Lookup lookup, Commit commit, QWidget* parent)
    : TolvaTextField(u"Location"_s, text, parent)
    , m_lookup(std::move(lookup))
    , m_commit(std::move(commit))
{
    setObjectName(u"location"_s);
    editor()->setClearButtonEnabled(true);
    connect(this, &TolvaTextField::textEdited, this, [this, edited = std::move(edited)](const QString& typed) {
        if (edited)
            edited(typed);
        // An emptied field commits at once, with no resource.
        if (typed.isEmpty() && m_commit)
            m_commit(std::nullopt);
    });
    connect(editor(), &QLineEdit::returnPressed, this, [this] {
        if (m_commit)
            m_commit(m_lookup ? m_lookup(this->text()) : std::nullopt);
    });
}
