#include "app/range/RangePanel.h"

#include "app/range/RangeChoices.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/grid/GridDraftsSection.h"
#include "model/grid/PickedRangesSection.h"
#include "model/range/RangePanelSection.h"
#include "ui/style/Motion.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The panel host frames its content to the inspector card's width.
constexpr int rangePanelHostWidth = 358;

QFont rangePanelTitleFont(const RangePanel::Hooks& hooks)
{
    if (hooks.titleFont)
        return *hooks.titleFont;
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(17);
    font.setWeight(QFont::DemiBold);
    return font;
}

double rangePanelTitleLine(const RangePanel::Hooks& hooks, const QFont& font)
{
    if (hooks.titleLine)
        return *hooks.titleLine;
    const QFontMetricsF metrics(font);
    return std::ceil(metrics.ascent() + metrics.descent() + metrics.leading());
}

} // namespace

RangePanel::RangePanel(CalendarModel& model, bool leftOfRange, Hooks hooks, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_hooks(std::move(hooks))
    , m_leftOfRange(leftOfRange)
{
    setObjectName(space);
    setProperty("leftOfRange", leftOfRange);
    // The frames of the panel's parts are measured from this widget.
    setProperty("rangePanelSpace", true);
    setFixedWidth(rangePanelHostWidth);
    // The ghosts lie under the choices and the editor: the editor leaves its
    // ground and its title field to them while it is revealed.
    const QFont titleFont = rangePanelTitleFont(m_hooks);
    m_ghosts = new MorphGhosts(titleFont, rangePanelTitleLine(m_hooks, titleFont), this);
    m_ghosts->hide();
    m_choices = new RangeChoices(model, this);
    connect(m_choices, &RangeChoices::resized, this, [this] {
        place();
        refit();
    });
    model.observe(this, CalendarModel::Field::Selection, [this] { follow(); });
    // The ghost box draws what is typed while the editor is being made.
    model.observe(this, CalendarModel::Field::RangePanel, [this] {
        if (m_morph)
            applyMorph();
    });
    follow();
    place();
}

RangePanel::~RangePanel()
{
    m_p.stop();
    dropFreeResources();
}

void RangePanel::leave()
{
    m_choices->leave();
    dropFreeResources();
}

void RangePanel::dropFreeResources()
{
    // What was learnt of free resources goes with the panel; a panel made
    // again in its place (it moved to the other side) keeps it.
    if (m_model && !m_model->rangePanel().rangePanelShown())
        m_model->rangePanel().dropFreeResources();
}

QSize RangePanel::sizeHint() const
{
    int height = 0;
    if (m_editor)
        height = m_editor->sizeHint().height();
    // While the morph runs the choices keep their place under the editor.
    if (!m_editor || m_morph)
        height = std::max(height, m_choices->sizeHint().height());
    return { rangePanelHostWidth, height };
}

std::optional<double> RangePanel::morphProgress() const
{
    if (!m_morph)
        return std::nullopt;
    return m_p.value();
}

bool RangePanel::event(QEvent* event)
{
    // A child asks for another size: the panel lays its parts out by hand.
    if (event->type() == QEvent::LayoutRequest) {
        place();
        if (sizeHint() != m_lastHint)
            refit();
    }
    return QWidget::event(event);
}

void RangePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void RangePanel::place()
{
    // The choices and the editor stand in one stack, from the top, nearest
    // the range: the choices column hugs the trailing edge left of a range.
    const int choicesWidth = int(width);
    const QSize choices(choicesWidth, m_choices->sizeHint().height());
    m_choices->setGeometry(QRect(QPoint(m_leftOfRange ? rangePanelHostWidth - choicesWidth : 0, 0), choices));
    if (m_editor) {
        const QRect frame(0, 0, rangePanelHostWidth, m_editor->sizeHint().height());
        if (m_editor->geometry() != frame)
            m_editor->setGeometry(frame);
        if (m_model)
            m_model->rangePanel().frames.insert(u"editor"_s, QRectF(frame));
    }
    m_ghosts->setGeometry(rect());
    if (m_morph)
        applyMorph();
}

void RangePanel::follow()
{
    if (!m_model)
        return;
    const std::optional<Selection> selection = m_model->editState().selection();
    const std::optional<QString> draftKey = m_model->pickedRanges().rangeDraftKey();
    const bool editing = selection && m_model->gridDrafts().drafting() && draftKey && selection->key == *draftKey;
    const std::optional<QString> oldKey
        = std::exchange(m_draftKey, editing ? std::optional(selection->key) : std::nullopt);
    const bool first = !std::exchange(m_followed, true);
    if (!editing) {
        // The draft went: the choices come back at once, and a morph still
        // running is dropped (its pending steps find no morph).
        dropMorph();
        if (m_editor) {
            delete m_editor.data();
            m_editorKey.clear();
            m_choices->reappear();
            m_choices->show();
            place();
            refit();
        }
        return;
    }
    if (m_editor && m_editorKey == selection->key) {
        if (m_hooks.updateEditor)
            m_hooks.updateEditor(m_editor, *selection);
        return;
    }
    if (m_editor)
        delete m_editor.data();
    if (!m_hooks.makeEditor)
        return;
    // Only a draft that comes while the choices show grows out of the card;
    // a panel shown with a draft already there, or a draft replacing
    // another, shows its editor at once.
    std::optional<MorphFrom> from;
    if (!first && !oldKey && !m_morph) {
        // The card this panel showed until the draft came is the one to grow,
        // as its list last measured it: whatever another panel's list (one
        // being replaced) wrote since, and also when the list has gone.
        from = MorphFrom::now(m_choices->measuredFrames(), m_model->rangePanel());
    }
    // A new editor reports its own frames once laid out; until then the
    // ghosts aim at the card's and the reveal hides the editor.
    for (const QString& key : { u"editor"_s, u"title"_s, u"titleText"_s })
        m_model->rangePanel().frames.remove(key);
    m_editor = m_hooks.makeEditor(*selection);
    m_editorKey = selection->key;
    m_editor->setParent(this);
    m_editor->setObjectName(m_editor->objectName().isEmpty() ? u"rangeEditor"_s : m_editor->objectName());
    if (from) {
        start(*from);
    } else if (m_morph) {
        applyMorph();
    } else {
        m_choices->cover();
        m_choices->hide();
    }
    place();
    m_editor->show();
    refit();
}

void RangePanel::start(const MorphFrom& from)
{
    const QUuid id = QUuid::createUuid();
    m_morph = Morph { id, from };
    // The first frame is the card itself; the spring starts on the next turn.
    m_p.stop();
    m_p.jumpTo(0);
    m_choices->setHidesNewEvent(true);
    m_choices->hide();
    applyMorph();
    QPointer<RangePanel> self(this);
    QTimer::singleShot(0, this, [self, id] {
        if (!self || !self->m_morph || self->m_morph->id != id)
            return;
        self->m_p.start(0, 1, Animation::spring(Motion::t(0.55), 1), [self, id] {
            if (!self || !self->m_morph || self->m_morph->id != id)
                return;
            self->applyMorph();
            if (!self->m_p.isRunning())
                self->finish(id);
        });
    });
}

void RangePanel::finish(const QUuid& id)
{
    if (!m_morph || m_morph->id != id)
        return;
    dropMorph();
    // The grown editor stands alone: the choices under it leave the screen.
    if (m_editor)
        m_choices->cover();
    place();
    refit();
}

void RangePanel::dropMorph()
{
    if (!m_morph)
        return;
    m_morph.reset();
    m_p.stop();
    m_choices->setHidesNewEvent(false);
    applyMorph();
}

void RangePanel::applyMorph()
{
    const bool morphing = m_morph.has_value();
    if (m_editor) {
        if (m_editor->property(rangemorph::morphingProperty).toBool() != morphing) {
            m_editor->setProperty(rangemorph::morphingProperty, morphing);
            m_editor->update();
        }
        if (morphing && !m_reveal) {
            m_reveal = new MorphRevealEffect(m_editor);
            m_editor->setGraphicsEffect(m_reveal);
        } else if (!morphing && m_reveal) {
            m_editor->setGraphicsEffect(nullptr);
        }
    }
    if (!morphing || !m_model) {
        m_ghosts->hide();
        return;
    }
    const double p = m_p.value();
    const MorphFrom& from = m_morph->from;
    const RangePanelState& state = m_model->rangePanel();
    const std::optional<QRectF> editor
        = state.frames.contains(u"editor"_s) ? std::optional(state.frames.value(u"editor"_s)) : std::nullopt;
    const std::optional<QRectF> titleText
        = state.frames.contains(u"titleText"_s) ? std::optional(state.frames.value(u"titleText"_s)) : std::nullopt;
    if (m_reveal)
        m_reveal->setReveal(MorphReveal { p, from.card, editor });
    m_ghosts->set(GhostCard { p, from, editor.value_or(from.card) },
        GhostBox { p, from.box, state.frames.value(u"title"_s, from.box), titleText, state.typed() + state.held() });
    if (!m_ghosts->isVisible()) {
        m_ghosts->setGeometry(rect());
        m_ghosts->show();
        m_ghosts->lower();
    }
}

void RangePanel::refit()
{
    m_lastHint = sizeHint();
    if (m_fitQueued)
        return;
    m_fitQueued = true;
    // The new size is known once the layout has run: refit on the next turn.
    QPointer<RangePanel> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        self->m_fitQueued = false;
        self->m_lastHint = self->sizeHint();
        self->resize(rangePanelHostWidth, self->m_lastHint.height());
        if (self->m_hooks.fit)
            self->m_hooks.fit();
    });
}
