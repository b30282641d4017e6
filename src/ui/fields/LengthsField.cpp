/*
 * Shows the selected lengths on a drop-down face and edits them through a checklist in a popover.
 * A pick runs through picked() to changed() and leaves m_selected alone; setSelected() stores the
 * caller's answer, and refresh() brings the face and an existing list in line. open() builds a new
 * list and popover each time, held by guarded pointers that turn null when their objects are
 * deleted.
 */
#include "ui/fields/LengthsField.h"

#include "records/Length.h"
#include "ui/controls/TolvaDropdown.h"
#include "ui/controls/TolvaPopover.h"
#include "ui/settings/SEOptionList.h"

#include <QVBoxLayout>

#include <algorithm>

namespace {

// Ids are the minutes in decimal, 45 as "45", like the row ids in open(); picked() parses them
// back.
QSet<QString> lengthIds(const QList<int>& lengths)
{
    QSet<QString> ids;
    for (int minutes : lengths)
        ids.insert(QString::number(minutes));
    return ids;
}

} // namespace

LengthsField::LengthsField(QList<int> options, QList<int> selected, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_selected(std::move(selected))
    , m_face(new TolvaDropdown(QString()))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_face);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_face, &QAbstractButton::clicked, this, &LengthsField::open);
    refresh();
}

LengthsField::~LengthsField()
{
    delete m_popover;
}

QString LengthsField::faceText(const QList<int>& selected)
{
    // Sorts a copy, so the selection itself keeps the user's order.
    QList<int> sorted = selected;
    std::sort(sorted.begin(), sorted.end());
    QStringList words;
    for (int minutes : sorted)
        words += minutesText(minutes);
    return words.join(u' ');
}

std::optional<QList<int>> LengthsField::picked(const QList<int>& selected, const QString& id)
{
    bool ok = false;
    const int minutes = id.toInt(&ok);
    if (!ok)
        return std::nullopt;
    // From {30, 15}, "60" gives {30, 15, 60} and "30" gives {15}. From {15}, "15" would leave
    // nothing, so there is no result.
    QList<int> next = selected;
    if (next.contains(minutes))
        next.removeAll(minutes);
    else
        next.append(minutes);
    if (next.isEmpty())
        return std::nullopt;
    return next;
}

QString LengthsField::faceText() const
{
    return faceText(m_selected);
}

void LengthsField::setSelected(const QList<int>& selected)
{
    m_selected = selected;
    refresh();
}

void LengthsField::setOptions(const QList<int>& options)
{
    m_options = options;
    refresh();
}

void LengthsField::refresh()
{
    m_face->face()->setText(faceText());
    if (m_list)
        m_list->setSelected(lengthIds(m_selected));
}

bool LengthsField::isOpen() const
{
    return m_popover && m_popover->isOpen();
}

void LengthsField::open()
{
    if (isOpen())
        return;
    QList<SEOption> rows;
    for (int minutes : m_options)
        rows.append({ QString::number(minutes), minutesText(minutes), std::nullopt });
    m_list = new SEOptionList(rows, lengthIds(m_selected));
    connect(m_list, &SEOptionList::picked, this, &LengthsField::pick);
    m_popover = new TolvaPopover(m_list, m_face);
    connect(m_popover, &TolvaPopover::closed, this, [this] {
        // The popover is the sender of this signal, so it is deleted later from the event loop,
        // not in the middle of its own call.
        if (m_popover)
            m_popover->deleteLater();
    });
    m_popover->open();
}

void LengthsField::pick(const QString& id)
{
    if (const std::optional<QList<int>> next = picked(m_selected, id))
        Q_EMIT changed(*next);
}
