/*
 * Shows an editor for what the model has open, a poll, a page or a structure, with a header above
 * it and buttons below. A change of the edit, the drafts or the polls runs refresh(), which works
 * out m_shown and passes it to buildHeader(), showEditor() and buildFooter(); each compares a key
 * with its last one and keeps its widgets while the two are equal. Body then places the parts,
 * using the editor height that measureEditor() stored. Docked, the panel fills the height it is
 * given; floating, its height follows from the editor and the calendar.
 */
#include "app/panel/EditPanel.h"

#include "app/editor/PagePane.h"
#include "app/editor/StructurePane.h"
#include "app/panel/EditorFrame.h"
#include "app/panel/EventPanel.h"
#include "app/panel/PanelGrabStrip.h"
#include "app/poll/PollSettings.h"
#include "model/core/CalendarModel.h"
#include "model/core/ModelHosts.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridEditsSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/polls/PollsSection.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/structures/StructureCommandsSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/controls/EditorHeader.h"
#include "ui/controls/SettingsEditor.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include <QCoroTask>

using namespace Qt::StringLiterals;

namespace {

/// A soft edge over the scrolling editor: the colour behind the panel (the
/// card's ground floating, the window's docked) fading out towards the editor.
class Fade : public QWidget {
public:
    Fade(bool top, bool docked, QWidget* parent)
        : QWidget(parent)
        , m_top(top)
        , m_docked(docked)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Looked up on every paint, so a switch between light and dark shows with the next
        // repaint.
        const QColor ground
            = m_docked ? toColor(Theme::window(ColorScheme::isDark(this))) : TolvaPalette::of(this).ground();
        // Both ends of the gradient are the same colour and differ only in alpha.
        QColor clear = ground;
        clear.setAlpha(0);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, m_top ? ground : clear);
        gradient.setColorAt(1, m_top ? clear : ground);
        p.fillRect(rect(), gradient);
    }

private:
    bool m_top;
    bool m_docked;
};

constexpr double floatingPadding = 14;
// Stays under the body's content whether or not there is a footer.
constexpr double verticalPadding = 14;

} // namespace

// The panel's stack, laid out by hand: the scrolling area reaches under the
// header and the footer by the height of its fades, which a box layout cannot do.
class EditPanel::Body : public QWidget {
public:
    explicit Body(EditPanel& panel)
        : m_panel(panel)
    {
    }

    double side() const { return m_panel.m_docked ? EditPanel::dockedGap : floatingPadding; }
    double spacing() const { return m_panel.m_docked ? 0 : 8; }
    double headerHeight() const
    {
        const PanelGrabStrip* header = m_panel.m_header;
        if (!header)
            return 0;
        // The docked strip's height is fixed; a layout's hint does not know it.
        return std::clamp(header->sizeHint().height(), header->minimumHeight(), header->maximumHeight());
    }
    double footerHeight() const
    {
        // An empty key means that no buttons are wanted. The footer widget itself exists all the
        // time, so its presence says nothing.
        return m_panel.m_footer && !m_panel.m_footerKey.isEmpty() ? m_panel.m_footer->sizeHint().height() : 0;
    }
    // The area starts higher than the header's end by the height of the top fade. The holder's top
    // margin is just as high, so at rest the editor begins right after the header and the spacing.
    double areaTop() const { return headerHeight() + spacing() - EditPanel::fadeTop; }
    /// The footer and the space before it, with the padding under everything.
    double below() const
    {
        const double footer = footerHeight();
        // Without a footer its spacing goes too. Floating, a footer 28 high gives 8 + 28 + 14 =
        // 50, no footer gives 14.
        return (footer > 0 ? spacing() + footer : 0) + verticalPadding;
    }
    double naturalArea() const { return m_panel.m_settingsHeight + EditPanel::fadeTop + EditPanel::fadeFoot; }
    /// The area's height when the body is `height` high.
    double areaHeight(double height) const
    {
        // Floating, the body's own height plays no part, as that height is itself derived from
        // this result.
        if (!m_panel.m_docked)
            return EditPanel::floatingAreaHeight(m_panel.m_settingsHeight, m_panel.calendarHeight());
        // This is totalHeight() solved for the area, so header, area and footer together fill the
        // given height. The clamp keeps a very low panel at 0 and stops the area from growing past
        // its content, which lets the footer follow a short editor directly.
        const double room = height - areaTop() - below() + EditPanel::fadeFoot;
        return std::clamp(room, 0.0, naturalArea());
    }
    // The foot fade is taken off because the footer's space begins above it, within the scrolling
    // area.
    double totalHeight(double area) const { return areaTop() + area - EditPanel::fadeFoot + below(); }

