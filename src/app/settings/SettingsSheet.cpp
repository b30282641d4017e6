/*
 * Builds one settings tab as a single card in a scroll area and swaps the card when the parts to
 * show change. shape() condenses what decides those parts into a string, which model notices and a
 * finished invite-code load compare with m_shape. A difference leads to rebuild(), which empties
 * the stack and fills a new card through the add methods; otherwise the widgets in place take the
 * newer values. The admin answer and the codes live in the sheet itself, so a rebuilt card starts
 * from them. m_loads numbers the loads, so that an overtaken answer is dropped.
 */
#include "app/settings/SettingsSheet.h"

#include "app/editor/AvoidOverlap.h"
#include "app/settings/ArchivedSection.h"
#include "app/settings/CalendarsCard.h"
#include "app/settings/CalendarsInUse.h"
#include "app/settings/CreateCalendarsButton.h"
#include "app/settings/IntegrationRow.h"
#include "app/settings/InviteCodes.h"
#include "app/settings/NotifierSetting.h"
#include "app/settings/PersonalInformation.h"
#include "app/settings/SettingsChoices.h"
#include "app/settings/SharingSettings.h"
#include "app/settings/Updates.h"
#include "app/update/AppUpdater.h"
#include "model/accounts/AccountsSection.h"
#include "model/accounts/ServerAdminSection.h"
#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "model/preferences/AvoidOverlapSection.h"
#include "model/preferences/PreferencesSection.h"
#include "ui/controls/EditorCard.h"
#include "ui/controls/EditorRow.h"
#include "ui/controls/EditorSection.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaOptionsDropdown.h"
#include "ui/controls/TolvaSegmented.h"

#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QList<TolvaOptionsDropdown::Option> settingsSheetOptions(const QList<settingschoices::Option>& options)
{
    QList<TolvaOptionsDropdown::Option> out;
    for (const settingschoices::Option& option : options)
        out.append({ option.id, option.label });
    return out;
}

// No calendar gives an empty string, so each of the three ids keeps its place in the shape.
QString settingsSheetCalendarId(const std::optional<GoogleStatus::Calendar>& calendar)
{
    return calendar ? calendar->id : QString();
}

} // namespace

