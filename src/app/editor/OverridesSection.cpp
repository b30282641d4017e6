/*
 * Builds a collapsible group of controls for a page's clash avoidance, leave times and limits, and
 * keeps them in step with a pageedits::Shown. The constructor creates the controls once, and
 * setShown later pushes new values into the same controls through showValues. Edits travel the
 * other way: a control's signal calls the Override callback with a group, a key and a value, while
 * m_shown stays as it was until the owner hands in a new one. The open state is kept apart from
 * those values, in m_open and in the Animator that the header reads as it paints.
 */
#include "app/editor/OverridesSection.h"

#include "ui/controls/EditorCaption.h"
#include "ui/controls/EditorLabel.h"
#include "ui/controls/EditorRow.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaMinutesSlider.h"
#include "ui/controls/TolvaStepper.h"
#include "ui/fields/SwitchRow.h"
#include "ui/icons/IconView.h"
#include "ui/icons/SystemSymbol.h"
#include "ui/style/Animation.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"
#include "ui/style/ViewEffect.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The header row: "Overrides" and a chevron that turns with the open state.
class OverridesHeader : public QAbstractButton {
public:
    // Holds a reference to the section's Animator, not a copy, so each paint reads the angle of
    // that moment. The Animator must therefore outlive every paint of the header.
    OverridesHeader(const Animator& angle, QWidget* parent = nullptr)
        : QAbstractButton(parent)
        , m_angle(angle)
    {
        setText(u"Overrides"_s);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        // The 18 pixels beyond the text make room for the chevron: paintEvent draws it 10 wide
        // around a point 6 from the right edge, so it spans width - 11 to width - 1 and leaves 7
        // pixels after the text.
        const QFontMetrics metrics(TolvaFont::sectionTitle());
        return { metrics.horizontalAdvance(text()) + 18, std::max(metrics.height(), 14) };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const TolvaPalette palette = TolvaPalette::of(this);
        painter.setFont(TolvaFont::sectionTitle());
        painter.setPen(palette.header2());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
        const std::optional<Icon> glyph = SystemSymbol::icon(u"chevron.down");
        if (!glyph)
            return;
        const QPointF centre(width() - 6, height() / 2.0);
        // The origin moves to the chevron's centre before the rotation, so the square drawn around
        // (0, 0) turns on the spot. Rotating first would swing it around the widget's top left
        // corner.
        painter.translate(centre);
        painter.rotate(m_angle.value());
        IconView::paint(painter, *glyph, QRectF(-5, -5, 10, 10), palette.label());
    }

private:
    const Animator& m_angle;
};

QWidget* overridesPair(QWidget* left, QWidget* right)
{
    auto* pair = new QWidget;
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(left, 0, Qt::AlignTop);
    row->addWidget(right, 0, Qt::AlignTop);
    return pair;
}

QJsonValue overridesLimit(std::optional<qint64> value)
{
    return value ? QJsonValue(*value) : QJsonValue();
}

} // namespace

QString OverridesSection::limitPrompt(std::optional<qint64> inherited)
{
    return inherited ? QString::number(*inherited) : TolvaStepper::defaultPlaceholder();
}

