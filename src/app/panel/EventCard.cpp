/*
 * Shows an event, a draft or a held poll option as a column of named sections, kept in step with
 * an InspectorView. A change in the view or in the watched model fields runs refresh, which lists
 * the wanted sections, each with a key made from what it shows; setSections builds again those
 * whose key differs and keeps the rest. A value left out of a key therefore has to reach its
 * widget another way, as the title fields do by listening to the view. Edits go from the rows to
 * the view, and come back as its change signal.
 */
#include "app/panel/EventCard.h"
#include "app/panel/PanelGrabStrip.h"
#include "base/SkeletonText.h"
#include "model/grid/EditStateSection.h"

#include "ui/style/ColorScheme.h"

#include "app/panel/DetailSection.h"

#include "app/panel/CardRow.h"
#include "app/panel/CardTitleField.h"
#include "app/panel/MenuAtPointer.h"
#include "app/panel/PanelIconButton.h"
#include "app/panel/PlainTextButton.h"
#include "app/panel/RepeatBox.h"
#include "app/panel/WhenFields.h"
#include "app/range/RangeMorph.h"
#include "app/when/PhraseField.h"
#include "app/when/WhenLook.h"
#include "base/TimeText.h"
#include "model/range/RangePanelSection.h"
#include "model/reach/ReachSection.h"
#include "model/structures/StructuresSection.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaDropdown.h"
#include "ui/controls/TolvaFieldBox.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaSelectableLabel.h"
#include "ui/controls/TolvaSwitch.h"
#include "ui/style/Color.h"
#include "ui/style/MarkGlyphs.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include "model/navigation/NavigationSection.h"
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLabel* text(const QString& shown, QWidget* parent, double size = 13, bool bold = false)
{
    auto* label = new QLabel(shown, parent);
    // Titles and names come from outside the card; as plain text, angle brackets in them are shown
    // as typed and not read as markup.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(qRound(size));
    font.setBold(bold);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

QLabel* secondary(const QString& shown, QWidget* parent, double size = 13)
{
    QLabel* label = text(shown, parent, size);
    // The colour is written into the style sheet once, with its alpha, so the label does not
    // follow a later change of scheme. changeEvent has the sections built again for that.
    label->setStyleSheet(u"color: %1;"_s.arg(TolvaPalette::of(parent).caption().name(QColor::HexArgb)));
    return label;
}

/// Text a step quieter than the secondary: what only rounds out a line.
QLabel* tertiary(const QString& shown, QWidget* parent, double size = 13)
{
    QLabel* label = text(shown, parent, size);
    label->setStyleSheet(u"color: %1;"_s.arg(TolvaPalette::of(parent).placeholder().name(QColor::HexArgb)));
    return label;
}

/// The room between the pieces of a line of the when rows.
constexpr int whenSpacing = 5;

QWidget* line(QWidget* parent, const QList<QWidget*>& pieces, int spacing = 8)
{
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* piece : pieces) {
        // A piece may have been made with the card as its parent. Moved into the box, it is
        // deleted together with the row it belongs to.
        piece->setParent(box);
        layout->addWidget(piece, 0, Qt::AlignVCenter);
    }
    // The stretch takes the room left over, so the pieces stay together at the leading edge.
    layout->addStretch(1);
    return box;
}

QWidget* column(QWidget* parent, const QList<QWidget*>& rows, int spacing)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* row : rows) {
        row->setParent(box);
        layout->addWidget(row);
    }
    return box;
}

/// The draft's phrase field in its box, which always has the focused fill.
class DraftTitleBox : public QWidget {
public:
    DraftTitleBox(PhraseField* field, QWidget* parent)
        : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 8, 10, 8);
        layout->addWidget(field);
        setMinimumHeight(38);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        WhenLook::paintBox(painter, QRectF(rect()), this, true, 8);
    }
};

/// The hairline between sections.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), TolvaPalette::of(this).divider()); }
};

} // namespace

