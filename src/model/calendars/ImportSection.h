#pragma once

#include "model/core/ModelSection.h"
#include "model/core/ServerScope.h"
#include "net/AdminAPI.h"
#include "records/CalendarInfo.h"
#include "records/CalendarSubscription.h"
#include "records/IcsPreview.h"
#include "records/ImportResult.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

template <typename T> class Tried;

/// Calendar files, invitations and subscriptions on the server: the calendars
/// an import may go to, the server's reading of a file, importing it,
/// answering an invitation file, and the account's calendar subscriptions. It
/// holds no state of its own: the sheets that show these (the opened-item
/// and subscriptions sheets) keep theirs, and show what came of each command.
///
/// Each command runs under the scope the sheet took when it opened and says
/// what came of it (model/core/Tried.h); once that scope ended it sends nothing
/// and throws `ScopeEnded`, an answer on its way included.
class ImportSection final : private ModelSection {
public:
    explicit ImportSection(CalendarModel& core);

    /// The account's calendars: the model's, else the server's (asked for
    /// the caller only, not kept); none when that request fails.
    QCoro::Task<QList<CalendarInfo>> calendars(ServerScope begun);
    /// The server's reading of a calendar file's whole text.
    QCoro::Task<Tried<IcsPreview>> readFile(ServerScope begun, QString text);
    /// Imports a calendar file's whole text into a calendar.
    QCoro::Task<Tried<ImportResult>> importFile(ServerScope begun, QString text, QString calendarId);
    /// Answers the invitation of a calendar file ("accepted", "tentative",
    /// "declined"), into `calendarId` when the server found no event of it,
    /// and reads the calendar again. The reply the server made for the
    /// organizer goes to the mail program (`MailProgram`), titled `title`,
    /// after a switch too: the mail program is the user's, not the account's.
    QCoro::Task<Tried<void>> answerInvitation(
        ServerScope begun, QString text, QString response, std::optional<QString> calendarId, QString title);
    QCoro::Task<Tried<QList<CalendarSubscription>>> subscriptions(ServerScope begun);
    /// Subscribes a calendar to a link, as it came (the server reads
    /// "webcal" and "webcals" itself).
    QCoro::Task<Tried<void>> subscribe(ServerScope begun, QString url, QString calendarId);
    QCoro::Task<Tried<void>> moveSubscription(ServerScope begun, QString id, QString calendarId);
    QCoro::Task<Tried<void>> refreshSubscription(ServerScope begun, QString id);
    QCoro::Task<Tried<void>> unsubscribe(ServerScope begun, QString id);
};