OverridesSection::OverridesSection(const pageedits::Shown& shown, bool open, Override override, QWidget* parent)
    : EditorGroup(false, parent)
    , m_shown(shown)
    , m_override(std::move(override))
    , m_open(open)
    , m_chevron(open ? 0.0 : -90.0)
{
    setObjectName(u"overridesSection"_s);
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    m_header = new OverridesHeader(m_chevron);
    stack->addWidget(m_header);
    // setOpen runs first, so the signal carries the new state. A direct call of setOpen emits
    // nothing; only a press on the header does.
    connect(m_header, &QAbstractButton::clicked, this, [this] {
        setOpen(!m_open);
        Q_EMIT openChanged(m_open);
    });

    m_rows = new QWidget;
    auto* rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(15);
    m_avoid = new SwitchRow(u"Avoid Clashes"_s, shown.avoid, false, std::nullopt);
    connect(m_avoid, &SwitchRow::changed, this, [this](bool on) {
        if (m_override)
            m_override(u"calendar"_s, u"avoid"_s, QJsonValue(on));
    });
    rows->addWidget(m_avoid);
    m_leave = new TolvaSliderPair(int(shown.minutesBefore), int(shown.minutesAfter));
    connect(m_leave, &TolvaSliderPair::beforeSaved, this, [this](int minutes) {
        if (m_override)
            m_override(u"calendar"_s, u"minutesBefore"_s, QJsonValue(minutes));
    });
    connect(m_leave, &TolvaSliderPair::afterSaved, this, [this](int minutes) {
        if (m_override)
            m_override(u"calendar"_s, u"minutesAfter"_s, QJsonValue(minutes));
    });
    m_leaveRow = new EditorRow(u"Leave"_s, std::nullopt, true, m_leave);
    rows->addWidget(m_leaveRow);

    m_perDay = new TolvaStepper(shown.ownPerDay, limitPrompt(shown.structurePerDay));
    connect(m_perDay, &TolvaStepper::saved, this, [this](std::optional<qint64> value) {
        // A cleared stepper passes std::nullopt, not a JSON null: pageedits::override removes the
        // key for the first but would store the second as a value.
        if (m_override)
            m_override(u"pacing"_s, u"maxPerDay"_s, value ? std::optional(overridesLimit(value)) : std::nullopt);
    });
    m_perDayRow = new EditorRow(u"Maximum per day"_s, u"From the availability"_s, false, m_perDay);
    m_perWeek = new TolvaStepper(shown.ownPerWeek, limitPrompt(shown.structurePerWeek));
    connect(m_perWeek, &TolvaStepper::saved, this, [this](std::optional<qint64> value) {
        if (m_override)
            m_override(u"limits"_s, u"maxPerWeek"_s, value ? std::optional(overridesLimit(value)) : std::nullopt);
    });
    m_perWeekRow = new EditorRow(u"Maximum per week"_s, u"From the availability"_s, false, m_perWeek);
    rows->addWidget(overridesPair(m_perDayRow, m_perWeekRow));
    stack->addWidget(m_rows);
    addWidget(column);
    m_rows->setVisible(m_open);
    // Comes last because it reaches into every control built above. It also sets what their
    // constructors were not given: the leave row's enabled state and opacity, and the visibility
    // of the two captions.
    showValues();
}

void OverridesSection::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    m_rows->setVisible(open);
    // The callback belongs to the animation and may run after the header is deleted. The QPointer
    // is null by then, where a plain pointer would dangle. The rows themselves show or hide at
    // once, without waiting for the turn.
    QPointer<QAbstractButton> header = m_header;
    m_chevron.animateTo(open ? 0.0 : -90.0, Animation::ovSlide(0.3), [header] {
        if (header)
            header->update();
    });
}

void OverridesSection::setShown(const pageedits::Shown& shown)
{
    // Equal values return early, so a redraw that changes nothing here leaves the controls
    // untouched.
    if (shown == m_shown)
        return;
    m_shown = shown;
    showValues();
}

void OverridesSection::showValues()
{
    m_avoid->setOn(m_shown.avoid);
    m_leave->setBefore(int(m_shown.minutesBefore));
    m_leave->setAfter(int(m_shown.minutesAfter));
    // The leave times count only while clashes are avoided, so the row is disabled and dimmed
    // otherwise, yet still shows its minutes.
    m_leaveRow->setEnabled(m_shown.avoid);
    ViewEffect::on(m_leaveRow)->setOpacity(m_shown.avoid ? 1.0 : leaveOffOpacity);
    // The steppers get only the page's own limits, so a limit left to the structure leaves its
    // field empty and the prompt visible. With no own limit and a structure limit of 4, the field
    // is empty, prompts "4" and is captioned; with an own limit of 2 it shows 2 without the
    // caption.
    m_perDay->setValue(m_shown.ownPerDay);
    m_perWeek->setValue(m_shown.ownPerWeek);
    m_perDay->editor()->setPlaceholderText(limitPrompt(m_shown.structurePerDay));
    m_perWeek->editor()->setPlaceholderText(limitPrompt(m_shown.structurePerWeek));
    // Captioned only while the shown limit is the structure's own.
    m_perDayRow->label()->caption()->setVisible(!m_shown.ownPerDay && m_shown.structurePerDay);
    m_perWeekRow->label()->caption()->setVisible(!m_shown.ownPerWeek && m_shown.structurePerWeek);
}
