// The inspector controller: what the panel shows, the detail prefetch,
// typing passed through to a new draft, and hiding.
#include "app/panel/EventPanel.h"
#include "app/range/RangeHalo.h"

#include "app/panel/PanelContent.h"
#include "app/panel/PanelOverlay.h"
#include "app/when/PhraseField.h"
#include "app/when/PhraseTextView.h"
#include "base/Clock.h"
#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/details/EventDetailsSection.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/range/RangePanelSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "shared/AppProfile.h"
#include "ui/style/Animation.h"
#include "ui/style/ViewEffect.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <utility>

#include <QCoroTask>

using namespace Qt::StringLiterals;

namespace {

/// The model's fields whose changes may change what the panel shows.
constexpr CalendarModel::Changes watched { CalendarModel::Field::Selection, CalendarModel::Field::EditRanges,
    CalendarModel::Field::OwnBooking, CalendarModel::Field::Sheet, CalendarModel::Field::Edit,
    CalendarModel::Field::EditorDockRoom, CalendarModel::Field::WidthClass, CalendarModel::Field::DraftPreview };

/// Inserts `text` into a line or text edit at its cursor, replacing the selected text.
bool insertInto(QWidget* field, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->insert(text);
        return true;
    }
    if (auto* edit = qobject_cast<QTextEdit*>(field)) {
        edit->insertPlainText(text);
        return true;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        plain->insertPlainText(text);
        return true;
    }
    return false;
}

/// Deletes one character before the cursor of a line or text edit.
void backspaceIn(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->backspace();
    else if (auto* edit = qobject_cast<QTextEdit*>(field))
        edit->textCursor().deletePreviousChar();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        plain->textCursor().deletePreviousChar();
}

bool isTextField(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget);
}

} // namespace

QString Inspector::eventDockKey()
{
    return u"inspectorDock"_s;
}

QString Inspector::editorDockKey()
{
    return u"editorDock"_s;
}

// The phrase field takes the card's width less its margins when offered none.
static_assert(PhraseField::defaultWidth() == int(Inspector::width) - 28);

Inspector& Inspector::shared()
{
    static Inspector* instance = new Inspector;
    return *instance;
}

Inspector::Inspector()
    : m_eventDock(savedDock(eventDockKey(), Dock { Side::Outside, Row::Top }))
    , m_editorDock(savedDock(editorDockKey(), Dock { Side::Left, Row::Middle }))
{
    // A phrase field settling on screen takes the keystrokes held for it.
    PhraseTextView::setHeldTypingFlush([this](QWidget* field) { flushTyping(field); });
}

Inspector::~Inspector() = default;

void Inspector::attach(QWidget* window, CalendarModel* model)
{
    if (window && m_parent == window && m_model == model)
        return;
    detach();
    m_parent = window;
    m_model = model;
    m_eventDock = savedDock(eventDockKey(), Dock { Side::Outside, Row::Top });
    m_editorDock = savedDock(editorDockKey(), Dock { Side::Left, Row::Middle });
    if (!model)
        return;
    if (window)
        window->installEventFilter(this);
    // Typing over a range drops the keys held back for the draft's title.
    model->rangePanel().onClearTyping = [this] { m_heldTyping.clear(); };
    observe();
}

bool Inspector::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_parent && event->type() == QEvent::Resize)
        windowSettled();
    return QObject::eventFilter(watched, event);
}

void Inspector::detach()
{
    QObject::disconnect(m_observing);
    if (m_model)
        m_model->rangePanel().onClearTyping = nullptr;
    if (m_parent)
        m_parent->removeEventFilter(this);
    if (m_settle)
        FrameClock::shared().cancel(std::exchange(m_settle, 0));
    stopSpring();
    if (m_commandWatch)
        FrameClock::shared().unsubscribe(std::exchange(m_commandWatch, 0));
    m_fade.stop();
    m_fetchLimit.reset();
    if (m_panel)
        delete m_panel.data();
    m_panel = nullptr;
    m_content = nullptr;
    m_parent = nullptr;
    m_model = nullptr;
    m_shownKey.reset();
    m_fetched.reset();
    m_fetching.reset();
    m_heldTyping.clear();
    m_rangeLeft = m_rangeDocked = m_rangeFaded = false;
    m_lastEditorOpen = false;
    m_movedDays.reset();
    m_shownDock.reset();
    m_dragging = false;
    m_samples.clear();
    m_velocity = {};
}

