// The rows of workspace resources on the calendar and the workspace
// commands: the combined week of a picked resource, a resource's bookings
// drawn as a marquee, a refused rename, and the question before joining.
// The commands are given through the model, as the sidebar's and the pages'
// controls give them; those controls have rows of their own.
#include "../UserActionsScene.h"

#include "app/modal/WindowModal.h"
#include "model/notifications/LinksSection.h"
#include "model/preferences/PreferencesSection.h"
#include "model/workspaces/WorkspacesSection.h"

namespace useractions {

namespace workspacerows {

    /// The demo's workspaces loaded, the week drawn and the server quiet.
    void ready(Scene& s)
    {
        QTRY_VERIFY_WITH_TIMEOUT(s.model().workspaces().resource(u"room4"_s), 8'000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.model().loading() && !s.model().refreshing(), 8'000);
        s.settle();
        s.server->clearRequests();
    }

    /// Presses the modal's button titled `press`, after noting the question's title.
    void answer(Scene& s, const QString& picture, const QString& press)
    {
        QTRY_VERIFY_WITH_TIMEOUT(WindowModal::shared().isUp(&s.window()), 5'000);
        QTest::qWait(500); // the card springs in
        s.seen.append(WindowModal::shared().questionTitle());
        if (!picture.isEmpty())
            s.pictureBothSchemes(picture);
        for (TolvaButton* button : WindowModal::shared().overlay()->findChildren<TolvaButton*>())
            if (button->text() == press && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
                QTRY_VERIFY_WITH_TIMEOUT(!WindowModal::shared().isUp(&s.window()), 5'000);
                return;
            }
        QFAIL(qPrintable(u"no button "_s + press));
    }

    QStringList titles(const QList<BookedEvent>& booked)
    {
        QStringList out;
        for (const BookedEvent& one : booked)
            out.append(one.event.eventId.value_or(QString()));
        return out;
    }

} // namespace workspacerows

void addWorkspaceRows(const Row& row)
{
    using namespace workspacerows;

    // Picking Room 4 puts one combined layer on the week: Room 4's open
    // mornings where the user is free too; letting go takes it away.
    row(
        "pick a resource and see the combined week",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            // The structure that stands for Room 4: the one the sidebar's row picks.
            const QString room4 = s.model().workspaces().structure(*s.model().workspaces().resource(u"room4"_s)).id;
            s.seen.append(room4);
            s.model().workspaces().showResources({ room4 }, false);
            QTRY_VERIFY_WITH_TIMEOUT(s.model().workspaces().combinedLayer(), 3'000);
            s.settle();
            s.pictureBothSchemes(u"end-to-end-workspace-combined-week"_s);
        },
        [](Scene& s) {
            const std::optional<StructureLayer> combined = s.model().workspaces().combinedLayer();
            QVERIFY(combined);
            QCOMPARE(combined->structure.name, u"Room 4 ∩ Me"_s);
            QCOMPARE(s.model().calendarLayersShown().last().id(), WorkspacesSection::combinedLayerId());
            QVERIFY(s.model().workspaces().showsCombination());
            // The store was asked for Room 4's free time over the load window.
            QTRY_VERIFY_WITH_TIMEOUT(
                !s.server->requestsTo(u"/api/v1/admin/resources/room4/availability"_s).isEmpty(), 3'000);
            s.model().workspaces().unpick(s.seen.value(0));
            QVERIFY(!s.model().workspaces().combinedLayer());
        });

    // Room 4 drawn as a marquee with its bookings shown: its timed, unheld
    // booking is among the marquee bookings, the held one is not.
    row(
        "show a resource's bookings as a marquee",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            s.model().preferences().setBookingsAsMarquee(true, u"room4"_s);
            s.model().workspaces().setShownBookings({ u"room4"_s });
            s.settle();
        },
        [](Scene& s) {
            const QStringList marquee = titles(s.model().workspaces().marqueeBookings());
            QVERIFY2(marquee.contains(u"room4-ana"_s), qPrintable(marquee.join(u", "_s)));
            QVERIFY(!marquee.contains(u"room4-lee"_s));
            QVERIFY(s.model().workspaces().overlayBookings().isEmpty());
            s.model().preferences().setBookingsAsMarquee(false, u"room4"_s);
            s.model().workspaces().setShownBookings({});
            QVERIFY(s.model().workspaces().marqueeBookings().isEmpty());
        });

    // A rename the server refuses (the user only visits the guild) shows the
    // refusal, and the name springs back.
    row(
        "rename a resource the server refuses",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            s.model().workspaces().renameResource(u"laser"_s, u"Big Laser"_s);
            s.seen.append(s.model().workspaces().resource(u"laser"_s)->name);
        },
        [](Scene& s) {
            QCOMPARE(s.seen.value(0), u"Big Laser"_s);
            QTRY_VERIFY_WITH_TIMEOUT(s.model().error(), 5'000);
            QTRY_COMPARE_WITH_TIMEOUT(s.model().workspaces().resource(u"laser"_s)->name, u"Laser Cutter"_s, 5'000);
            s.model().setError(std::nullopt);
        });

    // A join link for the other server asks first; "Cancel" leaves the
    // account and the workspaces as they were, and nothing is sent.
    row(
        "a join link asks first, then cancel",
        [](Scene& s) {
            ready(s);
            if (QTest::currentTestFailed())
                return;
            s.other->clearRequests();
            s.model().links().joinWorkspace(u"code-1"_s, s.server->origin());
            answer(s, u"end-to-end-workspace-join-question"_s, u"Cancel"_s);
        },
        [](Scene& s) {
            QVERIFY(s.seen.value(0).startsWith(u"Join a workspace on "_s));
            s.settle();
            QVERIFY(s.server->requestsTo(u"/api/v1/admin/workspaces/join"_s).isEmpty());
            QCOMPARE(s.model().connection()->origin, s.server->origin());
            QVERIFY(!s.model().error());
        });
}

} // namespace useractions
