/*
 * Shows the number of chosen ids as a short text on a label that fills the control, worked out
 * from the base class's option lists and selection each time text() is called.
 */
#include "ui/settings/SECountSelect.h"

#include "ui/controls/ControlAccessibility.h"
#include "ui/controls/TolvaDropdown.h"

#include <QAccessible>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SECountSelect::SECountSelect(
    QList<Option> options, QList<Option> hidden, QStringList selected, Noun noun, bool disabled, QWidget* parent)
    : SEPopoverSelect(std::move(options), std::move(selected), disabled,
        SEOptionList::More { u"Hidden"_s, std::move(hidden) }, parent)
    , m_noun(std::move(noun))
    , m_face(new TolvaDropdownLabel(QString()))
{
    // The label covers the whole control, so clicks must pass through it to reach the select
    // itself.
    m_face->setAttribute(Qt::WA_TransparentForMouseEvents);
    controlaccessibility::setRole(this, QAccessible::ComboBox);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_face);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setDisabledState(disabled);
    // The base constructor cannot reach this class's showSelected(), so the first text is set
    // here, once m_noun and m_face exist.
    m_face->setText(text());
    // Read out as what it shows, when nothing names it otherwise.
    controlaccessibility::setTip(this, text());
}

int SECountSelect::count(const QList<Option>& options, const QList<Option>& hidden, const QStringList& selected)
{
    // An option listed in both lists is one choice, counted once.
    QSet<QString> ids;
    // With options a and b, hidden b and c, and selected a, b and x, the result is 2: b goes into
    // the set once and x matches no option.
    for (const QList<Option>* list : { &options, &hidden })
        for (const Option& option : *list)
            if (selected.contains(option.id))
                ids.insert(option.id);
    return int(ids.size());
}

QString SECountSelect::faceText(int count, const Noun& noun)
{
    // Only exactly 1 takes the singular; 0 takes the plural.
    return QString::number(count) + u' ' + (count == 1 ? noun.one : noun.many);
}

QString SECountSelect::text() const
{
    return faceText(count(options(), more()->options, selected()), m_noun);
}

void SECountSelect::showSelected()
{
    m_face->setText(text());
}