void Inspector::observe()
{
    // The content follows every relevant change, the placement every change
    // of the calendar's frame; both after the change is complete.
    m_observing = connect(m_model, &CalendarModel::changed, this, [this](CalendarModel::Changes changes) {
        if (changes.intersects(watched))
            update();
        else if (changes.has(CalendarModel::Field::CalendarFrame) || changes.has(CalendarModel::Field::SidebarReveal)
            || changes.has(CalendarModel::Field::SidebarShown))
            reposition();
    });
}

std::optional<QString> Inspector::contentKey(const CalendarModel& model)
{
    if (model.calendarCovered())
        return std::nullopt;
    if (model.editState().ownBooking())
        return u"booking"_s;
    const auto edit = model.editState().edit();
    const auto selection = model.editState().selection();
    if (edit && !model.editorDocked() && !selection)
        return u"edit:"_s + edit->structureId + u':' + toString(edit->view) + u':' + edit->pageId.value_or(QString())
            + u':' + edit->pollId.value_or(QString());
    if (model.rangePanel().rangePanelShown())
        return u"range"_s;
    if (selection)
        return selection->key;
    return std::nullopt;
}

std::optional<EventRef> Inspector::detailRef(const Selection& selection, const CalendarModel& model)
{
    if (const auto* event = std::get_if<Selection::Event>(&selection.item)) {
        if (event->event.hold.value_or(false))
            return std::nullopt;
        return event->event.ref();
    }
    if (const auto* structure = std::get_if<Selection::Structure>(&selection.item)) {
        if (structure->event)
            return structure->event->ref();
        return model.calendars().listingRef(structure->listing);
    }
    return std::nullopt;
}

InspectorPanel* Inspector::panel() const
{
    return m_panel.data();
}

bool Inspector::pinned() const
{
    return m_shownKey == u"range"_s;
}

void Inspector::escape()
{
    if (m_model)
        m_model->navigation().escape();
}

void Inspector::makePanel()
{
    if (m_panel || !m_parent)
        return;
    m_panel = new InspectorPanel(m_parent);
    m_panel->resize(int(width + 2 * shadowInset), 200);
}

void Inspector::install(QWidget* content)
{
    makePanel();
    if (!m_panel)
        return;
    m_panel->setContent(content);
    m_content = content;
    Q_EMIT contentInstalled(m_shownKey.value_or(QString()));
}

