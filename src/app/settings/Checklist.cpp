/*
 * Shows a multiple choice as a dropdown face with a summary, and opens a popover with the options
 * and two actions for all of them. User input does not alter the selection here: it is emitted
 * through changed(), and the owner answers with setSelected(), which updates the face and an open
 * list together. An owner that ignores a change therefore leaves the ticks as they were.
 */
#include "app/settings/Checklist.h"

#include "app/settings/SettingsChoices.h"
#include "ui/controls/TolvaDropdown.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaPopover.h"
#include "ui/settings/SEOptionList.h"
#include "ui/style/TolvaPalette.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

/// The hairline between the popover's actions and its calendars.
class ChecklistDivider : public QWidget {
public:
    ChecklistDivider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), TolvaPalette::of(this).divider());
    }
};

} // namespace

ListAction::ListAction(const QString& label, std::function<void()> action, QWidget* parent)
    : ListHoverTarget(parent)
    , m_label(label)
    , m_action(std::move(action))
{
    setMinimumHeight(28);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ListAction::sizeHint() const
{
    // Measures with the same 12-pixel font that paintEvent() draws with. The added 16 is the inset
    // of 8 on either side, so a label 50 wide asks for 66; font and insets have to change in both
    // places.
    QFont font = QApplication::font();
    font.setPixelSize(12);
    return { QFontMetrics(font).horizontalAdvance(m_label) + 16, 28 };
}

void ListAction::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TolvaPalette palette = TolvaPalette::of(this);
    if (hovered()) {
        QColor tint = palette.header2();
        tint.setAlphaF(0.06);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(path, tint);
    }
    QFont font = QApplication::font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(palette.header1());
    painter.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, m_label);
}

void ListAction::clicked(const QMouseEvent*)
{
    if (m_action)
        m_action();
}

Checklist::Checklist(QList<CalendarInfo> options, QStringList selected, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_selected(std::move(selected))
    , m_face(new TolvaDropdown(QString()))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_face);
    connect(m_face, &TolvaDropdown::clicked, this, &Checklist::open);
    refresh();
}

void Checklist::setOptions(const QList<CalendarInfo>& options)
{
    // Owners call this at each of their refreshes, mostly with the same options; returning early
    // keeps an open popover open while the user ticks. A list that did change closes it, since its
    // rows were built from the old options.
    if (options == m_options)
        return;
    m_options = options;
    if (m_popover)
        m_popover->dismiss();
    refresh();
}

void Checklist::setSelected(const QStringList& selected)
{
    // Emits nothing, so an owner can call it from its changed() handler without starting a loop.
    m_selected = selected;
    if (m_list)
        m_list->setSelected(QSet<QString>(m_selected.begin(), m_selected.end()));
    refresh();
}

QString Checklist::faceText() const
{
    return settingschoices::checklistSummary(m_options, m_selected);
}

void Checklist::refresh()
{
    m_face->face()->setText(faceText());
    // With no options there is nothing to open, so the face is disabled.
    m_face->setEnabled(!m_options.isEmpty());
}

void Checklist::enableAll()
{
    // Sends the ids of the current options only; a selected id that is not among them is not in
    // the result.
    QStringList all;
    for (const CalendarInfo& option : std::as_const(m_options))
        all.append(option.id);
    Q_EMIT changed(all);
}

void Checklist::disableAll()
{
    Q_EMIT changed({});
}

void Checklist::open()
{
    // A second click while a popover exists builds no other one.
    if (m_options.isEmpty() || m_popover || !isEnabled())
        return;
    QList<SEOption> rows;
    for (const CalendarInfo& option : std::as_const(m_options))
        rows.append({ option.id, option.summary, RGB::fromHex(option.backgroundColor) });
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ListAction(u"Enable all"_s, [this] { enableAll(); }));
    column->addWidget(new ListAction(u"Disable all"_s, [this] { disableAll(); }));
    column->addSpacing(4);
    auto* line = new ChecklistDivider;
    column->addWidget(line);
    column->addSpacing(4);
    QFont font = QApplication::font();
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    auto* heading = new TolvaLabel(
        u"Google Calendar"_s, font, [](const TolvaPalette& palette) { return palette.caption(); },
        TolvaLabel::Lines::OneCut);
    heading->setContentsMargins(8, 4, 8, 4);
    column->addWidget(heading);
    m_list = new SEOptionList(rows, QSet<QString>(m_selected.begin(), m_selected.end()), header);
    // Reads `m_selected` at the moment of the pick, not as it was when the popover opened, so
    // several picks in a row each build on the selection the owner last set.
    connect(m_list, &SEOptionList::picked, this,
        [this](const QString& id) { Q_EMIT changed(settingschoices::picked(m_selected, id)); });
    m_popover = new TolvaPopover(m_list, m_face, TolvaPopover::Edge::bottom);
    // The popover serves for one opening and is deleted after it closes; the next one is built
    // from the options and selection of that time. Deletion waits for the event loop because the
    // signal comes from the popover itself.
    connect(m_popover, &TolvaPopover::closed, m_popover, &QObject::deleteLater);
    m_popover->open();
}