    QSize sizeHint() const override
    {
        // The 0 is not used: this branch is only taken floating, where areaHeight() ignores its
        // argument.
        const double area = m_panel.m_docked ? naturalArea() : areaHeight(0);
        return { int(Inspector::editorWidth), int(std::ceil(totalHeight(area))) };
    }
    QSize minimumSizeHint() const override
    {
        // Docked, the body may be squeezed to any height, since the area scrolls. Floating, it
        // asks for its full size.
        return m_panel.m_docked ? QSize(int(Inspector::editorWidth), 0) : sizeHint();
    }

    // Sets every child's geometry and stacking from the current size. It needs the area and both
    // fades to exist, while the header and the footer may still be missing.
    void arrange()
    {
        const double w = width();
        const double s = side();
        if (m_panel.m_header) {
            // Floating, the strip reaches over the panel's margin by itself; docked it keeps the panel's gap.
            const double x = m_panel.m_docked ? s : 0;
            m_panel.m_header->setGeometry(QRectF(x, 0, w - 2 * x, headerHeight()).toRect());
        }
        const double area = areaHeight(height());
        const double top = areaTop();
        const QRectF areaRect(s, top, w - 2 * s, area);
        m_panel.m_area->setGeometry(areaRect.toRect());
        m_panel.m_fadeTop->setGeometry(QRectF(s, top, w - 2 * s, EditPanel::fadeTop).toRect());
        m_panel.m_fadeFoot->setGeometry(
            QRectF(s, top + area - EditPanel::fadeFoot, w - 2 * s, EditPanel::fadeFoot).toRect());
        if (m_panel.m_footer) {
            // The same sum as in totalHeight(): the footer starts one spacing after the editor's
            // visible end and so lies over the lower fade.
            const double footerTop = top + area - EditPanel::fadeFoot + spacing();
            m_panel.m_footer->setGeometry(QRectF(s, footerTop, w - 2 * s, footerHeight()).toRect());
            m_panel.m_footer->setVisible(!m_panel.m_footerKey.isEmpty());
        }
        // The fades lie over the editor; the header and the footer over the fades.
        m_panel.m_area->lower();
        m_panel.m_fadeTop->raise();
        m_panel.m_fadeFoot->raise();
        if (m_panel.m_header)
            m_panel.m_header->raise();
        if (m_panel.m_footer)
            m_panel.m_footer->raise();
    }

    void relayout()
    {
        // Tells the layouts around the body that its hint has changed, then arranges at once: if
        // the body's size stays the same, no resize event follows to do it.
        updateGeometry();
        arrange();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        arrange();
    }

private:
    EditPanel& m_panel;
};