void Inspector::update()
{
    if (!m_model || !m_parent)
        return;
    CalendarModel& model = *m_model;
    const bool covered = model.calendarCovered();

    // The editor's bookkeeping: a newly opened editor stands at left-middle.
    const bool editorOpen = model.editState().edit().has_value();
    const bool editorOpened = editorOpen && !m_lastEditorOpen;
    if (editorOpened) {
        setEditorDock(Dock { Side::Left, Row::Middle });
        m_movedDays.reset();
    } else if (!editorOpen && m_lastEditorOpen) {
        putBackDays();
    }
    m_lastEditorOpen = editorOpen;

    if (model.editState().ownBooking() && !covered) {
        if (m_shownKey != u"booking"_s || !m_content) {
            m_shownKey = u"booking"_s;
            install(inspectorcontent::bookingForm(model));
        }
        place(QRectF());
        focusPanel(true);
        return;
    }

    if (editorOpen && model.workspaces().editing())
        model.workspaces().setEditing(std::nullopt);

    const auto selection = model.editState().selection();
    const auto key = contentKey(model);
    if (key && key->startsWith(u"edit:"_s)) {
        if (m_shownKey != key || !m_content) {
            m_shownKey = key;
            install(inspectorcontent::editPanel(model));
        }
        place(QRectF());
        if (editorOpened)
            clearToday();
        return;
    }

    if (key == u"range"_s) {
        if (m_shownKey != key || !m_content) {
            if (dock().side != Side::Outside)
                setDock(Dock { Side::Outside, dock().row });
            m_shownKey = key;
            install(inspectorcontent::rangePanel(model, m_rangeLeft));
        }
        place(fromWindow(rangePanelRect()));
        focusPanel(model.gridDrafts().drafting());
        return;
    }

    if (!selection || covered) {
        hide();
        return;
    }

    makePanel();
    const QString selectionKey = selection->key;
    if (m_shownKey != selectionKey || !m_content) {
        if (dock().side != Side::Outside)
            setDock(Dock { Side::Outside, dock().row });
        const auto ref = detailRef(*selection, model);
        // A detail is the one read for this key under the scope shown now:
        // another account's read of the same event is never shown.
        const ServerScope shownOn = model.scope();
        if (m_fetched && m_fetchedOn != shownOn)
            m_fetched.reset();
        const auto have = [&] { return m_fetched && m_fetched->first == selectionKey; };
        if (ref && !have()) {
            if (const auto cached = model.eventDetails().detailCache().constFind(*ref);
                cached != model.eventDetails().detailCache().constEnd()) {
                m_fetching.reset();
                m_fetched = std::make_pair(selectionKey, std::optional<EventDetail>(*cached));
                m_fetchedOn = shownOn;
            }
        }
        if (ref && !have()) {
            if (m_fetching == selectionKey && m_fetchingOn == shownOn)
                return;
            if (model.connection()) {
                startFetch(selectionKey, *ref);
                return;
            }
            // Nothing to fetch from: the card shows at once, without its detail.
            m_fetched = std::make_pair(selectionKey, std::optional<EventDetail>());
            m_fetchedOn = shownOn;
        }
        m_shownKey = selectionKey;
        const std::optional<EventDetail> detail = have() ? m_fetched->second : std::nullopt;
        // The card shown for another event starts over for this one: most of its rows stay.
        if (!inspectorcontent::refillEventCard(m_content, *selection, detail))
            install(inspectorcontent::eventCard(model, *selection, detail));
    } else {
        inspectorcontent::updateEventCard(m_content, *selection);
    }
    place(fromWindow(selection->rect.translated(-QPointF(m_parent->mapToGlobal(QPoint(0, 0))))));
    focusPanel(selection->isDraft());
}

void Inspector::startFetch(const QString& key, const EventRef& ref)
{
    const ServerScope begun = m_model->scope();
    m_fetching = key;
    m_fetchingOn = begun;
    QPointer<Inspector> self(this);
    // At the latest 0.2 s after the selection the card shows without its detail.
    m_fetchLimit = Clock::shared().schedule(std::chrono::milliseconds(200), [self, begun, key] {
        if (self)
            self->fetched(begun, key, std::nullopt);
    });
    // Read on the server of the selection; a late answer still fills its
    // cache for the next opening, and a failed read counts as no detail (the
    // card reads it itself).
    [](QPointer<Inspector> self, ServerScope begun, QString key, EventRef ref) -> QCoro::Task<void> {
        if (begun.ended())
            co_return;
        QCoro::Task<std::optional<EventDetail>> reading = begun->eventDetails().readDetail(begun, ref);
        const std::optional<EventDetail> detail = co_await std::move(reading);
        if (self)
            self->fetched(begun, key, detail);
    }(self, begun, key, ref);
}

void Inspector::fetched(const ServerScope& begun, const QString& key, const std::optional<EventDetail>& detail)
{
    if (m_fetching != key || m_fetchingOn != begun || begun.ended())
        return;
    // The limit's timer may be the caller: it is replaced by the next fetch.
    m_fetching.reset();
    m_fetched = std::make_pair(key, detail);
    m_fetchedOn = begun;
    update();
}

