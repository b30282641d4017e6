#pragma once

#include "model/core/ServerScope.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <optional>

class CalendarModel;
class ContentView;
class OpenedView;
class SubscriptionsView;

/// Shows the import sheets over the window's content: the opened-item sheet
/// while `Imports` holds an item, the subscriptions sheet while asked for;
/// both only while the model has a connection. Each opened item gets a sheet
/// of its own with fresh state; closing a sheet in any way clears what
/// asked for it (and the next waiting item comes up). A sheet belongs to the
/// server it was opened for: when the model moves to another, both close,
/// and what asked for them comes up afresh for the next server (its
/// calendars and subscriptions, nothing of the last one's choices).
class ImportSheets : public QObject {
    Q_OBJECT

public:
    ImportSheets(ContentView& view, CalendarModel& model);

    /// The sheet keys.
    static QString openedSheet();
    static QString subscriptionsSheet();

    OpenedView* openedView() const;
    SubscriptionsView* subscriptionsView() const;
    /// The host of a window's content, if it has one.
    static ImportSheets* of(const ContentView* view);

private:
    void sync();

    QPointer<ContentView> m_view;
    QPointer<CalendarModel> m_model;
    std::optional<QUuid> m_shownId;
    QPointer<OpenedView> m_opened;
    QPointer<SubscriptionsView> m_subscriptions;
    /// The scope the sheets up were opened under.
    ServerScope m_shownOn;
};