// m_stack has to exist before rebuild() runs, as rebuild() fills it. m_connection is taken at the
// start, so the first notice counts as a change of connection only if the connection really
// differs.
SettingsSheet::SettingsSheet(CalendarModel& model, SettingsTab tab, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_tab(tab)
    , m_connection(model.connection())
    , m_scroll(new QScrollArea)
{
    setObjectName(u"settingsSheet"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The inner widget grows to the viewport's height, which gives the stretches around a short
    // card room to centre it.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* inner = new QWidget;
    inner->setAutoFillBackground(false);
    m_stack = new QVBoxLayout(inner);
    m_stack->setContentsMargins(16, 20, 16, 20);
    m_stack->setSpacing(8);
    // QScrollArea wants the widget's layout in place before setWidget(), so m_stack is made first.
    m_scroll->setWidget(inner);
    // The page's ground shows through (setWidget turns the fill on).
    inner->setAutoFillBackground(false);
    layout->addWidget(m_scroll);
    followModel();
    rebuild();
}

// Sets up two observers. The first follows what can change the tab's parts and chooses between a
// rebuild and an update in place. The second only writes preference values into existing controls.
void SettingsSheet::followModel()
{
    using F = CalendarModel::Field;
    m_model->observe(this, { F::Google, F::ICloud, F::CalendarInfos, F::Connection }, [this] {
        if (!m_model)
            return;
        // This comes before the shape is compared: connectionChanged() resets m_instanceAdmin,
        // which shape() reads, and the old server's answer would otherwise decide the new parts.
        if (m_model->connection() != m_connection)
            connectionChanged();
        // On the calendars tab, a bookings calendar that changes from id "a" to "b" alters the
        // shape and ends in a rebuild. A status change that leaves the shape equal goes on to the
        // setters below.
        if (shape() != m_shape) {
            rebuild();
            return;
        }
        // The same parts: the ones that show the status take the newer one.
        if (const std::optional<GoogleStatus> google = m_model->calendars().google()) {
            // Null when the current tab has no such part, because clearContent() resets the
            // pointer and only addCalendars() sets it.
            if (m_calendarsCard)
                m_calendarsCard->setGoogle(*google);
            if (m_inUse)
                m_inUse->setGoogle(*google);
        }
    });
    // The settings rows show the model's value in place, so the choices
    // being edited beside them stay.
    m_model->observe(this, { F::AvoidOverlap, F::FirstWeekday, F::TranslucentSidebar, F::ExtraRoundedCorners }, [this] {
        if (!m_model || !m_card)
            return;
        // Found by the object name that addCalendars() gives it; the two strings must stay equal.
        // The id is the weekday's number as text, the same form as at construction.
        if (auto* weekStart = m_card->findChild<TolvaOptionsDropdown*>(u"startWeekOn"_s))
            weekStart->setSelected(QString::number(m_model->firstWeekday()));
        if (auto* avoid = m_card->findChild<AvoidCalendarsSelect*>())
            avoid->setSelected(m_model->avoidOverlap().ids());
        for (EditorSection* section : m_card->findChildren<EditorSection*>()) {
            // The switches are told apart by their titles, so these texts must match the ones in
            // addExperimental(). Changing one side alone would leave that switch without updates
            // from the model.
            if (section->titleLabel()->text() == u"Translucent sidebar"_s)
                section->setOn(m_model->preferences().translucentSidebar());
            else if (section->titleLabel()->text() == u"Extra rounded corners"_s)
                section->setOn(m_model->preferences().extraRoundedCorners());
        }
    });
}

// Two equal shapes mean that the card may stay. Whatever the sheet hands to a part only at
// construction has to be included here, or a change of it would not reach the part through the
// sheet.
QString SettingsSheet::shape() const
{
    const std::optional<GoogleStatus> google = m_model->calendars().google();
    const std::optional<ICloudStatus> icloud = m_model->calendars().icloud();
    QStringList parts
        = settingschoices::tabContents(m_tab, google, icloud, m_model->accounts().lacksOwnCalendars(), m_instanceAdmin);
    // Other tabs add neither the status words nor the ids to their shape. Here they count, since
    // IntegrationRow and ICloudRow get their status from the sheet only when they are built.
    if (m_tab == SettingsTab::calendars) {
        if (google)
            parts << settingschoices::googleWord(*google) << settingsSheetCalendarId(google->availabilityCalendar)
                  << settingsSheetCalendarId(google->manualCalendar)
                  << settingsSheetCalendarId(google->bookingsCalendar);
        if (icloud)
            parts << settingschoices::icloudWord(*icloud) << icloud->username.value_or(QString());
    }
    // The separator keeps neighbours apart: without it the parts "ab", "c" and "a", "bc" would
    // both join to "abc" and a needed rebuild would not happen.
    return parts.join(u'\u001f');
}

void SettingsSheet::setTab(SettingsTab tab)
{
    // Picking the current tab again must not rebuild, which would throw away what is being edited
    // in the card.
    if (tab == m_tab)
        return;
    m_tab = tab;
    // Shapes are not compared here: shape() does not add the tab itself, so two tabs with the same
    // list of parts would look equal.
    rebuild();
}

// Qt sends a show event each time the sheet appears, but the reading here happens once per sheet.
// m_reloaded also tells connectionChanged() that the sheet has been shown, so that a sheet still
// unseen asks the server nothing.
void SettingsSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_reloaded || !m_model)
        return;
    m_reloaded = true;
    // Both statuses are read side by side.
    m_model->accounts().reloadICloud();
    m_model->accounts().reloadGoogle();
    // The task is not awaited. A QCoro task starts at once and runs on after its handle is
    // dropped, so the show event returns while the answer is still out.
    loadInviteCodes();
}

