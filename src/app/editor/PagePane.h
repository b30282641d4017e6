#pragma once

#include "app/editor/PageEdits.h"
#include "records/AdminPage.h"
#include "records/Structure.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CalendarModel;
class EditorCard;
class EditorSection;
class EditorTextArea;
class LengthsField;
class MenuField;
class OverridesSection;
class PageUpTo;
class PrefixedField;
class SwitchRow;
class TimeOfDayField;
class TolvaMinutesSlider;
class TolvaTextField;
class TolvaValueField;
class UnitStepper;
class WeekdayPicker;

/// The editor of one booking page of a structure: its name, address and
/// lengths, how far ahead and how densely it is booked, the times it hides,
/// where bookings go and meet, its link and password, what its public page
/// shows, and its own values for some of the structure's settings. It is
/// shown with the structure and page as the model's drafted() gives them and
/// never talks to the server: every row writes one change of the page into
/// the model's settings draft (the password into the draft's page patch
/// only), and the host draws it again from the drafted structure.
class PagePane : public QWidget {
    Q_OBJECT

public:
    PagePane(CalendarModel& model, const Structure& structure, const AdminPage& page, QWidget* parent = nullptr);

    /// The page drawn anew (the draft changed, or the server's copy).
    void setPage(const Structure& structure, const AdminPage& page);
    const Structure& structure() const { return m_structure; }
    const AdminPage& page() const { return m_page; }
    /// The values of the last drawing.
    const pageedits::Shown& shown() const { return m_shown; }

    // The view's own state, which survives redrawings of the same page.
    bool overridesOpen() const { return m_overridesOpen; }
    bool passwordOn() const { return m_passwordOn; }
    /// The password as typed; it lives here and in the draft's page patch only.
    QString password() const { return m_password; }

    // The parts, for the hosts and tests.
    TolvaValueField* nameField() const { return m_name; }
    PrefixedField* slugField() const { return m_slug; }
    EditorTextArea* descriptionField() const { return m_description; }
    QWidget* lengthsRow() const { return m_lengthsRow; }
    LengthsField* lengthsField() const { return m_lengths; }
    QWidget* defaultLengthRow() const { return m_defaultRow; }
    MenuField* defaultLength() const { return m_default; }
    SwitchRow* allowLengthRow() const { return m_allowLength; }
    PageUpTo* upTo() const { return m_upTo; }
    TolvaMinutesSlider* gap() const { return m_gap; }
    QWidget* slotStepRow() const { return m_stepRow; }
    UnitStepper* slotStep() const { return m_step; }
    UnitStepper* minimumNotice() const { return m_notice; }
    EditorSection* limitsSection() const { return m_limits; }
    TimeOfDayField* hideAfter() const { return m_after; }
    TimeOfDayField* hideBefore() const { return m_before; }
    WeekdayPicker* hideDays() const { return m_days; }
    MenuField* bookingsCalendar() const { return m_calendar; }
    MenuField* kindMenu() const { return m_kind; }
    MenuField* resourceMenu() const { return m_resource; }
    TolvaValueField* placeName() const { return m_placeName; }
    TolvaValueField* placeDetails() const { return m_details; }
    SwitchRow* confirmationRow() const { return m_confirmation; }
    SwitchRow* linkRow() const { return m_link; }
    SwitchRow* passwordRow() const { return m_passwordSwitch; }
    TolvaTextField* passwordField() const { return m_passwordField; }
    QList<SwitchRow*> displayRows() const { return m_display; }
    OverridesSection* overrides() const { return m_overrides; }

private:
    using Change = std::function<void(QJsonObject&)>;

    /// Hands one change of the page's JSON object to the settings draft.
    void save(const Change& change);
    /// Sets (or removes) one of the page's own values for its structure's settings.
    void override(const QString& group, const QString& key, const std::optional<QJsonValue>& value);
    void saveLengths(const QList<int>& lengths, std::optional<int> first);
    void saveHide(const QString& key, const std::optional<QJsonValue>& value);
    void toggleDay(int day);
    void setPassword(const std::optional<QJsonValue>& value);
    void saveBookTo(const QString& key, const QString& value);
    void setKey(const QString& key, const QJsonValue& value);

    void build();
    void buildDetails(EditorCard* card);
    void buildPacing(EditorCard* card);
    void buildLimits(EditorCard* card);
    void buildBooking(EditorCard* card);
    void buildLink(EditorCard* card);
    void buildSlots(EditorCard* card);
    void showValues();
    pageedits::Shown work() const;

    QPointer<CalendarModel> m_model;
    Structure m_structure;
    AdminPage m_page;
    pageedits::Shown m_shown;
    bool m_overridesOpen = false;
    bool m_passwordOn = false;
    QString m_password;

    TolvaValueField* m_name = nullptr;
    PrefixedField* m_slug = nullptr;
    EditorTextArea* m_description = nullptr;
    QWidget* m_lengthsRow = nullptr;
    LengthsField* m_lengths = nullptr;
    QWidget* m_defaultRow = nullptr;
    MenuField* m_default = nullptr;
    SwitchRow* m_allowLength = nullptr;
    PageUpTo* m_upTo = nullptr;
    TolvaMinutesSlider* m_gap = nullptr;
    QWidget* m_stepRow = nullptr;
    UnitStepper* m_step = nullptr;
    UnitStepper* m_notice = nullptr;
    EditorSection* m_limits = nullptr;
    TimeOfDayField* m_after = nullptr;
    TimeOfDayField* m_before = nullptr;
    WeekdayPicker* m_days = nullptr;
    MenuField* m_calendar = nullptr;
    MenuField* m_kind = nullptr;
    MenuField* m_resource = nullptr;
    TolvaValueField* m_placeName = nullptr;
    TolvaValueField* m_details = nullptr;
    SwitchRow* m_confirmation = nullptr;
    SwitchRow* m_link = nullptr;
    SwitchRow* m_passwordSwitch = nullptr;
    TolvaTextField* m_passwordField = nullptr;
    QList<SwitchRow*> m_display;
    OverridesSection* m_overrides = nullptr;
};