EditPanel::EditPanel(CalendarModel& model, bool docked, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_docked(docked)
{
    setObjectName(u"editPanel"_s);
    setFocusPolicy(Qt::ClickFocus);
    m_body = new Body(*this);
    QFont font = m_body->font();
    font.setPixelSize(12);
    m_body->setFont(font);

    m_area = new QScrollArea(m_body);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setWidgetResizable(true);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->viewport()->setAutoFillBackground(false);
    m_area->setAutoFillBackground(false);
    m_holder = new QWidget;
    auto* holding = new QVBoxLayout(m_holder);
    // These margins let the first and last lines of the editor scroll clear of the fades that lie
    // over the area's two ends.
    holding->setContentsMargins(0, int(fadeTop), 0, int(fadeFoot));
    holding->setSpacing(0);
    m_area->setWidget(m_holder);
    // The scroll area fills its widget's background; the card shows through instead.
    m_holder->setAutoFillBackground(false);
    // Layout requests from the editor reach the holder, and eventFilter() measures the editor
    // again on them.
    m_holder->installEventFilter(this);
    m_fadeTop = new Fade(true, docked, m_body);
    m_fadeFoot = new Fade(false, docked, m_body);
    m_footer = new QWidget(m_body);

    m_frame = new EditorFrame(m_body, docked, true, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Docked, the frame stretches over the whole panel. Floating, it keeps its own height at the
    // top.
    layout->addWidget(m_frame, docked ? 1 : 0, docked ? Qt::Alignment() : Qt::AlignTop);

    using F = CalendarModel::Field;
    model.observe(this,
        { F::Edit, F::EditorDockRoom, F::SettingsDraft, F::Overview, F::RawStructures, F::Polls, F::PollDraft },
        [this] { refresh(); });
    // The calendar's height limits only the floating area, and nothing that the header, the editor
    // or the footer shows depends on it, so a new layout is enough.
    model.observe(this, F::CalendarFrame, [this] {
        if (!m_docked)
            m_body->relayout();
    });
    // Comes last: refresh() works on the body, the frame, the holder and the footer made above.
    refresh();
}

EditPanel::~EditPanel() = default;

// A page of a structure is titled with both names: "Intro" in "Team" gives "Team/Intro". With no
// structure the title is empty.
QString EditPanel::title(const Shown& shown)
{
    if (shown.page && shown.structure)
        return shown.structure->name + u'/' + shown.page->title;
    if (shown.structure)
        return shown.structure->name;
    return {};
}

double EditPanel::floatingAreaHeight(double settingsHeight, double calendarHeight)
{
    // The area is as high as the editor with its fades, up to a limit of the calendar's height
    // less 300, but no limit lower than 160. A calendar 800 high allows 500; one 400 high allows
    // 160 and not 100.
    return std::min(settingsHeight + fadeTop + fadeFoot, std::max(160.0, calendarHeight - 300));
}

double EditPanel::calendarHeight() const
{
    return m_model ? m_model->calendarFrame().height() : 0;
}

void EditPanel::refresh()
{
    if (!m_model)
        return;
    // The window's column holds an editor only while the editor is docked, so
    // one editor at a time edits the draft.
    m_shown = m_docked && !m_model->editorDocked() ? std::nullopt : shown(*m_model);
    m_frame->setVisible(m_shown.has_value());
    if (m_shown) {
        // The three parts are brought up to date before the layout below, which reads the header's
        // and the footer's size hints and the stored editor height.
        buildHeader(*m_shown);
        showEditor(*m_shown);
        buildFooter(*m_shown);
    } else if (m_editor) {
        // With nothing shown the editor is dropped together with its key, and measuring without an
        // editor sets the stored height back to 0. The next thing shown therefore starts with a
        // new editor.
        delete m_editor.data();
        m_editorKey.clear();
        measureEditor();
    }
    m_body->relayout();
    updateGeometry();
}

void EditPanel::buildHeader(const Shown& shown)
{
    // Only a page has somewhere to go back to, namely its structure. The resource button belongs
    // to the structure view, and shown.structure has to be set whenever structureView is, as it is
    // read here without a test.
    const bool back = !shown.poll && shown.page && shown.structure;
    const bool resource = !shown.poll && shown.structureView && shown.structure->resourceId;
    // Back goes to the structure the header was made for: two of the same
    // name give the same title, not the same header.
    const QString key = shown.poll
        ? u"poll"_s
        : QStringList { shown.structure ? shown.structure->id : QString(), title(shown), back ? u"back"_s : QString(),
              resource ? *shown.structure->resourceId : QString() }
              .join(u'|');
    if (m_header && key == m_headerKey)
        return;
    m_headerKey = key;
    // For a page "Intro" of the structure "Team" with id s1 the key is "s1|Team/Intro|back|".
    // Renaming either one changes the key and so rebuilds the header, while typing elsewhere in
    // the editor leaves it alone.
    delete m_header;

    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(5);
    if (shown.poll) {
        // Only something to grab.
        row->setFixedHeight(16);
    } else {
        // The closures below hold this guarded pointer by value, so a click that comes after the
        // model is gone does nothing.
        QPointer<CalendarModel> model = m_model;
        if (back) {
            auto* button = new TolvaIconButton(u"chevron.left"_s, u"Back"_s, row);
            // The id is copied: the closure outlives the shown argument, which is only borrowed
            // for this call.
            const QString id = shown.structure->id;
            connect(button, &QAbstractButton::clicked, this, [model, id] {
                if (model)
                    model->editState().setEdit(EditState { id, EditView::Structure, std::nullopt, std::nullopt });
            });
            line->addWidget(button);
        }
        auto* trailing = new QWidget;
        auto* buttons = new QHBoxLayout(trailing);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(5);
        if (resource) {
            auto* button = new TolvaIconButton(u"person.2"_s, u"Resource"_s, trailing);
            const QString id = *shown.structure->resourceId;
            connect(button, &QAbstractButton::clicked, this, [model, id] {
                if (model)
                    model->workspaces().openResource(id);
            });
            buttons->addWidget(button);
        }
        auto* remove = new TolvaIconButton(u"trash"_s, u"Delete"_s, trailing);
        // deleteShown() reads m_shown at the time of the click, so the button needs no copy of
        // what it deletes.
        connect(remove, &QAbstractButton::clicked, this, [this] { deleteShown(); });
        buttons->addWidget(remove);
        // Only the floating panel can be closed from its header.
        if (!m_docked) {
            auto* close = new TolvaIconButton(u"xmark"_s, u"Close"_s, trailing);
            connect(close, &QAbstractButton::clicked, this, [model] {
                if (model)
                    model->editState().setEdit(std::nullopt);
            });
            buttons->addWidget(close);
        }
        line->addWidget(new EditorHeader(title(shown), trailing), 1);
    }
    m_header = new PanelGrabStrip(row, !m_docked, m_body);
    m_header->setObjectName(u"editHeader"_s);
    // A child added to a parent already on screen stays hidden until it is shown.
    m_header->show();
}

void EditPanel::showEditor(const Shown& shown)
{
    // The key must differ between a poll, a page and a structure as well as between two of a kind:
    // the branches below pick by the editor's class and then read the matching optional without a
    // test.
    const QString key = paneKey(shown);

    // Another poll, page or structure starts its editor afresh; the same one keeps it.
    if (m_editor && key == m_editorKey) {
        if (auto* poll = qobject_cast<PollSettings*>(m_editor)) {
            poll->setPoll(*shown.poll);
        } else if (auto* page = qobject_cast<PagePane*>(m_editor)) {
            page->setPage(*shown.structure, *shown.page);
        } else if (auto* structure = qobject_cast<StructurePane*>(m_editor)) {
            structure->setStructure(*shown.structure);
        }
        return;
    }
    delete m_editor.data();
    m_editorKey = key;
    if (shown.poll && m_model)
        m_editor = new PollSettings(*m_model, *shown.poll);
    else if (shown.structure && shown.page)
        m_editor = new PagePane(*m_model, *shown.structure, *shown.page);
    else if (shown.structure)
        m_editor = new StructurePane(*m_model, *shown.structure);
    // Settings fields save on every change here.
    if (m_editor) {
        SettingsEditor::setSeLive(m_editor, true);
        // The cast holds because the constructor gave the holder a QVBoxLayout. The new editor
        // must be in that layout before it is measured.
        static_cast<QVBoxLayout*>(m_holder->layout())->insertWidget(0, m_editor);
    }
    measureEditor();
}

void EditPanel::buildFooter(const Shown& shown)
{
    // The key names the footer's four states: a draft poll that can be created, one that cannot,
    // unsaved settings, and nothing. A draft poll comes first, so it never gets the Save button.
    QString key;
    if (shown.isDraftPoll) {
        // A quick poll needs at least one option. Adding the first moves the key from "draft|off"
        // to "draft|on", and while a creation runs it stays off.
        const bool enabled = !m_creating && !(shown.poll->isQuick() && shown.poll->options.isEmpty());
        key = enabled ? u"draft|on"_s : u"draft|off"_s;
    } else if (m_model->settingsDrafts().settingsDirty() && !shown.structureView) {
        key = u"save"_s;
    }
    if (key == m_footerKey)
        return;
    // A draft's create button only turns on or off: it may be the very button
    // whose click is being handled.
    const QString draft = u"draft|"_s;
    if (key.startsWith(draft) && m_footerKey.startsWith(draft)) {
        m_footerKey = key;
        // Found by its caption, which must therefore match the one given to the button further
        // down.
        if (TolvaButton* create = footerButton(u"Create poll"_s))
            create->setEnabled(key == u"draft|on"_s);
        return;
    }
    m_footerKey = key;
    // Gone later, not now: a click on one of them may still be on its way out.
    for (QWidget* old : m_footer->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        old->hide();
        // Taken out of the footer right away, so that neither the loop at the end nor
        // footerButton() still finds the old buttons while they wait for deletion.
        old->setParent(nullptr);
        old->deleteLater();
    }
    // A widget takes only one layout, and a second would be refused, so the old one goes first. On
    // the first run this deletes null.
    delete m_footer->layout();
    auto* row = new QHBoxLayout(m_footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    QPointer<CalendarModel> model = m_model;
    if (shown.isDraftPoll) {
        auto* cancel = new TolvaButton(u"Cancel"_s, TolvaButtonKind::secondary, false, true, m_footer);
        connect(cancel, &QAbstractButton::clicked, this, [model] {
            if (model)
                model->polls().cancelPollDraft();
        });
        auto* create = new TolvaButton(u"Create poll"_s, TolvaButtonKind::primary, false, true, m_footer);
        create->setEnabled(key == u"draft|on"_s);
        connect(create, &QAbstractButton::clicked, this, [this] { createPoll(); });
        row->addWidget(cancel, 1);
        row->addWidget(create, 1);
    } else if (!key.isEmpty()) {
        auto* save = new TolvaButton(u"Save"_s, TolvaButtonKind::primary, false, true, m_footer);
        connect(save, &QAbstractButton::clicked, this, [model] {
            if (model)
                model->settingsDrafts().saveSettingsDraft();
        });
        row->addWidget(save, 1);
    }
    // Buttons made under a panel on screen stay hidden until shown; the
    // footer's height is read from them right away.
    for (QWidget* button : m_footer->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        button->show();
}

void EditPanel::measureEditor()
{
    // The width the editor gets in the body, without the gaps at both sides. Wrapped text has a
    // different height at every width, so the measure has to use the real one.
    const int width = int(Inspector::editorWidth - 2 * (m_docked ? dockedGap : floatingPadding));
    double height = 0;
    if (m_editor) {
        const int wanted
            = m_editor->hasHeightForWidth() ? m_editor->heightForWidth(width) : m_editor->sizeHint().height();
        // Limits set on the editor are not part of its hint, so they are applied here, as a layout
        // would.
        height = std::clamp(wanted, m_editor->minimumHeight(), m_editor->maximumHeight());
    }
    // A layout request that leaves the height as it was ends here and costs the panel no new
    // layout.
    if (height == m_settingsHeight)
        return;
    m_settingsHeight = height;
    m_body->relayout();
    updateGeometry();
}

bool EditPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The editor grew or shrank (a section opened, a line wrapped).
    if (watched == m_holder && event->type() == QEvent::LayoutRequest)
        measureEditor();
    // The base class returns false, so the request still reaches the holder and its layout does
    // its own work.
    return QWidget::eventFilter(watched, event);
}

void EditPanel::deleteShown()
{
    // A poll has no structure here, so nothing happens for it.
    if (!m_model || !m_shown || !m_shown->structure)
        return;
    // A copy, because the calls below can lead to a refresh that replaces m_shown.
    const Structure structure = *m_shown->structure;
    if (!m_shown->page) {
        m_model->structureCommands().askDeleteStructure(structure);
        return;
    }
    // The lambda captures nothing and takes all it needs as parameters. A coroutine keeps its
    // parameters in its own frame, while captures would vanish with the temporary lambda at the
    // first suspension.
    [](QPointer<CalendarModel> model, QString structureId, QString pageId, QString pageTitle) -> QCoro::Task<void> {
        // Asked of the server shown now, and the page deleted there only.
        const ServerScope begun = ServerScope::of(model);
        Questions* questions = begun.questions();
        if (!questions)
            co_return;
        const QString title = u"Delete Bookable Slots?"_s;
        const std::optional<QString> subtitle = u"\u201C"_s + pageTitle + u"\u201D"_s;
        QCoro::Task<bool> asking = questions->askDelete(title, subtitle);
        const bool confirmed = co_await std::move(asking);
        // The question can stay open for long; an answer that comes after the scope has ended
        // deletes nothing.
        if (!confirmed || begun.ended())
            co_return;
        // The editor closes at once; the server's answer only refreshes or reports.
        begun->settingsDrafts().discardSettingsDraft();
        // The draft is discarded before the edit is closed, so no unsaved settings of the deleted
        // page are left once the editor goes. The deletion is started last.
        begun->editState().assignEdit(std::nullopt);
        begun->structureCommands().deletePage(begun, structureId, pageId);
    }(m_model, structure.id, m_shown->page->stableId(), m_shown->page->title);
}

// Starts creating the poll and returns at once; the coroutine finishes the work later. A second
// click during that time is turned away by m_creating.
void EditPanel::createPoll()
{
    if (!m_model || m_creating)
        return;
    m_creating = true;
    // buildFooter() reads the flag, so this refresh turns the button off before the request
    // begins.
    refresh();
    // Both pointers are guarded and passed as parameters, since the panel or the model may be gone
    // when the wait is over. The flag is reset before the last refresh, which would otherwise keep
    // the button off.
    [](QPointer<EditPanel> self, QPointer<CalendarModel> model) -> QCoro::Task<void> {
        if (model) {
            QCoro::Task<void> creating = model->gridEdits().createPollDraft();
            co_await std::move(creating);
        }
        // Enabled again whatever the outcome.
        if (self) {
            self->m_creating = false;
            self->refresh();
        }
    }(this, m_model);
}

QString EditPanel::headerTitle() const
{
    // The header of a poll is a bare grab strip without an EditorHeader, so its title is empty, as
    // it is before the first header is made.
    const auto* header = m_header ? m_header->findChild<EditorHeader*>() : nullptr;
    return header ? header->titleLabel()->text() : QString();
}

QStringList EditPanel::headerTips() const
{
    QStringList tips;
    if (m_header)
        for (const TolvaIconButton* button : m_header->findChildren<TolvaIconButton*>())
            tips.append(button->toolTip());
    return tips;
}

TolvaIconButton* EditPanel::headerButton(const QString& tip) const
{
    // Buttons are told apart by their tooltip; the first match wins, and null is returned when
    // there is none or no header yet.
    if (m_header)
        for (TolvaIconButton* button : m_header->findChildren<TolvaIconButton*>())
            if (button->toolTip() == tip)
                return button;
    return nullptr;
}

QStringList EditPanel::footerTitles() const
{
    QStringList titles;
    if (!m_footerKey.isEmpty())
        for (const TolvaButton* button : m_footer->findChildren<TolvaButton*>())
            titles.append(button->text());
    return titles;
}

// Finds a button by its caption. buildFooter() relies on this to turn the create button on and off
// in place, so a changed caption has to be changed there too.
TolvaButton* EditPanel::footerButton(const QString& title) const
{
    for (TolvaButton* button : m_footer->findChildren<TolvaButton*>())
        if (button->text() == title)
            return button;
    return nullptr;
}

QSize EditPanel::sizeHint() const
{
    // With nothing shown the panel keeps its width but asks for no height.
    if (!m_shown)
        return { int(Inspector::editorWidth), 0 };
    return m_frame->sizeHint();
}

QSize EditPanel::minimumSizeHint() const
{
    // Docked, the column may become lower than the editor wants, and the area scrolls instead.
    return m_docked ? QSize(int(Inspector::editorWidth), 0) : sizeHint();
}

bool EditPanel::event(QEvent* event)
{
    // The window sets the docked header's inset on the panel; the header reads it from there.
    if (event->type() == QEvent::DynamicPropertyChange && m_header
        && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "dockedHeaderInset") {
        QDynamicPropertyChangeEvent change("dockedHeaderInset");
        // sendEvent() delivers at once and takes no ownership, so the event can live on the stack.
        // Setting a property on the panel sends its event to the panel alone, hence the passing
        // on.
        QCoreApplication::sendEvent(m_header, &change);
    }
    return QWidget::event(event);
}

void EditPanel::keyPressEvent(QKeyEvent* event)
{
    // Reached when the panel has the focus, or when a focused child let the key pass. Accepting it
    // keeps the same Escape from travelling on to the widgets around the panel.
    if (event->key() == Qt::Key_Escape && m_model) {
        m_model->navigation().escape();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
