#pragma once

#include "app/sidebar/SidebarRules.h"
#include "records/Structure.h"
#include "records/Workspace.h"
#include "ui/list/ListCheckRow.h"

#include <QPointer>

#include <QCoroTask>

#include <functional>
#include <optional>

class CalendarModel;
class QMenu;
class RenameField;

/// One availability in the sidebar: its checkbox in its colour, its name, and
/// a ground that tells whether it is current, shown over the calendar or
/// hovered. A click picks it or opens its editor; the checkbox shows or hides
/// it; the context menu offers its pages, polls, look, rename and delete.
/// A row may stand for a workspace resource's availability: a click then
/// picks it among the resources, and a rename renames the resource.
class StructureRow : public ListCheckRow {
    Q_OBJECT

public:
    using Open = std::function<void(const Structure&)>;

    StructureRow(CalendarModel& model, const Structure& structure, double height, double fontSize, Open open,
        QWidget* parent = nullptr);

    void setStructure(const Structure& structure);
    const Structure& structure() const { return m_structure; }
    /// The workspace resource the availability stands for; its menu then
    /// holds the resource's entries.
    void setResource(const std::optional<Resource>& resource) { m_resource = resource; }
    const std::optional<Resource>& resource() const { return m_resource; }
    /// Re-reads the model's picks and looks; repaints only when they changed.
    void refresh();
    /// Re-reads only what the picks and the current structure change (not
    /// whether it is ticked or drawn as a marquee); repaints only on a change.
    void refreshPicks();

    /// The row's colour: the structure's, else the default structure colour.
    static RGB rowColor(const Structure& structure);
    /// The name's ink `ink` on the current row's ground (its colour at 0.65
    /// over the sidebar's), the row drawn at `opacity`: the ink itself
    /// wherever it reads there at 3:1 (2:1 when faded on purpose, by a hidden
    /// box or a paused structure), else the nearest shade of it that does.
    static QColor currentNameInk(const QColor& ink, const RGB& colour, bool dark, double opacity);
    /// What a click now reads of the model.
    SidebarRules::StructureClick clickState(bool command) const;
    /// Runs a click's calls on the model, stopping where a call answers true.
    void perform(const QList<SidebarRules::Call>& calls);
    /// Fills the context menu.
    void fillMenu(QMenu* menu);

    void beginRename();
    bool renaming() const { return m_rename != nullptr; }
    RenameField* renameField() const { return m_rename; }
    bool current() const;
    bool lit() const;
    /// Whether the row is drawn lit: the look last read, not the model now.
    bool drawnLit() const { return m_look.lit; }

protected:
    // A screen reader's check box: the structure's name, ticked while shown,
    // selected while current.
    Face face() const override;
    QColor ground(bool dark) const override;
    QColor nameInk(bool dark, const Face& face) const override;
    void paintOutline(QPainter& painter, const QRectF& whole, bool dark) const override;
    void boxClicked(const QMouseEvent* event) override;
    void rowClicked(const QMouseEvent* event) override;
    void hoverChanged(bool inside) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    /// What a paint reads of the model, read when the model changes.
    struct Look {
        bool shown = true;
        bool marquee = false;
        bool current = false;
        bool lit = false;
        bool drawnAsMarquee = false;

        friend bool operator==(const Look&, const Look&) = default;
    };
    Look readLook() const;
    void readPicks(Look& look) const;
    void pressedSetup();
    void setup(const Structure& structure);
    void finish(bool commit);
    /// The resource's delete question ("Delete <name>"), then its deletion.
    static QCoro::Task<void> askDeleteResource(QPointer<CalendarModel> model, QString resourceId, QString name);

    QPointer<CalendarModel> m_model;
    Structure m_structure;
    std::optional<Resource> m_resource;
    Open m_open;
    RenameField* m_rename = nullptr;
    Look m_look;
};
