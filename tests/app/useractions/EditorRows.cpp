// End-to-end rows of the availability editor: a booking page's editor with
// its overrides, the configuration dialog and its catchphrase question, the
// delete dialogs, a new availability that fails and new bookable slots.
#include "../UserActionsScene.h"

#include "app/editor/ConfigureModal.h"
#include "app/editor/NewAvailabilityModal.h"
#include "app/editor/NewSlotsModal.h"
#include "app/editor/OverridesSection.h"
#include "app/editor/PagePane.h"
#include "model/EditStateSection.h"
#include "model/SettingsDraftsSection.h"
#include "model/StructuresSection.h"
#include "model/UndoSection.h"
#include "ui/controls/TolvaValueField.h"
#include "ui/list/ListKit.h"

namespace useractions {

namespace editorrows {

    // Panes that are hidden are skipped, so the result is the pane on screen, or null when none is
    // visible. Rows poll it with a waiting macro after opening an editor, then call it again for
    // the pointer.
    PagePane* pagePane(Scene& s)
    {
        for (PagePane* pane : s.window().findChildren<PagePane*>())
            if (pane->isVisible())
                return pane;
        return nullptr;
    }

    // The cast gives null when the modal holds content of another type, so waiting for a non-null
    // result waits for that particular dialog and not just for a modal being up.
    template <typename T> T* modalContent()
    {
        return qobject_cast<T*>(WindowModal::shared().content());
    }

    /// The structure's pages as the demo server lists them now.
    QJsonArray demoPages(Scene& s, const QString& id)
    {
        for (const QJsonObject& structure : s.demo->structures())
            if (structure.value(u"id"_s).toString() == id)
                return structure.value(u"pages"_s).toArray();
        // An unknown id reads as no pages, so a size comparison that polls this keeps waiting
        // instead of crashing.
        return {};
    }

    // Reads the status from the demo server's own data and not from the app's model, so waiting on
    // it proves that a change arrived there. An id the server doesn't list gives an empty string,
    // which equals no real status.
    QString demoStatus(Scene& s, const QString& id)
    {
        for (const QJsonObject& structure : s.demo->structures())
            if (structure.value(u"id"_s).toString() == id)
                return structure.value(u"status"_s).toString();
        return {};
    }

    // `path` is relative to the admin API, as in "structures/intro". Requests of other methods to
    // the same path are left out, so a GET that reloads a structure isn't taken for an edit.
    QList<FakeServer::Request> sentTo(Scene& s, const QString& method, const QString& path)
    {
        QList<FakeServer::Request> found;
        for (const FakeServer::Request& request : s.server->requestsTo(u"/api/v1/admin/"_s + path))
            if (request.method == method)
                found.append(request);
        return found;
    }

