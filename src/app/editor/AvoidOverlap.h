#pragma once

#include "records/StructureSettings.h"
#include "ui/settings/SECountSelect.h"

#include <QPointer>
#include <QWidget>

class CalendarModel;
class QVBoxLayout;
class TolvaButton;
class TolvaLabel;
class TolvaSwitch;

/// Opens the settings on their "Avoid Clashes" tab: the sheet opens unless
/// it is open already (the model's rules for opening it apply), and the tab
/// switches either way.
void openAvoidOverlap(CalendarModel& model);

/// Which calendars availability avoids, as a count select over the account's
/// avoidable calendars (those hidden from the sidebar in their own group).
/// It keeps no choice: every change goes out through changed() as a new
/// value, `all` whenever every avoidable calendar is chosen, and the ids of
/// calendars no longer avoidable are dropped by the first change. Disabled
/// while no calendar can be avoided. Follows the model's calendars at once.
class AvoidCalendarsSelect : public QWidget {
    Q_OBJECT

public:
    using Noun = SECountSelect::Noun;
    static Noun defaultNoun();

    /// The select's options: the avoidable calendars, the shown and the hidden apart.
    struct Options {
        QList<SEOption> shown;
        QList<SEOption> hidden;
        /// Every avoidable id, in the model's order.
        QStringList ids;
        friend bool operator==(const Options&, const Options&) = default;
    };
    static Options options(const CalendarModel& model);
    /// The ids shown as chosen for `selected`.
    static QStringList chosen(const StructureSettings::CalendarIds& selected, const QStringList& avoidable);
    /// The value a new list from the select stands for.
    static StructureSettings::CalendarIds result(const QStringList& picked, const QStringList& avoidable);

    AvoidCalendarsSelect(CalendarModel& model, const StructureSettings::CalendarIds& selected,
        const Noun& noun = defaultNoun(), QWidget* parent = nullptr);

    void setSelected(const StructureSettings::CalendarIds& selected);
    SECountSelect* select() const { return m_select; }

Q_SIGNALS:
    void changed(const StructureSettings::CalendarIds& ids);

private:
    void rebuild();

    QPointer<CalendarModel> m_model;
    StructureSettings::CalendarIds m_selected;
    Noun m_noun;
    Options m_options;
    SECountSelect* m_select = nullptr;
    QVBoxLayout* m_layout;
};

/// A feature's own choice of calendars to avoid, or the account's: a switch
/// "Override for “name”" and, while it is on, the checklist; while it is off,
/// a "Go to Settings" button that opens the account's choice. It keeps
/// nothing: ownChanged() and changed() report, the owner passes back.
class AvoidOverlapField : public QWidget {
    Q_OBJECT

public:
    AvoidOverlapField(CalendarModel& model, const QString& name, bool own,
        const StructureSettings::CalendarIds& selected,
        const AvoidCalendarsSelect::Noun& noun = AvoidCalendarsSelect::defaultNoun(), QWidget* parent = nullptr);

    void set(bool own, const StructureSettings::CalendarIds& selected);
    bool own() const { return m_own; }
    AvoidCalendarsSelect* checklist() const { return m_checklist; }
    TolvaButton* settingsButton() const { return m_settings; }
    TolvaSwitch* overrideSwitch() const { return m_switch; }
    TolvaLabel* overrideLabel() const { return m_label; }

Q_SIGNALS:
    void ownChanged(bool own);
    void changed(const StructureSettings::CalendarIds& ids);

private:
    void showTop();

    QPointer<CalendarModel> m_model;
    bool m_own;
    StructureSettings::CalendarIds m_selected;
    AvoidCalendarsSelect::Noun m_noun;
    QVBoxLayout* m_column;
    AvoidCalendarsSelect* m_checklist = nullptr;
    TolvaButton* m_settings = nullptr;
    TolvaLabel* m_label;
    TolvaSwitch* m_switch;
};