// Raising m_loads cuts off a load that is still waiting: one that began as number 3 finds m_loads
// at 4, its current() turns false, and it ends without writing a member.
void SettingsSheet::connectionChanged()
{
    m_connection = m_model->connection();
    // Nothing of the old server's answer may reach the new one.
    ++m_loads;
    m_instanceAdmin = false;
    m_inviteCodes.clear();
    m_inviteError.reset();
    // The widgets are emptied directly, because the shape may come out equal and then no rebuild
    // follows.
    if (m_codes)
        m_codes->setCodes({}, std::nullopt);
    if (m_updates)
        m_updates->setInstanceAdmin(false);
    if (m_reloaded)
        loadInviteCodes();
}

// Asks first whether the account is an administrator, then for the codes. The sheet may be
// destroyed or start another load during either wait, so current() is tested after each one before
// a member is touched.
QCoro::Task<void> SettingsSheet::loadInviteCodes()
{
    QPointer<SettingsSheet> self(this);
    const quint64 load = ++m_loads;
    // Tests self before m_loads, as the count belongs to the sheet and cannot be read once the
    // sheet is gone.
    const auto current = [self, load] { return self && self->m_loads == load; };
    if (!m_model || !m_model->connection()) {
        m_instanceAdmin = false;
        if (shape() != m_shape)
            rebuild();
        co_return;
    }
    // Both questions use this one scope, so the admin answer and the codes come from the same
    // server even if the model moves to another in between.
    const ServerScope begun = m_model->scope();
    // A failed question leaves the sheet as it is.
    QCoro::Task<Tried<bool>> asking = begun->serverAdmin().isInstanceAdmin(begun);
    const Tried<bool> admin = co_await std::move(asking);
    if (!admin || !current())
        co_return;
    m_instanceAdmin = *admin;
    if (!*admin) {
        m_inviteCodes.clear();
    } else {
        QCoro::Task<Tried<QList<InviteCode>>> reading = begun->serverAdmin().inviteCodes(begun);
        const Tried<QList<InviteCode>> codes = co_await std::move(reading);
        if (!current())
            co_return;
        // A failed read sets the error but keeps the codes read before: with three codes from an
        // earlier load, InviteCodes gets those three and the message. A read that works replaces
        // the list and clears the error.
        if (codes) {
            m_inviteCodes = *codes;
            m_inviteError.reset();
        } else {
            m_inviteError = codes.failure();
        }
    }
    // The widgets in place take the result first. If it also changes the parts, rebuild() makes
    // new widgets from the same members, so both ways end with the same values.
    if (m_codes)
        m_codes->setCodes(m_inviteCodes, m_inviteError);
    if (m_updates)
        m_updates->setInstanceAdmin(m_instanceAdmin);
    if (shape() != m_shape)
        rebuild();
}

// Replaces the whole content of the tab. The order matters: the shape and contents are settled
// first, then the old widgets go, then the add methods run, which read m_contents and set the
// pointers that clearContent() resets.
void SettingsSheet::rebuild()
{
    if (!m_model)
        return;
    CalendarModel& model = *m_model;
    // Kept at the moment of building, so later comparisons are made against what the card was
    // built from.
    m_shape = shape();
    const std::optional<GoogleStatus> google = model.calendars().google();
    const std::optional<ICloudStatus> icloud = model.calendars().icloud();
    m_contents
        = settingschoices::tabContents(m_tab, google, icloud, model.accounts().lacksOwnCalendars(), m_instanceAdmin);
    clearContent();

    // The card with the tab's content.
    m_card = new EditorCard(false);
    // There is no default case, so a new tab needs its own case here; otherwise its card stays
    // empty.
    switch (m_tab) {
    case SettingsTab::application:
        addAppearance();
        break;
    case SettingsTab::notifications:
        addNotifications();
        break;
    case SettingsTab::calendars:
        addCalendars(google, icloud);
        break;
    case SettingsTab::avoidOverlap:
        addAvoidClashes();
        break;
    case SettingsTab::calendarSharing:
        m_card->addWidget(new SharingSettings(model));
        break;
    case SettingsTab::archive:
        m_card->addWidget(new ArchivedSection(model));
        break;
    case SettingsTab::account:
        addAccount();
        break;
    case SettingsTab::updates:
        addUpdates();
        break;
    case SettingsTab::experimental:
        addExperimental();
        break;
    }
    // A short card sits in the middle of the page; a long one scrolls.
    m_stack->addStretch(1);
    m_stack->addWidget(m_card);
    // The button goes in between the card and the lower stretch, so the two are centred as one
    // group.
    if (m_tab == SettingsTab::account)
        addSignOut();
    m_stack->addStretch(1);
}

