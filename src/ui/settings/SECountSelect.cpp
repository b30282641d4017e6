#include "ui/settings/SECountSelect.h"

#include "ui/controls/ControlAccessibility.h"
#include "ui/controls/TolvaDropdown.h"
#include "ui/controls/TolvaPopover.h"
#include "ui/settings/SEMultiSelect.h"

#include <QAccessible>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SECountSelect::SECountSelect(
    QList<Option> options, QList<Option> hidden, QStringList selected, Noun noun, bool disabled, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_hidden(std::move(hidden))
    , m_selected(std::move(selected))
    , m_noun(std::move(noun))
    , m_disabled(disabled)
    , m_face(new TolvaDropdownLabel(QString()))
{
    m_face->setAttribute(Qt::WA_TransparentForMouseEvents);
    controlaccessibility::setRole(this, QAccessible::ComboBox);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_face);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (disabled) {
        auto* fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(0.6);
        setGraphicsEffect(fade);
    }
    m_face->setText(text());
    // Read out as what it shows, when nothing names it otherwise.
    controlaccessibility::setTip(this, text());
}

int SECountSelect::count(const QList<Option>& options, const QList<Option>& hidden, const QStringList& selected)
{
    // An option listed in both lists is one choice, counted once.
    QSet<QString> ids;
    for (const QList<Option>* list : { &options, &hidden })
        for (const Option& option : *list)
            if (selected.contains(option.id))
                ids.insert(option.id);
    return int(ids.size());
}

QString SECountSelect::faceText(int count, const Noun& noun)
{
    return QString::number(count) + u' ' + (count == 1 ? noun.one : noun.many);
}

QString SECountSelect::text() const
{
    return faceText(count(m_options, m_hidden, m_selected), m_noun);
}

void SECountSelect::setSelected(const QStringList& selected)
{
    m_selected = selected;
    m_face->setText(text());
    if (m_list)
        m_list->setSelected(QSet<QString>(selected.begin(), selected.end()));
}

void SECountSelect::open()
{
    if (m_disabled || isOpen())
        return;
    m_list = new SEOptionList(m_options, QSet<QString>(m_selected.begin(), m_selected.end()), nullptr,
        SEOptionList::More { u"Hidden"_s, m_hidden });
    connect(m_list, &SEOptionList::picked, this,
        [this](const QString& id) { Q_EMIT changed(SEMultiSelect::toggled(m_selected, id)); });
    m_popover = new TolvaPopover(m_list, this, TolvaPopover::Edge::bottom);
    connect(m_popover, &TolvaPopover::closed, m_popover, &QObject::deleteLater);
    m_popover->open();
}

void SECountSelect::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void SECountSelect::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = std::exchange(m_pressed, false) && rect().contains(event->position().toPoint());
    if (!click || m_disabled)
        return;
    if (isOpen())
        m_popover->dismiss();
    else
        open();
}

bool SECountSelect::isOpen() const
{
    return m_popover && m_popover->isOpen();
}

TolvaPopover* SECountSelect::popover() const
{
    return m_popover;
}
