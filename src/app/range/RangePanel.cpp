#include "app/range/RangePanel.h"

#include "app/range/RangeChoices.h"
#include "model/CalendarModel.h"

#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The panel host frames its content to the inspector card's width.
static constexpr int rangePanelHostWidth = 358;

RangePanel::RangePanel(CalendarModel& model, bool leftOfRange, Hooks hooks, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_hooks(std::move(hooks))
{
    setObjectName(u"rangePanel"_s);
    setProperty("leftOfRange", leftOfRange);
    setFixedWidth(rangePanelHostWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_choices = new RangeChoices(model, this);
    layout->addWidget(m_choices, 0, leftOfRange ? Qt::AlignRight | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
    connect(m_choices, &RangeChoices::resized, this, &RangePanel::refit);
    model.observe(this, CalendarModel::Field::Selection, [this] { follow(); });
    follow();
}

RangePanel::~RangePanel()
{
    // What was learnt of free resources goes with the panel; a panel made
    // again in its place (it moved to the other side) keeps it.
    if (m_model && !m_model->rangePanelShown())
        m_model->rangePanel().dropFreeResources();
}

QSize RangePanel::sizeHint() const
{
    if (m_editor)
        return { rangePanelHostWidth, m_editor->sizeHint().height() };
    return { rangePanelHostWidth, m_choices->sizeHint().height() };
}

void RangePanel::follow()
{
    if (!m_model)
        return;
    const std::optional<Selection> selection = m_model->selection();
    const std::optional<QString> draftKey = m_model->rangeDraftKey();
    const bool editing = selection && m_model->drafting() && draftKey && selection->key == *draftKey;
    if (!editing) {
        if (m_editor) {
            delete m_editor.data();
            m_editorKey.clear();
            m_choices->show();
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
    m_editor = m_hooks.makeEditor(*selection);
    m_editorKey = selection->key;
    m_editor->setParent(this);
    m_editor->setObjectName(m_editor->objectName().isEmpty() ? u"rangeEditor"_s : m_editor->objectName());
    layout()->addWidget(m_editor);
    m_choices->hide();
    m_editor->show();
    refit();
}

void RangePanel::refit()
{
    if (m_fitQueued)
        return;
    m_fitQueued = true;
    // The new size is known once the layout has run: refit on the next turn.
    QPointer<RangePanel> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        self->m_fitQueued = false;
        self->adjustSize();
        if (self->m_hooks.fit)
            self->m_hooks.fit();
    });
}