    /// Opens "New availability" beside the availability heading and waits
    /// for its card, the name field holding the keys; none when it can't.
    NewAvailabilityModal* openNewAvailability(Scene& s)
    {
        ListAddButton* add = nullptr;
        // Other lists have add buttons of the same class, so the tooltip tells them apart. There
        // is no break: if several match, the last one found is clicked.
        for (ListAddButton* each : s.window().findChildren<ListAddButton*>())
            if (each->isVisible() && each->toolTip() == u"New availability"_s)
                add = each;
        if (!add)
            return nullptr;
        Scene::click(add);
        NewAvailabilityModal* modal = nullptr;
        // The wait assigns `modal` as it polls. qWaitFor is used because the QTRY macros return
        // without a value on failure and so can't stand in a function that returns a pointer; the
        // caller checks for null instead.
        if (!QTest::qWaitFor([&] { return (modal = modalContent<NewAvailabilityModal>()) != nullptr; }, 3'000))
            return nullptr;
        // Callers type as soon as this returns, so the card alone isn't enough: the name field
        // must have the focus too. Null can therefore also mean that the card is up but never got
        // it.
        return QTest::qWaitFor([&] { return modal->nameField()->editor()->hasFocus(); }, 5'000) ? modal : nullptr;
    }

    // Leaves no draft and no open editor for the row that follows. A failed wait in here returns
    // only from this helper; the calling row goes on to its next statement.
    void closeEditor(Scene& s)
    {
        s.model().settingsDrafts().discardSettingsDraft();
        s.model().editState().setEdit(std::nullopt);
        QTRY_VERIFY(!s.model().editState().edit());
    }

} // namespace editorrows

// Each row has a name, a half that acts and a half that checks. Locals of the first are gone in
// the second, so values pass through the scene, mostly in `seen`. Rows also share the demo data:
// "workshop", archived in one row, must be live again for the server switch row, so a row has to
// undo what it changes.
void addEditorRows(const Row& row)
{
    using namespace editorrows;

    // A booking page opened from its availability's menu, its overrides
    // opened by their header; turning the booking link off is drafted as
    // the page's own patch, and leaving drops it.
    row(
        "edit a booking page with its overrides open",
        [](Scene& s) {
            s.chooseInStructureMenu(u"consult"_s, u"Consultation"_s);
            QTRY_VERIFY_WITH_TIMEOUT(pagePane(s), 5'000);
            PagePane* pane = pagePane(s);
            QCOMPARE(pane->nameField()->value(), u"Consultation"_s);
            Scene::click(pane->overrides()->header());
            QTRY_VERIFY(pane->overridesOpen());
            // The switch shows whether the link is on, while the draft stores the opposite:
            // turning it off is kept as `linkOff` true.
            Scene::click(pane->linkRow()->toggle());
            QTRY_VERIFY_WITH_TIMEOUT(s.model().settingsDrafts().settingsDirty(), 3'000);
            // The overrides scrolled into view, as the user would.
            for (QWidget* up = pane->parentWidget(); up; up = up->parentWidget())
                if (auto* area = qobject_cast<QScrollArea*>(up)) {
                    // Only the nearest scroll area around the pane is moved; the break keeps outer
                    // ones where they are.
                    area->ensureWidgetVisible(pane->overrides()->rows(), 0, 0);
                    break;
                }
            QTest::qWait(300);
            s.pictureBothSchemes(u"end-to-end-actions-page-pane-overrides"_s);
        },
        [](Scene& s) {
            const std::optional<SettingsDraft> draft = s.model().settingsDrafts().settingsDraft();
            QVERIFY(draft);
            // Patches are kept by page id, then by field. A missing field would be an undefined
            // JSON value, which doesn't equal true, so this also proves that the patch exists.
            QCOMPARE(draft->pagePatches.value(u"consult-page"_s).value(u"linkOff"_s), QJsonValue(true));
            QVERIFY(!pagePane(s)->linkRow()->isOn());
            QVERIFY(pagePane(s)->overrides()->rows()->isVisible());
            closeEditor(s);
            QVERIFY(!s.model().settingsDrafts().settingsDraft());
        });

    // "Configuration" from the availability's editor; a changed catchphrase
    // asks about renaming; Escape brings the dialog back as typed, and
    // "Cancel" leaves everything as it was.
    row(
        "configure an availability and back out of renaming",
        [](Scene& s) {
            s.chooseInStructureMenu(u"intro"_s, u"Edit availability \u201cIntro calls\u201d\u2026"_s);
            QTRY_VERIFY_WITH_TIMEOUT(s.structurePane(), 5'000);
            Scene::click(s.structurePane()->configurationButton());
            QTRY_VERIFY_WITH_TIMEOUT(modalContent<ConfigureModal>(), 3'000);
            ConfigureModal* modal = modalContent<ConfigureModal>();
            QCOMPARE(modal->phraseField()->text(), u"Intro"_s);
            QTest::qWait(500);
            s.pictureBothSchemes(u"end-to-end-actions-configure"_s);
            // Selecting everything first makes the typing replace "Intro" rather than add to it.
            modal->phraseField()->editor()->selectAll();
            QTest::keyClicks(modal->phraseField()->editor(), u"Intro chats"_s);
            QTest::keyClick(modal->phraseField()->editor(), Qt::Key_Return);
            QTRY_COMPARE_WITH_TIMEOUT(
                WindowModal::shared().questionTitle(), u"Change catchphrase to \u201cIntro chats\u201d?"_s, 3'000);
            QTest::qWait(500);
            s.pictureBothSchemes(u"end-to-end-actions-catchphrase"_s);
            // Return presses "Cancel", the default: the dialog comes back.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // While the question is up this cast finds no ConfigureModal, so a non-null result
            // means the dialog is back. It is looked up afresh, so the row doesn't depend on the
            // earlier pointer still being valid.
            QTRY_VERIFY_WITH_TIMEOUT(modalContent<ConfigureModal>(), 3'000);
            s.seen = QStringList { modalContent<ConfigureModal>()->phraseField()->text() };
            // Relies on "Cancel" being the first TolvaButton among the dialog's children; a button
            // created before it would be pressed instead.
            Scene::click(modalContent<ConfigureModal>()->findChildren<TolvaButton*>().first());
        },
        [](Scene& s) {
            QCOMPARE(s.seen, QStringList { u"Intro chats"_s });
            QTRY_VERIFY_WITH_TIMEOUT(!WindowModal::shared().isUp(&s.window()), 3'000);
            // The app is left to settle before looking for a PATCH: checked straight away, the
            // list could be empty only because the request hadn't been sent yet.
            s.settle();
            QVERIFY(sentTo(s, u"PATCH"_s, u"structures/intro"_s).isEmpty());
            closeEditor(s);
        });

    // "Delete…" of an availability offers Archive; Return does nothing;
    // "Archive" archives it, and undo brings it back.
    row(
        "archive an availability from its menu and undo",
        [](Scene& s) {
            s.chooseInStructureMenu(u"workshop"_s, u"Delete\u2026"_s);
            QTRY_COMPARE_WITH_TIMEOUT(WindowModal::shared().questionTitle(), u"Delete Availability?"_s, 3'000);
            QTest::qWait(500);
            s.pictureBothSchemes(u"end-to-end-actions-delete-availability"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // A fixed pause, because a waiting macro would pass at once on the title that is still
            // there. It gives a Return that did act the time to change the question.
            QTest::qWait(200);
            QCOMPARE(WindowModal::shared().questionTitle(), u"Delete Availability?"_s);
            const QList<ModalButton> buttons = WindowModal::shared().questionButtons();
            QCOMPARE(buttons.size(), 3);
            // The button is found by its title, so its place in the row of three doesn't matter,
            // but the title must be present since the result is dereferenced.
            WindowModal::shared().pressButton(*Questions::indexOf(buttons, u"Archive"_s));
            // Undo may only follow once the archive has reached the server and the app has
            // settled; otherwise there might be no finished change to take back.
            QTRY_COMPARE_WITH_TIMEOUT(demoStatus(s, u"workshop"_s), u"archived"_s, 5'000);
            s.settle();
            s.model().undoHistory().undo();
        },
        [](Scene& s) {
            QTRY_COMPARE_WITH_TIMEOUT(demoStatus(s, u"workshop"_s), u"live"_s, 5'000);
            // The server's status is awaited first, then the model's copy. The first operand keeps
            // the second from dereferencing a structure the model doesn't have at that moment.
            QTRY_VERIFY_WITH_TIMEOUT(s.model().structures().structure(u"workshop"_s)
                    && s.model().structures().structure(u"workshop"_s)->status == u"live"_s,
                5'000);
            QVERIFY(sentTo(s, u"DELETE"_s, u"structures/workshop"_s).value(0).query().isEmpty());
        });

    // A question or card of one server goes with it: after a switch to the
    // other server nothing of them is on screen, and nothing they would have
    // done reaches either server.
    row(
        "a Delete Availability question ends with a server switch",
        [](Scene& s) {
            s.chooseInStructureMenu(u"workshop"_s, u"Delete\u2026"_s);
            QTRY_COMPARE_WITH_TIMEOUT(WindowModal::shared().questionTitle(), u"Delete Availability?"_s, 3'000);
            QTRY_VERIFY_WITH_TIMEOUT(WindowModal::shared().isUp(&s.window()), 3'000);
            // Both logs are emptied right before the switch, so what the second half reads was
            // sent from here on. Loading the other server makes GETs, which are allowed; any other
            // method fails the row.
            s.server->clearRequests();
            s.other->clearRequests();
            s.switchTo(*s.other);
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(!WindowModal::shared().isUp(&s.window()), 3'000);
            s.settle();
            for (const FakeServer* server : { s.server.get(), s.other.get() })
                for (const FakeServer::Request& request : server->requests())
                    QVERIFY2(request.method == u"GET"_s, qPrintable(request.method + u' ' + request.path));
            QCOMPARE(demoStatus(s, u"workshop"_s), u"live"_s);
            // Waited for besides `isUp`, so that the next row, which opens a card in the same
            // shared modal, starts from the closed state.
            QTRY_COMPARE_WITH_TIMEOUT(WindowModal::shared().state(), WindowModal::State::Closed, 3'000);
        });

    row(
        "a New Availability card ends with a server switch",
        [](Scene& s) {
            NewAvailabilityModal* modal = openNewAvailability(s);
            QVERIFY(modal);
            QTest::keyClicks(modal->nameField()->editor(), u"Office Hours"_s);
            // Kept so the second half can expect it to be null, which shows that the card was
            // destroyed and not merely hidden.
            s.seenObject = modal;
            s.server->clearRequests();
            s.other->clearRequests();
            s.switchTo(*s.other);
        },
        [](Scene& s) {
            QTRY_VERIFY_WITH_TIMEOUT(!WindowModal::shared().isUp(&s.window()), 3'000);
            QTRY_COMPARE_WITH_TIMEOUT(WindowModal::shared().state(), WindowModal::State::Closed, 3'000);
            QVERIFY(!s.seenObject);
            for (const FakeServer* server : { s.server.get(), s.other.get() })
                for (const FakeServer::Request& request : server->requests())
                    QVERIFY2(request.method == u"GET"_s, qPrintable(request.method + u' ' + request.path));
        });

    // A resource's availability can only be deleted with its resource:
    // no "Archive"; "Cancel" leaves both.
    row(
        "delete dialog of a resource's availability",
        [](Scene& s) {
            const std::optional<Structure> room = s.model().structures().structure(u"room4-hours"_s);
            QVERIFY(room);
            // Asks through the model directly instead of the menu. The structure is a copy held in
            // an optional, so it must be checked before it is dereferenced.
            s.model().structures().askDeleteStructure(*room);
            QTRY_COMPARE_WITH_TIMEOUT(WindowModal::shared().questionTitle(), u"Delete Availability?"_s, 3'000);
            QTest::qWait(500);
            s.pictureBothSchemes(u"end-to-end-actions-delete-resource-availability"_s);
            s.seen.clear();
            // The titles are collected now because the question is gone once a button is pressed.
            // They also confirm, in the second half, that index 0 pressed below is "Cancel".
            for (const ModalButton& button : WindowModal::shared().questionButtons())
                s.seen.append(button.title);
            WindowModal::shared().pressButton(0);
        },
        [](Scene& s) {
            QCOMPARE(s.seen, (QStringList { u"Cancel"_s, u"Delete"_s }));
            QTRY_VERIFY_WITH_TIMEOUT(!WindowModal::shared().isUp(&s.window()), 3'000);
            s.settle();
            // The path is the resource's, not the structure's, since this availability is deleted
            // together with its resource.
            QVERIFY(sentTo(s, u"DELETE"_s, u"resources/room4"_s).isEmpty());
            QCOMPARE(demoStatus(s, u"room4-hours"_s), u"live"_s);
            // The next row's card comes only once this one is wholly gone.
            QTRY_COMPARE_WITH_TIMEOUT(WindowModal::shared().state(), WindowModal::State::Closed, 3'000);
            QTest::qWait(2'000);
        });

    // "New availability" beside the availability heading; the catchphrase
    // follows the name; a refused create shows the server's reason and
    // keeps what was typed.
    row(
        "new availability refused by the server",
        [](Scene& s) {
            NewAvailabilityModal* modal = openNewAvailability(s);
            QVERIFY(modal);
            QTest::keyClicks(modal->nameField()->editor(), u"Office Hours"_s);
            QCOMPARE(modal->phraseField()->text(), u"office-hours"_s);
            // Must be set up before the click, so that the create request is the one refused.
            s.server->failNextTo(u"POST"_s, u"/api/v1/admin/structures"_s,
                FakeServer::Reply::error(422, u"An availability with this name exists."_s));
            // The wait ends either when the card is destroyed or when it reports a failure. The
            // guarded pointer is tested first, so `failure()` is never called on a deleted card,
            // and the check after the wait tells the two endings apart.
            QPointer<NewAvailabilityModal> kept(modal);
            Scene::click(modal->createButton());
            QTRY_VERIFY_WITH_TIMEOUT(!kept || modal->failure().has_value(), 5'000);
            QVERIFY(kept);
            QTest::qWait(300);
            s.pictureBothSchemes(u"end-to-end-actions-new-availability-error"_s);
            QVERIFY(kept);
            // Read before Escape closes the card. An enabled button here means the user can try
            // again with the same text.
            s.seen = QStringList { *modal->failure(), modal->nameField()->text() };
            s.seen.append(modal->createButton()->isEnabled() ? u"enabled"_s : u"disabled"_s);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        },
        [](Scene& s) {
            // `value(0)` gives an empty string if the first half stopped early, so this fails with
            // a message rather than reading past the list. `contains` allows other words around
            // the server's reason.
            QVERIFY2(
                s.seen.value(0).contains(u"An availability with this name exists."_s), qPrintable(s.seen.value(0)));
            QCOMPARE(s.seen.value(1), u"Office Hours"_s);
            QCOMPARE(s.seen.value(2), u"enabled"_s);
            QTRY_VERIFY_WITH_TIMEOUT(!WindowModal::shared().isUp(&s.window()), 3'000);
            for (const QJsonObject& structure : s.demo->structures())
                QVERIFY(structure.value(u"name"_s).toString() != u"Office Hours"_s);
            // Earlier rows may have left entries, so the stack needn't be empty; only its newest
            // entry matters. Emptiness is tested first because `last()` needs an element.
            QVERIFY(s.model().undoHistory().undoStack().isEmpty()
                || s.model().undoHistory().undoStack().last().name != u"New Availability"_s);
        });

    // "New Bookable Slots…" from the menu; Return creates the page with an
    // address made from its name, and undo takes it away again.
    row(
        "new bookable slots and undo",
        [](Scene& s) {
            s.chooseInStructureMenu(u"intro"_s, u"New Bookable Slots\u2026"_s);
            QTRY_VERIFY_WITH_TIMEOUT(modalContent<NewSlotsModal>(), 5'000);
            NewSlotsModal* modal = modalContent<NewSlotsModal>();
            QTRY_VERIFY(modal->nameField()->editor()->hasFocus());
            // "Café Chat", the accented letter as a keyboard layout sends it.
            QTest::keyClicks(modal->nameField()->editor(), u"Caf"_s);
            // The letter travels as the event's text, with no key code of its own. `sendEvent`
            // delivers it before returning, so it lands between "Caf" and " Chat".
            QKeyEvent accented(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, u"\u00e9"_s);
            QApplication::sendEvent(modal->nameField()->editor(), &accented);
            QTest::keyClicks(modal->nameField()->editor(), u" Chat"_s);
            QCOMPARE(modal->nameField()->text(), u"Caf\u00e9 Chat"_s);
            QTest::qWait(300);
            s.pictureBothSchemes(u"end-to-end-actions-new-slots"_s);
            QTest::keyClick(modal->nameField()->editor(), Qt::Key_Return);
            // "intro" starts with one page, so a size of 2 means the new one exists. Index 1 below
            // relies on the server listing it last.
            QTRY_COMPARE_WITH_TIMEOUT(demoPages(s, u"intro"_s).size(), 2, 5'000);
            // The address is read before the undo removes the page. "Café Chat" should give
            // "cafe-chat": lower case, the accent dropped and the space made a hyphen.
            s.seen = QStringList { demoPages(s, u"intro"_s).at(1).toObject().value(u"slug"_s).toString() };
            s.settle();
            s.model().undoHistory().undo();
        },
        [](Scene& s) {
            QCOMPARE(s.seen, QStringList { u"cafe-chat"_s });
            // Back to the single page, which is also the count this row needs if it is to find its
            // new page at index 1.
            QTRY_COMPARE_WITH_TIMEOUT(demoPages(s, u"intro"_s).size(), 1, 5'000);
            QTRY_VERIFY_WITH_TIMEOUT(!WindowModal::shared().isUp(&s.window()), 3'000);
            closeEditor(s);
        });
}

} // namespace useractions