void SettingsSheet::clearContent()
{
    // Out with the old content (later: a click inside it may still be running).
    while (QLayoutItem* item = m_stack->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Taking an item out of a layout does not hide its widget, and the deletion comes only
            // later, so without this the old card would show under the new one.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() passes the item to the caller. Deleting it does not delete its widget, and a
        // stretch has no widget at all.
        delete item;
    }
    // The old widgets live until the deferred deletion runs, so these pointers would not be null
    // yet. Resetting them keeps newer values from going to widgets on their way out.
    m_calendarsCard.clear();
    m_inUse.clear();
    m_codes.clear();
    m_updates.clear();
    m_signOut = nullptr;
}

void SettingsSheet::addAppearance()
{
    CalendarModel& model = *m_model;
    QPointer<CalendarModel> guarded = m_model;
    auto* section = new EditorSection(u"Appearance"_s, true);
    QList<TolvaSegmented::Option> options;
    for (AppAppearance appearance : allCases<AppAppearance>())
        options.append({ toString(appearance), title(appearance) });
    // With darkOnly set, the choices Automatic and Light stay in the list but are passed as
    // unavailable.
    QVariantList unavailable;
    if (appAppearance::darkOnly)
        unavailable = { toString(AppAppearance::Automatic), toString(AppAppearance::Light) };
    auto* control = new TolvaSegmented(
        options, toString(appAppearance::effective(model.preferences().appearance())), false, 26, unavailable);
    connect(control, &TolvaSegmented::chosen, this, [guarded](const QVariant& value) {
        // A value that names no appearance gives nullopt and leaves the preference as it was.
        if (const std::optional<AppAppearance> appearance = fromString<AppAppearance>(value.toString());
            guarded && appearance)
            guarded->preferences().setAppearance(*appearance);
    });
    section->addWidget(control);
    m_card->addWidget(section);
}

void SettingsSheet::addNotifications()
{
    auto* section = new EditorSection(u"Notifications"_s, true);
    section->addWidget(new NotifierSetting(*m_model));
    m_card->addWidget(section);
}

// The week start is added in every case; the rest depends on m_contents, which rebuild() has just
// worked out from these same two statuses.
void SettingsSheet::addCalendars(const std::optional<GoogleStatus>& google, const std::optional<ICloudStatus>& icloud)
{
    CalendarModel& model = *m_model;
    QPointer<CalendarModel> guarded = m_model;
    auto* weekStart = new TolvaOptionsDropdown(
        settingsSheetOptions(settingschoices::weekdayOptions(QLocale())), QString::number(model.firstWeekday()));
    weekStart->setObjectName(u"startWeekOn"_s);
    connect(weekStart, &TolvaOptionsDropdown::chosen, this, [guarded](const QString& id) {
        if (guarded)
            guarded->setFirstWeekday(settingschoices::weekdayFromId(id));
    });
    m_card->addWidget(new EditorRow(u"Start week on"_s, weekStart));
    if (!m_contents.contains(u"Calendar Integration"_s))
        return;
    auto* section = new EditorSection(u"Calendar Integration"_s);
    if (google)
        section->addWidget(new IntegrationRow(model, *google));
    if (icloud)
        section->addWidget(new ICloudRow(model, *icloud));
    if (m_contents.contains(u"Create calendars"_s))
        section->addWidget(new CreateCalendarsButton(model));
    // This card and the list below dereference google without a test, so tabContents() may name
    // them only when there is a Google status.
    if (m_contents.contains(u"Calendars card"_s)) {
        m_calendarsCard = new CalendarsCard(model, *google);
        section->addWidget(m_calendarsCard);
    }
    if (m_contents.contains(u"Calendars in use"_s)) {
        m_inUse = new CalendarsInUse(model, *google);
        section->addWidget(m_inUse);
    }
    m_card->addWidget(section);
}