void Inspector::focusPanel(bool draft)
{
    if (!m_panel)
        return;
    QWidget* focus = QApplication::focusWidget();
    if (draft) {
        // A draft's title takes the typing.
        if (m_content && !(focus && m_panel->isAncestorOf(focus))) {
            // The title, whichever editor it is typed in (a draft's is a phrase
            // field); else the first line of text.
            const auto fields = m_content->findChildren<QLineEdit*>();
            if (auto* title = m_content->findChild<QWidget*>(u"title"_s))
                title->setFocus(Qt::OtherFocusReason);
            else if (!fields.isEmpty())
                fields.first()->setFocus(Qt::OtherFocusReason);
            else
                m_content->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    // Otherwise no field of the panel holds the focus: the canvas keeps the keyboard.
    if (focus && m_panel->isAncestorOf(focus))
        focus->clearFocus();
}

void Inspector::hide()
{
    const bool wasRange = pinned();
    if (wasRange) {
        // The range panel's content is replaced only when something else shows.
        inspectorcontent::closeRangePanel(m_content);
        RangeHalo::shared().hide(0.1);
        if (m_rangeFaded)
            RangeHalo::shared().clearFaded();
    }
    m_shownKey.reset();
    // What was read for the card goes with it; the next opening reads the
    // model's cache of its own scope.
    m_fetched.reset();
    m_heldTyping.clear();
    if (m_model)
        m_model->rangePanel().setHeld({});
    m_rangeDocked = false;
    if (m_rangeFaded) {
        m_rangeFaded = false;
        if (m_panel)
            m_panel->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    if (!m_panel || !m_panel->isVisible())
        return;
    QPointer<Inspector> self(this);
    ViewEffect* effect = ViewEffect::on(m_panel);
    m_fade.start(m_fade.value(), 0, Animation::linear(wasRange ? 0.1 : 0.12), [self, effect] {
        if (!self || !self->m_panel)
            return;
        effect->setOpacity(self->m_fade.value());
        if (self->m_fade.isRunning())
            return;
        // Something shown again meanwhile keeps the panel.
        const bool nothing
            = !self->m_model || !self->m_model->editState().selection() || self->m_model->calendarCovered();
        if (!self->m_shownKey && nothing) {
            self->m_panel->hide();
            self->focusPanel(false);
        }
    });
}

// ---- Typing ----

bool Inspector::passTyping(const std::optional<QString>& text)
{
    if (!m_panel || !m_model)
        return false;
    if (!pinned() || !m_model->gridDrafts().drafting())
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus && m_panel->isAncestorOf(focus) && isTextField(focus)) {
        flushTyping(focus);
        if (text)
            insertInto(focus, *text);
        else
            backspaceIn(focus);
    } else if (const auto typed = m_model->gridDrafts().draftTyped()) {
        const QString next = text ? *typed + *text : inspector::droppingLastCharacter(*typed);
        m_model->gridDrafts().setDraftTyped(next);
        m_model->rangePanel().setTyped(next);
    } else {
        m_heldTyping = text ? m_heldTyping + *text : inspector::droppingLastCharacter(m_heldTyping);
        m_model->rangePanel().setHeld(m_heldTyping);
    }
    return true;
}

void Inspector::flushTyping(QWidget* field)
{
    if (m_heldTyping.isEmpty() || !field)
        return;
    const QString held = std::exchange(m_heldTyping, QString());
    if (m_model)
        m_model->rangePanel().setHeld({});
    insertInto(field, held);
}

void Inspector::clearTyping()
{
    m_heldTyping.clear();
    if (m_model)
        m_model->rangePanel().setHeld({});
}

bool Inspector::showsRange(const QWidget* window) const
{
    return window && m_panel && (window == m_panel || m_panel->isAncestorOf(window)) && pinned();
}

bool Inspector::endTyping()
{
    if (!m_panel || !m_panel->isVisible())
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !m_panel->isAncestorOf(focus) || !isTextField(focus))
        return false;
    focus->clearFocus();
    return !(m_model && m_model->gridDrafts().drafting());
}