InspectorCard::InspectorCard(InspectorView* view, QWidget* parent)
    : QWidget(parent)
    , m_view(view)
{
    // The card takes the view over. Its destructor deletes the sections first, while the view is
    // still there to receive a last save from a field.
    m_view->setParent(this);
    // Here `width` is the card's own constant, which hides QWidget::width(); height() elsewhere is
    // still the widget's.
    setFixedWidth(width);
    setFocusPolicy(Qt::ClickFocus);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(14, 18, 14, 14);
    m_layout->setSpacing(12);
    m_layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    connect(m_view, &InspectorView::changed, this, [this] { refresh(); });
    // The rows follow the edits-off gate: nothing is editable while edits are
    // off, and the poll buttons are disabled while the server cannot be reached.
    view->model().observe(this,
        CalendarModel::Changes { CalendarModel::Field::CalendarInfos, CalendarModel::Field::SidebarHidden,
            CalendarModel::Field::Polls, CalendarModel::Field::Edit, CalendarModel::Field::Selection }
            | ReachSection::editsOffInputs,
        [this] { refresh(); });
    // Called once the connections above are made, so a change it reports is not missed. The
    // refresh after it builds the first sections even if nothing was reported.
    m_view->appear();
    refresh();
}

InspectorCard::~InspectorCard()
{
    // The rows go first, while the card's state is still there to take what
    // a field that goes with a changed text saves.
    qDeleteAll(m_sections);
    m_sections.clear();
}

void InspectorCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

void InspectorCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_view->setHeight(height());
}

