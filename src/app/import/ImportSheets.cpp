/*
 * Turns the state held by Imports and the model's connection into sheets over the content. One
 * method, sync(), compares what should be up with what is up and presents or dismisses the
 * difference; it runs at construction, on each change Imports reports and on each change of the
 * connection. The close callbacks given to the sheets write to Imports alone, and the next sync()
 * reads that state back.
 */
#include "app/import/ImportSheets.h"

#include "app/import/ImportViews.h"
#include "app/import/Imports.h"
#include "app/window/ContentView.h"
#include "app/window/WindowSheets.h"
#include "model/core/CalendarModel.h"

using namespace Qt::StringLiterals;

ImportSheets::ImportSheets(ContentView& view, CalendarModel& model)
    : QObject(&view)
    , m_view(&view)
    , m_model(&model)
{
    // of() finds the host by this name among the view's direct children, so both places must use
    // the same text.
    setObjectName(u"importSheets"_s);
    connect(&Imports::shared(), &Imports::changed, this, &ImportSheets::sync);
    model.observe(this, CalendarModel::Field::Connection, [this] { sync(); });
    // Set before the first sync(), so that starting up is not taken for a move to another server.
    m_shownOn = model.scope();
    sync();
}

QString ImportSheets::openedSheet()
{
    return u"import"_s;
}

QString ImportSheets::subscriptionsSheet()
{
    return u"subscriptions"_s;
}

OpenedView* ImportSheets::openedView() const
{
    return m_opened;
}

SubscriptionsView* ImportSheets::subscriptionsView() const
{
    return m_subscriptions;
}

ImportSheets* ImportSheets::of(const ContentView* view)
{
    return view ? view->findChild<ImportSheets*>(u"importSheets"_s, Qt::FindDirectChildrenOnly) : nullptr;
}

void ImportSheets::sync()
{
    if (!m_view || !m_model)
        return;
    WindowSheets& sheets = m_view->sheets();
    const bool connected = m_model->connection().has_value();
    Imports& imports = Imports::shared();

    // What was opened for the last server ends with its scope.
    if (m_shownOn != m_model->scope()) {
        m_shownOn = m_model->scope();
        if (m_shownId) {
            // With no id shown, an item that is still open differs from it in the test below and
            // gets a fresh sheet under the new scope.
            m_shownId.reset();
            sheets.dismiss(openedSheet());
        }
        if (sheets.isUp(subscriptionsSheet()))
            sheets.dismiss(subscriptionsSheet());
    }

    const std::optional<Opened> opened = connected ? imports.opened() : std::nullopt;
    if (opened && m_shownId != opened->id) {
        // The callback holds this item's id, so a late close cannot hit the item that followed it.
        const QUuid id = opened->id;
        const auto close = [id] { Imports::shared().close(id); };
        auto* view = new OpenedView(m_model, *opened, close);
        m_opened = view;
        m_shownId = id;
        sheets.present(m_shownOn, openedSheet(), view, close);
    } else if (!opened && m_shownId) {
        m_shownId.reset();
        sheets.dismiss(openedSheet());
        // The keys go back to the sheet still up.
        if (m_subscriptions && sheets.isUp(subscriptionsSheet()))
            m_subscriptions->setFocus(Qt::OtherFocusReason);
    }

    const bool subscriptions = imports.subscriptionsShown() && connected;
    if (subscriptions && !sheets.isUp(subscriptionsSheet())) {
        const auto close = [] { Imports::shared().setSubscriptionsShown(false); };
        auto* view = new SubscriptionsView(m_model, close);
        m_subscriptions = view;
        sheets.present(m_shownOn, subscriptionsSheet(), view, close);
    } else if (!subscriptions && sheets.isUp(subscriptionsSheet())) {
        sheets.dismiss(subscriptionsSheet());
        if (m_opened && m_shownId)
            m_opened->setFocus(Qt::OtherFocusReason);
    }
}
