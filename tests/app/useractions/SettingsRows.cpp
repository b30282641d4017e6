// The settings page: every tab reached through the tab column, the iCloud
// connection, the calendars in use and the instance's invite codes.
#include "UserActionsScene.h"

#include "app/pages/SettingsTabs.h"
#include "app/pages/TabbedColumnView.h"
#include "app/settings/ArchivedSection.h"
#include "app/settings/CalendarsInUse.h"
#include "app/settings/Checklist.h"
#include "app/settings/ConnectICloudModal.h"
#include "app/settings/IntegrationRow.h"
#include "app/settings/InviteCodes.h"
#include "model/calendars/CalendarsSection.h"
#include "ui/settings/SEOptionList.h"

#include <QScrollArea>

namespace useractions {

namespace settingsrows {

    TabbedColumnView* column(Scene& s)
    {
        for (TabbedColumnView* view : s.window().findChildren<TabbedColumnView*>())
            if (view->isVisible())
                return view;
        return nullptr;
    }

    SettingsSheet* sheet(Scene& s)
    {
        for (SettingsSheet* shown : s.window().findChildren<SettingsSheet*>())
            if (shown->isVisible())
                return shown;
        return nullptr;
    }

    /// Opens the settings with their key, wide enough for the tab column.
    void open(Scene& s)
    {
        SettingsPage::shared().setTab(SettingsTab::application);
        if (s.window().width() < 1300)
            s.window().resize(1400, s.window().height());
        s.key(Qt::Key_Comma, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(column(s) && column(s)->layout().wide, 5'000);
        QTRY_VERIFY_WITH_TIMEOUT(sheet(s), 5'000);
    }

    /// Picks `tab` with a click on its row of the column.
    void pick(Scene& s, SettingsTab tab)
    {
        QVERIFY(column(s));
        SettingsTabs* strip = column(s)->strip();
        s.clickThrough(strip, strip->rowRect(int(tab)).center());
        QTRY_COMPARE_WITH_TIMEOUT(SettingsPage::shared().tab(), tab, 3'000);
        QTRY_VERIFY_WITH_TIMEOUT(sheet(s) && sheet(s)->tab() == tab, 3'000);
    }

    /// Scrolls the sheet until `widget` is in sight, as the user would.
    void bringIntoView(Scene& s, QWidget* widget)
    {
        QVERIFY(widget);
        auto* scroll = sheet(s)->findChild<QScrollArea*>();
        QVERIFY(scroll);
        scroll->ensureWidgetVisible(widget, 20, 40);
        QTest::qWait(50);
    }

    void close(Scene& s)
    {
        if (WindowModal::shared().isUp()) {
            s.key(Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!WindowModal::shared().isUp(), 3'000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(WindowModal::shared().state() == WindowModal::State::Closed, 3'000);
        s.key(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!s.model().fullScreen(), 5'000);
        SettingsPage::shared().setTab(SettingsTab::application);
    }

    template <typename T> T* shownIn(QWidget* root)
    {
        for (T* found : root->findChildren<T*>())
            if (found->isVisible())
                return found;
        return nullptr;
    }

} // namespace settingsrows

void addSettingsRows(const Row& row)
{
    using namespace settingsrows;

    // Every tab of the column shows its own settings, the same sheet taking
    // each in turn; a picture of each in both schemes.
    row(
        "go through every settings tab",
        [](Scene& s) {
            open(s);
            if (QTest::currentTestFailed())
                return;
            QPointer<SettingsSheet> first = sheet(s);
            for (SettingsTab tab : allSettingsTabs()) {
                if (tab != SettingsTab::application)
                    pick(s, tab);
                // A check failed on the way (a picture's) ends the row here, the sheet checked before it is read.
                if (QTest::currentTestFailed())
                    return;
                QTRY_VERIFY_WITH_TIMEOUT(sheet(s), 3'000);
                QTRY_VERIFY_WITH_TIMEOUT(!sheet(s)->contents().isEmpty(), 3'000);
                s.seen.append(rawValue(tab) + u": "_s + sheet(s)->contents().join(u", "_s));
                if (tab == SettingsTab::account)
                    QTRY_VERIFY_WITH_TIMEOUT(sheet(s)->contents().contains(u"Invite codes"_s), 5'000);
                if (tab == SettingsTab::calendars)
                    QTRY_VERIFY_WITH_TIMEOUT(sheet(s)->contents().contains(u"iCloud"_s), 5'000);
                s.pictureBothSchemes(u"end-to-end-actions-settings-"_s + rawValue(tab));
            }
            s.seen.append(first == sheet(s) ? u"one sheet"_s : u"sheets made anew"_s);
        },
        [](Scene& s) {
            QVERIFY2(s.seen.contains(u"one sheet"_s), qPrintable(s.seen.join(u'\n')));
            QVERIFY(s.seen.contains(u"application: Appearance"_s));
            QVERIFY(s.seen.contains(u"archive: Archived"_s));
            QCOMPARE(SettingsPage::shared().tab(), SettingsTab::experimental);
            // The archive lists the demo's archived page and availability.
            pick(s, SettingsTab::archive);
            QVERIFY(sheet(s));
            QTRY_VERIFY_WITH_TIMEOUT(sheet(s)->findChildren<ArchivedRow*>().size() == 2, 5'000);
            close(s);
        });

    // Pressing on the column and dragging down picks each tab in turn.
    row(
        "drag along the settings tabs",
        [](Scene& s) {
            open(s);
            if (QTest::currentTestFailed())
                return;
            SettingsTabs* strip = column(s)->strip();
            const QPoint top = strip->mapTo(&s.window(), strip->rowRect(0).center());
            QTest::mousePress(s.window().windowHandle(), Qt::LeftButton, {}, top);
            for (int dy = 0; dy <= SettingsTabs::top(settingsTabs(), int(SettingsTab::updates)); dy += 4)
                QTest::mouseMove(s.window().windowHandle(), top + QPoint(0, dy));
            QTest::mouseRelease(s.window().windowHandle(), Qt::LeftButton, {},
                top + QPoint(0, SettingsTabs::top(settingsTabs(), int(SettingsTab::updates))));
        },
        [](Scene& s) {
            QTRY_COMPARE_WITH_TIMEOUT(SettingsPage::shared().tab(), SettingsTab::updates, 3'000);
            QTRY_COMPARE_WITH_TIMEOUT(sheet(s)->tab(), SettingsTab::updates, 3'000);
            close(s);
        });

    // The iCloud row opens the connect modal; the password goes to the server as typed.
    row(
        "connect iCloud in the settings",
        [](Scene& s) {
            open(s);
            if (QTest::currentTestFailed())
                return;
            pick(s, SettingsTab::calendars);
            QTRY_VERIFY_WITH_TIMEOUT(shownIn<ICloudRow>(sheet(s)), 5'000);
            bringIntoView(s, shownIn<ICloudRow>(sheet(s)));
            s.clickThrough(shownIn<ICloudRow>(sheet(s)));
            QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<ConnectICloudModal*>(WindowModal::shared().content()), 3'000);
            auto* modal = qobject_cast<ConnectICloudModal*>(WindowModal::shared().content());
            QTRY_VERIFY_WITH_TIMEOUT(modal->usernameField()->editor()->hasFocus(), 3'000);
            QTest::keyClicks(modal->usernameField()->editor(), u"ana@icloud.test"_s);
            QTest::keyClick(modal->usernameField()->editor(), Qt::Key_Return);
            QTRY_VERIFY(modal->passwordField()->hasFocus());
            QTest::keyClicks(modal->passwordField(), u"abcd-efgh"_s);
            s.pictureBothSchemes(u"end-to-end-actions-settings-icloud-modal"_s);
            s.clickThrough(modal->connectButton());
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(!WindowModal::shared().isUp(), 5'000);
            QCOMPARE(s.demo->icloudPassword(), u"abcd-efgh"_s);
            QTRY_VERIFY_WITH_TIMEOUT(
                shownIn<ICloudRow>(sheet(s)) && shownIn<ICloudRow>(sheet(s))->word() == u"Connected"_s, 5'000);
            close(s);
        });

    // The checklist of calendars in use opens in a popover; a tick sends the disabled list.
    row(
        "untick a calendar in use",
        [](Scene& s) {
            open(s);
            if (QTest::currentTestFailed())
                return;
            pick(s, SettingsTab::calendars);
            // The sheet builds its sections again when a status it reads
            // on showing arrives: the list is found afresh after each wait.
            const auto checklist = [&s] { return sheet(s)->calendarsInUse()->checklist(); };
            QTRY_VERIFY_WITH_TIMEOUT(s.model().calendars().google() && s.model().calendars().icloud(), 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(sheet(s)->calendarsInUse(), 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(checklist()->face()->isEnabled(), 5'000);
            bringIntoView(s, checklist()->face());
            s.clickThrough(checklist()->face());
            QTRY_VERIFY_WITH_TIMEOUT(sheet(s)->calendarsInUse() && checklist()->isOpen(), 3'000);
            s.pictureBothSchemes(u"end-to-end-actions-settings-checklist"_s);
            SEOptionList* list = checklist()->list();
            QVERIFY(list);
            const QString id = checklist()->selected().value(0);
            s.seen = { id };
            // The row of that id: the header's height, then one row after another.
            QPoint at;
            for (int y = 0; y < list->rows()->height(); y += 4)
                if (list->idAt(QPointF(40, y)) == id) {
                    at = QPoint(40, y + 2);
                    break;
                }
            QTest::mouseClick(list->rows(), Qt::LeftButton, {}, at);
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(s.demo->disabledCalendars().contains(s.seen.value(0)), 5'000);
            const auto checklist = [&s] { return sheet(s)->calendarsInUse()->checklist(); };
            QVERIFY(sheet(s) && sheet(s)->calendarsInUse());
            QVERIFY(!checklist()->selected().contains(s.seen.value(0)));
            // Ticked again, as the demo had it.
            QVERIFY(checklist()->list());
            Q_EMIT checklist()->list()->picked(s.seen.value(0));
            QTRY_VERIFY_WITH_TIMEOUT(!s.demo->disabledCalendars().contains(s.seen.value(0)), 5'000);
            s.key(Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(sheet(s)->calendarsInUse() && !checklist()->isOpen(), 3'000);
            close(s);
        });

    // The administrator's invite codes: a new one is made and listed, one is revoked.
    row(
        "make and revoke an invite code",
        [](Scene& s) {
            open(s);
            if (QTest::currentTestFailed())
                return;
            pick(s, SettingsTab::account);
            QTRY_VERIFY_WITH_TIMEOUT(sheet(s)->inviteCodesView(), 5'000);
            bringIntoView(s, sheet(s)->inviteCodesView()->newButton());
            s.clickThrough(sheet(s)->inviteCodesView()->newButton());
            QTRY_VERIFY_WITH_TIMEOUT(sheet(s)->inviteCodesView()->shownCodes().size() == 3, 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(!sheet(s)->inviteCodesView()->busy(), 5'000);
            const QStringList codes = sheet(s)->inviteCodesView()->shownCodes();
            s.seen = codes;
            QWidget* first = sheet(s)->inviteCodesView()->findChild<QWidget*>(u"invite:"_s + codes.value(0));
            QVERIFY2(first, qPrintable(codes.join(u' ')));
            bringIntoView(s, first);
            s.clickThrough(first->findChild<QWidget*>(u"revoke"_s));
        },
        [](Scene& s) {
            QVERIFY(s.seen.size() >= 3);
            const QString revoked = s.seen.value(0);
            QTRY_VERIFY_WITH_TIMEOUT(!sheet(s)->inviteCodesView()->shownCodes().contains(revoked), 5'000);
            bool marked = false;
            for (const QJsonObject& invite : s.demo->inviteCodes())
                if (invite.value(u"code"_s).toString() == revoked)
                    marked = invite.contains(u"revokedAt"_s);
            QVERIFY(marked);
            close(s);
        });
}

} // namespace useractions