void InspectorCard::keyPressEvent(QKeyEvent* event)
{
    // Escape gets here when the card itself has the focus, or when the focused field inside left
    // the key unaccepted and Qt passed it up through the parents.
    if (event->key() == Qt::Key_Escape) {
        m_view->close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void InspectorCard::paintEvent(QPaintEvent*)
{
    // While the range panel grows its card into this one, the ground is the morph's.
    if (!rangemorph::rangeMorphCard(this))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(TolvaPalette::of(this).card());
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

void InspectorCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Under a new parent the colours looked up for the card, and the palette it inherits, may be
    // different.
    if (event->type() == QEvent::ParentChange)
        applyInk();
    // A change of scheme builds every section again in the new colours.
    if (event->type() == QEvent::PaletteChange && m_builtDark && *m_builtDark != ColorScheme::isDark(this)) {
        // Without keys each section fails the comparison in setSections and is built again.
        // m_builtDark is empty until the first refresh has set the ink, so that first palette
        // change does not lead here.
        m_keys.clear();
        refresh();
    }
}

QSize InspectorCard::sizeHint() const
{
    const QSize natural = QWidget::sizeHint();
    // Wrapped texts make the height depend on the width, so it is asked for at the card's real
    // width. The plain hint could measure the texts at another width and give a height that does
    // not fit.
    const int height = m_layout->hasHeightForWidth() ? m_layout->totalHeightForWidth(width) : natural.height();
    return { width, height };
}

void InspectorCard::applyInk()
{
    const TolvaPalette look = TolvaPalette::of(this);
    QPalette ink = palette();
    for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        ink.setColor(role, look.label());
    ink.setColor(QPalette::Base, look.field());
    ink.setColor(QPalette::PlaceholderText, look.placeholder());
    // An equal palette is not set again: setPalette sends a PaletteChange, which changeEvent may
    // answer with a refresh, and that comes back here.
    if (ink != palette())
        setPalette(ink);
}

void InspectorCard::refresh()
{
    applyInk();
    m_builtDark = ColorScheme::isDark(this);
    // Showing a section or row in a card on screen lays the card out at once:
    // the layout waits until every one is in, then lays them out once.
    m_layout->setEnabled(false);
    if (const auto held = m_view->held())
        setSections(heldSections(held->first, held->second));
    else
        setSections(eventSections());
    // Has to follow setSections, which makes the details section. That section's key is constant,
    // so new details reach it through this call and not by a rebuild.
    fillDetails();
    // Enabled again before the two calls below, since a disabled layout ignores activate().
    m_layout->setEnabled(true);
    // A row may have grown in place (a title wrapping to a second line).
    adjustSize();
    // Places the rows now instead of at the next layout request, so their geometry is right when
    // refresh returns.
    m_layout->activate();
}

// Turns the sections on screen into the wanted ones. A section with the same name and key keeps
// its widget, with its focus and typed text; one with another key is replaced; one no longer
// listed is retired. The layout is filled again only if a widget or the order changed.
void InspectorCard::setSections(const QList<Section>& sections)
{
    QStringList order;
    bool rebuilt = false;
    for (const Section& section : sections) {
        order.append(section.name);
        // The event's number goes before the key unless the section may pass from one event to the
        // next. An editable title is "7|event" for event 7 and "8|event" for event 8, so the field
        // is built anew and carries no text or focus over. The header's key stays "close" for
        // both, and its buttons remain.
        const QString key
            = section.acrossEvents ? section.key() : QString::number(m_view->shownEvent()) + u'|' + section.key();
        if (m_sections.contains(section.name) && m_keys.value(section.name) == key)
            continue;
        if (QWidget* old = m_sections.take(section.name))
            retire(old);
        QWidget* built = section.build();
        m_sections.insert(section.name, built);
        m_keys.insert(section.name, key);
        rebuilt = true;
    }
    // keys() returns a list of its own, so entries can be taken out of the map during the loop.
    for (const QString& name : m_sections.keys())
        if (!order.contains(name)) {
            QWidget* old = m_sections.take(name);
            m_keys.remove(name);
            retire(old);
            rebuilt = true;
        }
    // Lay the sections out in order, unless they are the ones laid out
    // already (typing a title changes no section): a new layout would
    // measure every row again.
    if (rebuilt || order != m_order) {
        // Only the layout's items are deleted here. The section widgets are still children of the
        // card and are added again below.
        while (m_layout->count() > 0)
            delete m_layout->takeAt(0);
        // The layout sets the card's least and largest sizes: the strut keeps its
        // width at the card's own, whatever the rows' texts would take.
        const QMargins margins = m_layout->contentsMargins();
        m_layout->addStrut(width - margins.left() - margins.right());
        for (const QString& name : order) {
            QWidget* widget = m_sections.value(name);
            if (!widget)
                continue;
            m_layout->addWidget(widget);
            // A hidden widget takes no room in a layout, so the section is shown now, before
            // refresh measures the card.
            widget->show();
        }
        m_order = order;
    }
}

void InspectorCard::retire(QWidget* widget)
{
    // Hiding the focused field would pass the focus on down the chain, to a
    // field that may be the next event's.
    if (widget->isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
    widget->hide();
    // Deleted later because the call may come from a signal of a widget inside: the all-day switch
    // changes the view, the view reports it, and the refresh retires the row while the switch is
    // still emitting.
    widget->deleteLater();
}

// Lists the sections from top to bottom. The functions in the list refer to the view by reference,
// which holds because setSections uses the list up within the same refresh.
QList<InspectorCard::Section> InspectorCard::eventSections()
{
    InspectorView& v = *m_view;
    QList<Section> sections;
    sections.append({ u"header"_s, [&v]() -> QString { return v.showsDelete() ? u"delete"_s : u"close"_s; },
        [this] { return header(); }, true });
    sections.append({ u"title"_s,
        [&v]() -> QString {
            // A title that cannot be edited has its text in the key, as a rebuild is its only way
            // to change. A draft or an editable event has a constant key, so typing does not
            // replace the field under the cursor; those fields take new text from the view's
            // signal.
            if (v.restricted())
                return u"restricted:"_s + (v.isDraft() ? v.title() : v.originalTitle());
            if (v.isDraft())
                return u"draft"_s;
            if (v.editable())
                return u"event"_s;
            return u"read:"_s + v.originalTitle();
        },
        [this] { return titleField(); } });
    sections.append({ u"when"_s,
        [&v] {
            // These rows are not updated in place. A new time, zone, all-day state or right to
            // edit changes the key, and the whole section is built again with the new values.
            return QStringList { v.start().toString(Qt::ISODate), v.end().toString(Qt::ISODate),
                QString::number(v.allDay()), QString::fromUtf8(v.zone().id()), QString::number(v.editable()),
                QString::number(v.showsAllDaySwitch()) }
                .join(u'|');
        },
        [this] { return whenRows(); } });
    // An event that is neither a draft nor editable gets this row only while detail() has
    // something to give.
    if (v.isDraft() || v.detail() || v.editable()) {
        sections.append({ u"repeat"_s,
            [&v] {
                const std::optional<RepeatRule> rule = v.currentRule();
                return QStringList { v.start().toString(Qt::ISODate), rule ? rule->line() : QString(),
                    QString::number(v.repeatDisabled()) }
                    .join(u'|');
            },
            [this] { return repeatRow(); } });
    }
    // The row needs a selected structure that has an id and that the model knows; otherwise the
    // section is not listed. The id is copied into the key function, apart from the selection it
    // came from.
    if (const auto* slot = std::get_if<Selection::Structure>(&v.selection().item))
        if (slot->id && v.model().structures().structure(slot->id))
            sections.append({ u"availability"_s, [id = *slot->id]() -> QString { return id; },
                [this] { return availabilityRow(); } });
    // The section stays; its rows are built again one by one (`fillDetails`).
    if (v.detail() || v.isDraft())
        sections.append({ u"details"_s, [] { return QString(); }, [this] { return detailSection(); }, true });
    sections.append({ u"calendar"_s,
        [&v] {
            // The key has the three values calendarPicker draws from, and the section may pass
            // between events: going from one event to another on the same calendar keeps the row
            // as it is.
            const InspectorView::CalendarRow row = v.calendarRow();
            return QStringList { row.name, row.colour.hex(), QString::number(row.canChoose) }.join(u'|');
        },
        [this] { return calendarPicker(); }, true });
    return sections;
}

QList<InspectorCard::Section> InspectorCard::heldSections(const Poll& poll, const Poll::Option& option)
{
    // A new vote, a renamed poll or a change in whether the time can be confirmed gives another
    // key, and so a new card. A missing list of maybes counts as an empty one.
    const QString key = QStringList { poll.id, poll.title, option.optionId, option.yes.join(u','),
        option.maybe.value_or(QStringList {}).join(u','), QString::number(m_view->canConfirm(option)) }
                            .join(u'|');
    return { { u"held"_s, [key]() -> QString { return key; },
        [this, poll, option] { return heldCard(poll, option); } } };
}

// ---- Sections ----

QWidget* InspectorCard::header()
{
    auto* row = new QWidget(this);
    row->setFixedHeight(20);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, -5, 0);
    layout->setSpacing(4);
    layout->addStretch(1);
    // Held weakly, as the view is the card's own child: a retired row still waiting for its
    // deletion may outlive it when the card goes.
    QPointer<InspectorView> view(m_view);
    if (m_view->showsDelete())
        layout->addWidget(new InspectorIconButton(Icon::trash(), u"Delete"_s, 18, [view] {
            if (view)
                view->deleteEvent();
        }));
    layout->addWidget(new InspectorIconButton(Icon::x(), u"Close"_s, 18, [view] {
        if (view)
            view->close();
    }));
    // The whole row drags the panel; its buttons keep their clicks. The
    // card's own padding stands where a strip usually reaches out.
    auto* strip = new PanelGrabStrip(row, this);
    strip->setObjectName(u"cardGrab"_s);
    strip->layout()->setContentsMargins(0, 0, 0, 0);
    return strip;
}

QWidget* InspectorCard::titleField()
{
    InspectorView& v = *m_view;
    // The forms are a fixed text if restricted, a selectable label if read-only, a phrase field
    // for a draft and a plain field for an editable event. The title's key in eventSections tells
    // the same four cases apart; a case added here needs its own key there, or the old widget
    // stays.
    if (v.restricted())
        return text(v.isDraft() ? v.title() : v.originalTitle(), this, 17, true);
    if (!v.isDraft() && !v.editable()) {
        // It can be selected and copied (Ctrl+C, or the Copy of its menu).
        QFont font = this->font();
        font.setPixelSize(17);
        font.setBold(true);
        return new TolvaSelectableLabel(
            v.originalTitle().isEmpty() ? u"(No title)"_s : v.originalTitle(), font,
            [](const TolvaPalette& palette) { return palette.label(); }, TolvaLabel::Lines::Wrapped, this);
    }
    if (v.isDraft())
        return draftTitle();
    auto* field = new CardTitleField(v.title(), this);
    field->setObjectName(u"titleBox"_s);
    const ShownCard view = m_view->shownCard();
    connect(field, &CardTitleField::textEdited, field, [view](const QString& typed) {
        if (view)
            view->setTitle(typed);
    });
    connect(field, &CardTitleField::submitted, field, [view] {
        if (view)
            view->saveTitle();
    });
    // The field is the context object, so the connection ends with it. While it has the focus, the
    // user's typing leads and the view's text is not written over it.
    connect(m_view, &InspectorView::changed, field, [field, view](InspectorView::Changes changes) {
        if (!view || !changes.test(InspectorView::TitleField) || field->focused())
            return;
        field->setText(view->title());
    });
    connect(field, &CardTitleField::focusChanged, field, [view](bool focused) {
        if (view)
            view->setTitleFocused(focused);
    });
    return field;
}

// The draft's title is typed as a phrase: its recognised words are marked,
// Return creates the event and Escape drops the draft. The field takes the
// focus by itself once on screen, with any keystrokes held for it.
QWidget* InspectorCard::draftTitle()
{
    auto* field = new PhraseField(u"Create New Event\u2026"_s);
    field->setObjectName(u"title"_s);
    field->setAccessibleName(u"Title"_s);
    field->setText(m_view->title());
    field->setMarks(m_view->marks());
    const ShownCard view = m_view->shownCard();
    connect(field, &PhraseField::textEdited, field, [view](const QString& typed) {
        if (view)
            view->setTitle(typed);
    });
    connect(field, &PhraseField::submitted, field, [view] {
        if (view)
            view->saveTitle();
    });
    connect(field, &PhraseField::cancelled, field, [view] {
        if (view)
            view->close();
    });
    auto* box = new DraftTitleBox(field, this);
    // In the range panel the title takes part in the card's morph: its box
    // and text report where they are, and what is typed goes to the ghost.
    rangemorph::rangeMorphTitle(box, m_view->model().rangePanel(), m_view->title());
    rangemorph::rangeMorphText(field, m_view->model().rangePanel());
    connect(m_view, &InspectorView::changed, field, [field, box, view](InspectorView::Changes changes) {
        if (!view || !changes.test(InspectorView::TitleField))
            return;
        // Typing comes back here through setTitle with the text the field already shows, so
        // setting it is skipped. A different text is taken over even while the field has the
        // focus, unlike in the plain title field. The marks are set each time, after the text they
        // belong to.
        if (field->text() != view->title())
            field->setText(view->title());
        field->setMarks(view->marks());
        rangemorph::setRangeMorphTitle(box, view->title());
    });
    return box;
}

// Builds one of three forms: read-only texts, two days for an all-day event, or days and times for
// a timed one. The fields only report to the view; what they show next comes from the rebuild that
// the changed key brings.
QWidget* InspectorCard::whenRows()
{
    InspectorView& v = *m_view;
    const ShownCard view = m_view->shownCard();
    QList<QWidget*> lines;
    const auto dash = [this] { return secondary(u"\u2013"_s, this); };
    // This desktop's text is wider than the card was drawn for: the pieces of a
    // line sit a little closer, so two times, a length such as "12h 45m" and
    // the switch stay inside the card's width.
    const auto whenLine = [this](const QList<QWidget*>& pieces) { return line(this, pieces, whenSpacing); };
    const auto allDaySwitch = [this, &v, view]() -> QWidget* {
        // An empty widget and not null, because line() gives each piece a new parent without
        // checking it.
        if (!v.showsAllDaySwitch())
            return new QWidget(this);
        auto* toggle = new TolvaSwitch(v.allDay());
        toggle->setAccessibleName(u"All-day"_s);
        connect(toggle, &TolvaSwitch::toggledByUser, toggle, [view](bool on) {
            if (view)
                view->setAllDay(on);
        });
        auto* label = new QLabel(u"All-day"_s);
        label->setTextFormat(Qt::PlainText);
        label->setStyleSheet(u"color: %1;"_s.arg(TolvaPalette::of(this).placeholder().name(QColor::HexArgb)));
        return line(this, { label, toggle }, 4);
    };
    if (!v.editable()) {
        // value(0) gives an empty text for an empty list, where indexing would fail. A second
        // entry gets a quieter line of its own.
        const QStringList texts = v.readOnlyTimes();
        QLabel* first = text(texts.value(0), this);
        first->setObjectName(u"readOnlyWhen"_s);
        lines.append(first);
        if (texts.size() > 1) {
            QLabel* times = secondary(texts.value(1), this);
            times->setObjectName(u"readOnlyTimes"_s);
            lines.append(times);
        }
    } else if (v.allDay()) {
        // An all-day event is edited in whole days of the current calendar, and a timed one in
        // v.zoned(). The second field shows lastDay() and not end(), and each field passes just
        // the day it changes, with nullopt for the other end.
        const Calendar calendar = Calendar::current();
        lines.append(whenLine({ WhenFields::day(
                                    v.start(), v.daySpan(), calendar, WhenFields::Edge::Start,
                                    [view](const QDateTime& d) {
                                        if (view)
                                            view->moveAllDay(d, std::nullopt);
                                    },
                                    this),
            dash(),
            WhenFields::day(
                v.lastDay(), v.daySpan(), calendar, WhenFields::Edge::End,
                [view](const QDateTime& d) {
                    if (view)
                        view->moveAllDay(std::nullopt, d);
                },
                this),
            allDaySwitch() }));
    } else {
        const Calendar zoned = v.zoned();
        const auto startDay = WhenFields::day(
            v.start(), v.daySpan(), zoned, v.spansDays() ? WhenFields::Edge::Start : WhenFields::Edge::Only,
            [view](const QDateTime& d) {
                if (view)
                    view->moveDay(d);
            },
            this);
        const auto startTime = WhenFields::time(
            v.start(), zoned, WhenFields::Edge::Start,
            [view](const QString& typed) {
                if (view)
                    view->typedStart(typed);
            },
            [view](const QDateTime& start) {
                if (view)
                    view->setStart(start);
            },
            this);
        // When spansDays() holds, each end has its own line with a day and a time. Otherwise the
        // day stands alone and both times share the line below it, where a single day field moves
        // the event through moveDay.
        if (v.spansDays()) {
            lines.append(whenLine({ startDay, startTime, dash(), allDaySwitch() }));
            // The end's day and time change separately, by moveEndDay and setEnd. What is typed as
            // the time is first turned into a date by endOnItsDay, which can give none; if the
            // view is gone, the answer is none as well.
            lines.append(whenLine({ WhenFields::day(
                                        v.end(), v.daySpan(), zoned, WhenFields::Edge::End,
                                        [view](const QDateTime& d) {
                                            if (view)
                                                view->moveEndDay(d);
                                        },
                                        this),
                WhenFields::lastEndTime(
                    v.end(), v.start(), zoned,
                    [view](const QString& typed) { return view ? view->endOnItsDay(typed) : std::nullopt; },
                    [view](const QDateTime& end) {
                        if (view)
                            view->setEnd(end);
                    },
                    this),
                secondary(v.durationText(), this) }));
        } else {
            lines.append(whenLine({ startDay }));
            lines.append(whenLine({ startTime, dash(),
                WhenFields::endTime(
                    v.end(), v.start(), zoned,
                    [view](const QString& typed) {
                        if (view)
                            view->typedEnd(typed);
                    },
                    [view](const QDateTime& end) {
                        if (view)
                            view->setEnd(end);
                    },
                    this),
                secondary(v.durationText(), this), allDaySwitch() }));
        }
    }
    // An all-day event gets no zone line. A timed one has a zone field when it can be edited, and
    // otherwise just the zone's name in small, quiet text.
    if (!v.allDay()) {
        if (v.editable())
            lines.append(WhenFields::zone(
                v.zone(),
                [view](const QTimeZone& zone) {
                    if (view)
                        view->setZone(zone);
                },
                this));
        else {
            QLabel* zoneName = tertiary(WhenFields::zoneName(v.zone()), this, 11);
            zoneName->setObjectName(u"zoneName"_s);
            lines.append(zoneName);
        }
    }
    return new InspectorRow(Icon::clock(), column(this, lines, 7), this);
}

QWidget* InspectorCard::repeatRow()
{
    // The box gets its start and rule once. A rule chosen in it goes to the view, and a rule with
    // another line() comes back as a new key and a new box.
    const ShownCard view = m_view->shownCard();
    auto* box = new RepeatBox(m_view->start(), m_view->currentRule(), m_view->repeatDisabled(),
        [view](const std::optional<RepeatRule>& rule) {
            if (view)
                view->setRule(rule);
        });
    box->setObjectName(u"repeat"_s);
    return new InspectorRow(Icon::repeat(), box, this);
}

QWidget* InspectorCard::availabilityRow()
{
    const auto* slot = std::get_if<Selection::Structure>(&m_view->selection().item);
    const std::optional<Structure> structure = m_view->model().structures().structure(slot ? slot->id : std::nullopt);
    // eventSections lists this section only for a structure the model has. Should the lookup still
    // fail, the section is an empty widget.
    if (!structure)
        return new QWidget(this);
    auto* button = new PlainTextButton(structure->name, &TolvaPalette::label, this);
    button->setDot(toColor(structure->rgb().value_or(Theme::structureDefault())));
    QPointer<CalendarModel> model(&m_view->model());
    connect(button, &PlainTextButton::clicked, button, [model, id = structure->id] {
        if (!model)
            return;
        // The selection is dropped before the structure is opened. Dropping it can refresh the
        // card and retire this very button, so the second call uses the lambda's own copies of the
        // pointer and the id and nothing from the card.
        model->editState().setSelection(std::nullopt);
        model->navigation().openStructure(id);
    });
    return new InspectorRow(Icon::selection(), button, this);
}

QWidget* InspectorCard::detailSection()
{
    // Left empty here: refresh calls fillDetails right after the sections are set, on the first
    // build as on later changes.
    auto* section = new DetailSection(this);
    section->setObjectName(u"details"_s);
    return section;
}

void InspectorCard::fillDetails()
{
    // There is no such section for a held poll option, or for an event without details that is not
    // a draft. value() then gives null, and the cast passes it on.
    auto* section = qobject_cast<DetailSection*>(m_sections.value(u"details"_s));
    if (!section)
        return;
    InspectorView& v = *m_view;
    if (v.isDraft())
        section->setRows(v.draftDetails(), v.shownEvent());
    else if (v.detail())
        section->setRows(v.details(*v.detail()), v.shownEvent());
}

QWidget* InspectorCard::calendarPicker()
{
    const InspectorView::CalendarRow row = m_view->calendarRow();
    if (row.name.isEmpty())
        return new QWidget(this);
    QWidget* content = nullptr;
    if (row.canChoose) {
        auto* button = new TolvaDropdown(row.name, true, this);
        button->setObjectName(u"calendar"_s);
        button->face()->box()->setFill(toColor(row.colour, 0.34));
        QPointer<InspectorView> view(m_view);
        connect(button, &TolvaDropdown::clicked, button, [view, button] {
            if (!view)
                return;
            // The menu is asked for at the click, so it shows the calendars as they are then, and
            // the section's key need not contain them.
            const auto [shown, hidden] = view->calendarMenu();
            const auto entries = [](const QList<InspectorView::MenuItem>& items) {
                QList<MenuAtPointer::Entry> list;
                for (const InspectorView::MenuItem& item : items)
                    list.append({ item.title, item.on, item.action });
                return list;
            };
            MenuAtPointer::show(entries(shown), entries(hidden), button);
        });
        content = button;
    } else {
        auto* dot = new QWidget(this);
        dot->setFixedSize(8, 8);
        dot->setStyleSheet(u"background: %1; border-radius: 4px;"_s.arg(toColor(row.colour).name()));
        // The name on one line, cut only where the card has no room for it.
        QFont font = QApplication::font();
        font.setPixelSize(13);
        auto* name = new TolvaLabel(
            row.name, font, [](const TolvaPalette& palette) { return palette.caption(); }, TolvaLabel::Lines::OneCut);
        // Preferred lets the layout make the name narrower than its hint, so a long one can be
        // cut, while the stretch at the end of the line still takes the spare room.
        QSizePolicy policy = name->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Preferred);
        name->setSizePolicy(policy);
        name->setObjectName(u"calendarName"_s);
        content = line(this, { dot, name }, 6);
    }
    return new InspectorRow(Icon::calendarBlank(), content, this);
}

QWidget* InspectorCard::heldCard(const Poll& poll, const Poll::Option& option)
{
    auto* card = new QWidget(this);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(text(poll.title, card, 17, true));
    // The full weekday, the day and the full month, in the locale's words and order.
    const QString day = skeletonText(option.start, "MMMMEEEEd");
    layout->addWidget(secondary(day + u", "_s + timeRange(option.start.toLocalTime(), option.end.toLocalTime()), card));
    layout->addWidget(divider());
    QList<QWidget*> voters;
    // Each mark in its own colour, deepened where it would not read on the
    // card's ground (the card is built anew for the other scheme).
    const QColor ground = TolvaPalette::of(card).card();
    const auto voter = [card, ground](const QString& who, const QString& mark, const QColor& colour) {
        auto* markLabel = new QLabel(mark);
        markLabel->setObjectName(u"voteMark"_s);
        markLabel->setTextFormat(Qt::PlainText);
        QFont font = markLabel->font();
        font.setWeight(QFont::DemiBold);
        markLabel->setFont(font);
        QPalette colours = markLabel->palette();
        colours.setColor(QPalette::WindowText, readableOn(colour, ground));
        markLabel->setPalette(colours);
        return line(card, { text(who, card, 12), markLabel }, 6);
    };
    // Those who said yes come first, then the maybes; without a list of maybes none are added.
    for (const QString& who : option.yes)
        voters.append(voter(who, markglyphs::yes(card->font()), QColor(u"#26ff00"_s)));
    for (const QString& who : option.maybe.value_or(QStringList {}))
        voters.append(voter(who, markglyphs::maybe(card->font()), QColor(u"#febc2e"_s)));
    layout->addWidget(new InspectorRow(Icon::users(), column(card, voters, 6), card));
    auto* confirm = new TolvaButton(u"Confirm time"_s, TolvaButtonKind::primary, false, true, card);
    confirm->setObjectName(u"confirm"_s);
    // canConfirm is part of the section's key as well, so a change of the answer builds the card
    // again with the button in its new state.
    confirm->setEnabled(m_view->canConfirm(option));
    const ShownCard view = m_view->shownCard();
    // The poll and the option are captured by value: the arguments are references into the section
    // list, which is gone by the time of a click.
    connect(confirm, &TolvaButton::clicked, confirm, [view, poll, option] {
        if (view)
            view->confirmTime(poll, option);
    });
    layout->addWidget(confirm);
    return card;
}

QWidget* InspectorCard::divider()
{
    return new Divider(this);
}