void SettingsSheet::addAvoidClashes()
{
    CalendarModel& model = *m_model;
    QPointer<CalendarModel> guarded = m_model;
    auto* section = new EditorSection(u"Avoid Clashes"_s, true);
    auto* select = new AvoidCalendarsSelect(model, model.avoidOverlap().ids(), { u"Calendar"_s, u"Calendars"_s });
    // The choice goes to the model, not into the sheet; the second observer in followModel()
    // brings the model's value back to the control.
    connect(select, &AvoidCalendarsSelect::changed, this, [guarded](const StructureSettings::CalendarIds& ids) {
        if (guarded)
            guarded->avoidOverlap().set(ids);
    });
    section->addWidget(select);
    m_card->addWidget(section);
}

void SettingsSheet::addAccount()
{
    CalendarModel& model = *m_model;
    QPointer<SettingsSheet> self(this);
    auto* personal = new EditorSection(u"Personal Information"_s, true);
    personal->addWidget(new PersonalInformation(model));
    m_card->addWidget(personal);
    auto* account = new EditorSection(u"My Account"_s);
    account->addWidget(new MyAccount(model));
    m_card->addWidget(account);
    // A card built before the admin answer arrives has no such section. When the answer changes
    // the shape, loadInviteCodes() rebuilds and the section appears with the codes already read.
    if (m_instanceAdmin) {
        auto* invites = new EditorSection(u"Invite codes"_s);
        m_codes = new InviteCodes(model, m_inviteCodes, m_inviteError, [self]() -> QCoro::Task<void> {
            // self is read only before the wait. Captures belong to the closure and not to the
            // coroutine, so nothing captured may be used after co_await.
            if (self) {
                QCoro::Task<void> loading = self->loadInviteCodes();
                co_await std::move(loading);
            }
        });
        invites->addWidget(m_codes);
        m_card->addWidget(invites);
    }
}

void SettingsSheet::addUpdates()
{
    auto* section = new EditorSection(u"Updates"_s, true);
    // Gets the admin answer as known so far; loadInviteCodes() and connectionChanged() pass later
    // ones on through m_updates.
    m_updates = new Updates(*m_model, m_instanceAdmin, AppUpdater::shared());
    section->addWidget(m_updates);
    m_card->addWidget(section);
}

void SettingsSheet::addExperimental()
{
    CalendarModel& model = *m_model;
    QPointer<CalendarModel> guarded = m_model;
    // The title is also the key by which followModel() finds this switch, and the same holds for
    // the next one.
    auto* translucent = new EditorSection(u"Translucent sidebar"_s, true, model.preferences().translucentSidebar());
    connect(translucent, &EditorSection::toggled, this, [guarded](bool on) {
        if (guarded)
            guarded->preferences().setTranslucentSidebar(on);
    });
    auto* rounded = new EditorSection(u"Extra rounded corners"_s, false, model.preferences().extraRoundedCorners());
    connect(rounded, &EditorSection::toggled, this, [guarded](bool on) {
        if (guarded)
            guarded->preferences().setExtraRoundedCorners(on);
    });
    m_card->addWidget(translucent);
    m_card->addWidget(rounded);
}

void SettingsSheet::addSignOut()
{
    QPointer<CalendarModel> guarded = m_model;
    m_signOut = new TolvaButton(u"Sign out"_s, TolvaButtonKind::secondary, false, true);
    m_signOut->setObjectName(u"signOut"_s);
    connect(m_signOut, &TolvaButton::clicked, this, [guarded] {
        if (!guarded)
            return;
        // The model lets go of its open sheet first and signs out after that.
        guarded->setSheet(std::nullopt);
        guarded->signOut();
    });
    m_stack->addWidget(m_signOut);
}
