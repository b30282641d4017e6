/*
 * Shows the overview's archived entries as rows and turns each row's buttons into structure
 * commands. Nothing is taken off the screen when a button is pressed: the section rebuilds its
 * rows whenever the model reports a change of the overview, so a row goes once the entry is no
 * longer listed there. Restore is sent at once, while delete runs through a coroutine that asks
 * first. The callbacks hold copied records and guarded pointers, because the row, the section or
 * the model may be gone by the time they run.
 */
#include "app/settings/ArchivedSection.h"

#include "app/modal/WindowModal.h"
#include "app/settings/SettingsChoices.h"
#include "model/core/CalendarModel.h"
#include "model/structures/StructureCommandsSection.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaFont.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

/// The 8-point dot of an archived entry.
class ArchivedDot : public QWidget {
public:
    explicit ArchivedDot(QColor colour)
        : m_colour(colour)
    {
        setFixedSize(8, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_colour;
};

// Takes its arguments by value because they must live in the coroutine's frame while the question
// is open; references into a row's callback would dangle once a rebuild deletes that row. A given
// `page` means that page alone is deleted, an empty one the whole availability.
QCoro::Task<void> archivedAskDelete(
    QPointer<CalendarModel> model, QString structureId, QString structureName, std::optional<AdminPage> page)
{
    // Asked of the server shown now; a change of server takes the question down.
    const ServerScope begun = ServerScope::of(model);
    // With no place to ask on, the coroutine ends here and nothing is deleted.
    Questions* questions = begun.questionsOn(&WindowModal::shared());
    if (!questions)
        co_return;
    // A page titled Intro asks "Delete Link?" about “Intro” and warns that "Links cannot be
    // recovered once deleted"; without a page the structure's name and the availability wording
    // are used.
    const QString title = page ? u"Delete Link?"_s : u"Delete Availability?"_s;
    const QString subtitle = u"\u201C"_s + (page ? page->title : structureName) + u"\u201D"_s;
    const QString message = (page ? u"Links"_s : u"Availability"_s) + u" cannot be recovered once deleted"_s;
    // The order counts: the answer is compared with 1, the position of "Delete" in this list, so
    // moving the buttons means changing that test too.
    const QList<ModalButton> buttons { ModalButton(u"Cancel"_s, ModalButtonKind::secondary),
        ModalButton(u"Delete"_s, ModalButtonKind::destructive) };
    QCoro::Task<std::optional<int>> asking = questions->ask(title, subtitle, message, true, buttons);
    const std::optional<int> answer = co_await std::move(asking);
    // An empty answer also differs from 1, so a question closed without a choice ends like
    // "Cancel". The scope is tested after the wait, since the server can change while the question
    // is open, and before `begun` is used to send the command.
    if (answer != 1 || begun.ended())
        co_return;
    if (page)
        begun->structureCommands().deletePage(begun, structureId, page->stableId());
    else
        begun->structureCommands().deleteArchived(begun, structureId);
}

} // namespace

// Both callbacks must hold a function, as the click handlers call them without a check. The
// children are made without a parent and get this row as theirs when the layout takes them in.
ArchivedRow::ArchivedRow(std::optional<RGB> color, const QString& name, const QString& detail,
    std::function<void()> onRestore, std::function<void()> onDelete, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_restore(new TolvaButton(u"Restore"_s, TolvaButtonKind::secondary, true))
    , m_delete(new TolvaIconButton(u"trash"_s, u"Delete"_s))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // An entry without a colour of its own gets a grey dot.
    row->addWidget(new ArchivedDot(toColor(color.value_or(Theme::gray()[5]))));
    // One-line labels that end in an ellipsis ask no width of their own (the
    // layout then gives them none, and a minimum width alone would lay one over
    // the other): here both ask their text's width, the name keeps it up to a
    // long title's and the detail takes the rest of the line.
    auto* nameLabel = new TolvaLabel(
        name, TolvaFont::label(), [](const TolvaPalette& palette) { return palette.valueLabel(); },
        TolvaLabel::Lines::OneCut);
    nameLabel->setObjectName(u"archivedName"_s);
    nameLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The width asked by the text becomes the minimum, capped at 200: a name 90 wide keeps 90, one
    // 260 wide may be cut down to 200.
    nameLabel->setMinimumWidth(std::min(nameLabel->sizeHint().width(), 200));
    row->addWidget(nameLabel);
    auto* detailLabel = new TolvaLabel(
        detail, TolvaFont::label(), [](const TolvaPalette& palette) { return palette.label(); },
        TolvaLabel::Lines::OneCut);
    detailLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The same rule with a cap of 80; the stretch of 1 below then hands the detail the spare width
    // of the line.
    detailLabel->setMinimumWidth(std::min(detailLabel->sizeHint().width(), 80));
    row->addWidget(detailLabel, 1);
    row->addSpacing(4);
    row->addWidget(m_restore);
    row->addWidget(m_delete);
    connect(m_restore, &TolvaButton::clicked, this, [onRestore] { onRestore(); });
    connect(m_delete, &TolvaIconButton::clicked, this, [onDelete] { onDelete(); });
}

ArchivedSection::ArchivedSection(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_count(new TolvaLabel(
          QString(), TolvaFont::label(), [](const TolvaPalette& palette) { return palette.label(); },
          TolvaLabel::Lines::OneWhole))
    , m_rows(new QWidget)
    , m_rowsLayout(new QVBoxLayout(m_rows))
{
    setObjectName(u"archivedSection"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new TolvaLabel(
        u"Archived"_s, TolvaFont::sectionTitle(), [](const TolvaPalette& palette) { return palette.header2(); },
        TolvaLabel::Lines::OneWhole));
    header->addWidget(m_count);
    header->addStretch(1);
    layout->addLayout(header);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(8);
    layout->addWidget(m_rows);
    // The observer covers later changes; the direct call after it fills the section from what the
    // model already holds.
    model.observe(this, { CalendarModel::Field::Overview }, [this] { rebuild(); });
    rebuild();
}

QList<ArchivedRow*> ArchivedSection::rows() const
{
    // Direct children only, so a row that rebuild() has detached no longer counts, even though its
    // deletion is still pending.
    return m_rows->findChildren<ArchivedRow*>(Qt::FindDirectChildrenOnly);
}

QString ArchivedSection::countText() const
{
    // Tests the label's own hidden flag rather than its visibility on screen, so the text is right
    // before the window is shown. When nothing is archived the label holds "0" but is hidden,
    // which gives an empty string here.
    return m_count->isHidden() ? QString() : m_count->text();
}

void ArchivedSection::askDelete(const Structure& structure, const std::optional<AdminPage>& page)
{
    archivedAskDelete(m_model, structure.id, structure.name, page);
}

void ArchivedSection::rebuild()
{
    // Later: the row being clicked may still be on the stack.
    for (ArchivedRow* row : rows()) {
        // Detaching the row takes it out of the layout and of rows() at once, while the object
        // itself lives on until the event loop deletes it. The loop runs over a list returned by
        // value, so this does not disturb it.
        row->hide();
        row->setParent(nullptr);
        row->deleteLater();
    }
    // Without a model or an overview the list is empty, which leaves no rows and a hidden count.
    const QList<settingschoices::ArchivedEntry> entries = settingschoices::archivedEntries(
        m_model && m_model->overview() ? m_model->overview()->sites : QList<Structure>());
    m_count->setText(QString::number(entries.size()));
    m_count->setVisible(!entries.isEmpty());
    QPointer<CalendarModel> model = m_model;
    QPointer<ArchivedSection> self(this);
    for (const settingschoices::ArchivedEntry& entry : entries) {
        const Structure structure = entry.structure;
        const std::optional<AdminPage> page = entry.page;
        std::function<void()> restore;
        // A page is restored by setting its "archived" flag to false within its structure; an
        // entry without a page restores the structure itself.
        if (page)
            restore = [model, id = structure.id, pageId = page->stableId()] {
                if (model)
                    model->structureCommands().setPage(id, pageId, u"archived"_s, false, u"Restore Page"_s);
            };
        else
            restore = [model, id = structure.id] {
                if (model)
                    model->structureCommands().restoreStructure(id);
            };
        // A page with the slug intro shows "/intro" as its detail, an availability just the word.
        auto* row = new ArchivedRow(structure.rgb(), page ? page->title : structure.name,
            page ? u"/"_s + page->slug : u"Availability"_s, restore, [self, structure, page] {
                if (self)
                    self->askDelete(structure, page);
            });
        row->setParent(m_rows);
        m_rowsLayout->addWidget(row);
    }
}
