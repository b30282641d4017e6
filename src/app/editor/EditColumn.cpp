/*
 * Hosts the editor pane for the model's current edit, with a footer beneath it. Changes to the
 * observed model fields run refresh(), which works out what to show and gives it a key. While the
 * key stays the same the existing pane receives the new data, so the widget and its state survive;
 * another key replaces the pane. m_key and m_pane are therefore changed together.
 */
#include "app/editor/EditColumn.h"

#include "app/chrome/SidebarFooter.h"
#include "app/chrome/TopBar.h"
#include "app/editor/EditedItem.h"
#include "app/editor/PagePane.h"
#include "app/editor/StructurePane.h"
#include "model/CalendarModel.h"
#include "model/EditStateSection.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

EditColumn::EditColumn(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
{
    setObjectName(u"editColumn"_s);
    setFixedWidth(int(TopBar::columnWidth));
    auto* column = new QVBoxLayout(this);
    // The one pixel on the right is kept free for the line drawn in paintEvent(), which child
    // widgets would otherwise cover.
    column->setContentsMargins(0, 0, 1, 0);
    column->setSpacing(0);
    auto* area = new QWidget;
    m_area = new QVBoxLayout(area);
    m_area->setContentsMargins(0, 0, 0, 0);
    m_area->setAlignment(Qt::AlignTop);
    column->addWidget(area, 1);
    QPointer<CalendarModel> held = m_model;
    m_footer = new SidebarFooter(model, {}, {}, [held] {
        if (held)
            held->editState().setEdit(std::nullopt);
    });
    column->addWidget(m_footer);
    using F = CalendarModel::Field;
    model.observe(this, { F::Edit, F::RawStructures, F::SettingsDraft }, [this] { refresh(); });
    refresh();
}

void EditColumn::refresh()
{
    if (!m_model)
        return;
    const std::optional<EditedItem> shown = EditedItem::of(*m_model);
    QString key;
    std::optional<Structure> structure;
    std::optional<AdminPage> page;
    if (shown && shown->structure) {
        structure = shown->structure;
        // A page not among the live pages shows its structure; a poll, its structure too.
        if (shown->view == EditView::Page && shown->page) {
            // Compared by stable id, and the copy from the structure is the one shown, so the pane
            // gets the structure's present data.
            const QString wanted = shown->page->stableId();
            for (const AdminPage& live : structure->livePages())
                if (live.stableId() == wanted)
                    page = live;
        }
        // The key is built from what was chosen here, not from the edit itself. For a page p that
        // is not live in structure s, the key is "structure:s", while the edit's own key would be
        // "page:s:p" and would not match the pane.
        EditedItem chosen;
        chosen.structure = structure;
        chosen.page = page;
        key = chosen.paneKey();
    }
    // A live pane with an equal key was made for the same kind of item, so structure, and page for
    // a PagePane, hold values where they are dereferenced below.
    if (m_pane && key == m_key) {
        if (auto* pane = qobject_cast<StructurePane*>(m_pane))
            pane->setStructure(*structure);
        else if (auto* pages = qobject_cast<PagePane*>(m_pane))
            pages->setPage(*structure, *page);
        return;
    }
    // Deleting also clears the QPointer, so pane() returns null when the function leaves below
    // with no structure.
    delete m_pane.data();
    m_key = key;
    if (!structure)
        return;
    if (page)
        m_pane = new PagePane(*m_model, *structure, *page);
    else
        m_pane = new StructurePane(*m_model, *structure);
    m_area->addWidget(m_pane);
}

void EditColumn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool dark = TolvaPalette::of(this).dark();
    painter.fillRect(rect(), toColor(Theme::surface(dark)));
    painter.fillRect(QRect(width() - 1, 0, 1, height()), toColor(Theme::columnLine(dark)));
}
