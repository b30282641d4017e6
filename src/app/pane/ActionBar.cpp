// ActionBar and BarButton: the bottom bar of the calendar while a page or a poll is edited.
#include "app/pane/ActionBar.h"
#include "ui/style/TextFit.h"

#include "model/CalendarModel.h"
#include "model/EditStateSection.h"
#include "model/PollsSection.h"
#include "ui/controls/TolvaSegmented.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Both sizeHint and paintEvent use this font, so a button is measured with the font it is drawn
// in.
QFont barFont()
{
    QFont font;
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

/// The divider between "Populate slots from template" and the selection buttons.
class BarDivider : public QWidget {
public:
    explicit BarDivider(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(1, 22);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool dark = ColorScheme::isDark(this);
        painter.fillRect(rect(), toColor(dark ? Theme::darkScale()[4] : Theme::gray()[3]));
    }
};

} // namespace

BarButton::BarButton(const QString& label, std::optional<double> width, bool danger, bool disabled,
    std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , m_width(width)
    , m_danger(danger)
{
    setText(label);
    setEnabled(!disabled);
    // A click on the bar leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    // The function is called without a test, so every button needs a callable action.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

QSize BarButton::sizeHint() const
{
    // A set width wins over the title. Otherwise 28 is added, 14 for each side: a title of 63.4
    // gives 91.4, rounded up to 92.
    const double width = m_width.value_or(QFontMetricsF(barFont()).horizontalAdvance(text()) + 28);
    return { int(std::ceil(width)), 30 };
}

BarButton::Colors BarButton::colors(bool dark, bool danger, bool disabled, bool hover)
{
    // Disabled is decided first, so a disabled danger button looks like any other disabled one and
    // does not react to hover.
    const auto& ds = Theme::darkScale();
    const auto& gray = Theme::gray();
    // A disabled title is dimmed, yet no fainter than 2:1 on its face.
    if (disabled)
        return { toColor(dark ? ds[3] : gray[6]), toColor(dark ? ds[6] : gray[2]), Qt::transparent };
    // The danger look is the same in light and dark. Its transparent border tells paintEvent to
    // draw no outline.
    if (danger)
        return { Qt::white, hover ? QColor(u"#d93800"_s) : toColor(Theme::danger()), Qt::transparent };
    const QColor text = dark ? toColor(ds[0]) : QColor(Qt::black);
    const QColor fill = hover ? toColor(dark ? ds[5] : gray[0]) : (dark ? toColor(ds[6]) : QColor(Qt::white));
    return { text, fill, toColor(dark ? ds[4] : gray[4]) };
}

void BarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Colors look = colors(ColorScheme::isDark(this), m_danger, !isEnabled(), m_hover);
    // Half a pixel of inset centres the one-pixel outline on the outermost pixels, so the widget's
    // edge does not cut it.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(look.fill);
    painter.setPen(look.border.alpha() == 0 ? QPen(Qt::NoPen) : QPen(look.border, 1));
    painter.drawRoundedRect(box, 8, 8);
    painter.setFont(barFont());
    painter.setPen(look.text);
    // The title keeps 14 of air on each side where the button is wide enough;
    // a button of a set width gives up air rather than cut its title.
    const double title = QFontMetricsF(barFont()).horizontalAdvance(text());
    // A title of 50 in a width of 72 leaves 11 on each side. A title of 80 would give -4, and the
    // clamp keeps 2.
    const double air = std::clamp((width() - title) / 2, 2.0, 14.0);
    const QRectF line = QRectF(rect()).adjusted(air, 0, -air, 0);
    TextFit::checkLine(this, text(), barFont(), line);
    TextFit::checkUncovered(this, text(), line);
    painter.drawText(line, Qt::AlignCenter | Qt::TextSingleLine, text());
}

void BarButton::enterEvent(QEnterEvent*)
{
    m_hover = true;
    update();
}

void BarButton::leaveEvent(QEvent*)
{
    m_hover = false;
    update();
}

ActionBar::Items ActionBar::items(const std::optional<EditState>& edit, const std::optional<AdminPage>& editPage,
    const std::optional<Poll>& editPoll, bool preview)
{
    // The bar works with a poll only while the edit target is a poll.
    const std::optional<Poll> poll = edit && edit->view == EditView::Poll ? editPoll : std::nullopt;
    Items items;
    // With no poll being edited, the second segment offers the booking page, even if a poll was
    // passed in.
    items.secondSegment = poll ? u"Poll"_s : u"Preview booking page"_s;
    // Both are needed: the edit target is a page, and the page itself is there.
    items.createPoll = edit && edit->view == EditView::Page && editPage.has_value();
    // A poll that still has the draft id gets the selection buttons only when it is quick. In
    // preview they are hidden for every poll.
    items.selection = poll && (poll->id != EditState::draftPoll() || poll->isQuick()) && !preview;
    // A true selection implies that a poll is present, so reading it after the && is valid. Quick
    // polls never offer the template.
    items.populate = items.selection && !poll->isQuick();
    return items;
}

ActionBar::ActionBar(CalendarModel& model, std::function<bool()> preview, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_preview(std::move(preview))
    , m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(6, 6, 6, 6);
    m_row->setSpacing(8);
    // This label is only a start; the refresh at the end of the constructor puts in the one that
    // fits the edit target.
    makeSegments(u"Preview booking page"_s);
    m_createPoll = new BarButton(
        u"Create poll"_s, std::nullopt, false, false, [this] { createPoll(); }, this);
    m_populate = new BarButton(
        u"Populate slots from template"_s, std::nullopt, false, false, [this] { m_model.polls().populatePoll(); },
        this);
    m_divider = new BarDivider(this);
    m_selectAll = new BarButton(
        u"Select all"_s, std::nullopt, false, false, [this] { selectAll(); }, this);
    m_invert = new BarButton(
        u"Invert selection"_s, std::nullopt, false, false, [this] { invertSelection(); }, this);
    m_deselect = new BarButton(
        u"Deselect all"_s, std::nullopt, false, false, [this] { m_model.editState().setSelectedOptions({}); }, this);
    // The fixed width keeps the button from changing size when its label switches between Enable
    // and Disable.
    m_switch = new BarButton(
        u"Disable"_s, 72, false, false,
        [this] { m_model.polls().changeSelected(m_model.polls().selectionEnables() ? u"enable"_s : u"disable"_s); },
        this);
    m_remove = new BarButton(
        u"Remove"_s, std::nullopt, true, false, [this] { m_model.polls().changeSelected(u"remove"_s); }, this);
    // This is the order on screen, and also the order in which shownLabels lists the buttons. That
    // method casts whatever is neither the segments nor the divider to BarButton, so a widget of
    // another type added here needs a case there.
    for (QWidget* widget : { static_cast<QWidget*>(m_createPoll), static_cast<QWidget*>(m_populate), m_divider,
             static_cast<QWidget*>(m_selectAll), static_cast<QWidget*>(m_invert), static_cast<QWidget*>(m_deselect),
             static_cast<QWidget*>(m_switch), static_cast<QWidget*>(m_remove) })
        m_row->addWidget(widget);
    // refresh touches every widget, so it has to come after all of them are created.
    refresh();
}

void ActionBar::makeSegments(const QString& second)
{
    // The control is built again only when its second label changes. On the first call there is
    // none yet, so it is always built.
    if (m_segments && second == m_second)
        return;
    m_second = second;
    // The segments carry false for the calendar and true for the preview, which is why the chosen
    // value converts straight to a bool.
    auto* segments = new TolvaSegmented({ { false, u"Calendar"_s }, { true, second } }, m_preview ? m_preview() : false,
        false, 26, QVariantList {}, this);
    connect(segments, &TolvaSegmented::chosen, this,
        [this](const QVariant& value) { Q_EMIT previewChosen(value.toBool()); });
    if (m_segments) {
        m_row->replaceWidget(m_segments, segments);
        delete m_segments;
    } else {
        m_row->insertWidget(0, segments);
    }
    m_segments = segments;
}

void ActionBar::refresh()
{
    const bool preview = m_preview ? m_preview() : false;
    // The page is kept for createPoll, so a new poll starts from the page the bar last showed.
    m_shownPage = m_model.editState().editPage();
    const Items shown = items(m_model.editState().edit(), m_shownPage, m_model.polls().editPoll(), preview);
    makeSegments(shown.secondSegment);
    // This has to follow makeSegments, which may just have replaced the control.
    m_segments->setSelection(preview);
    m_createPoll->setVisible(shown.createPoll);
    m_populate->setVisible(shown.populate);
    // The divider only parts the template button from the selection buttons, so it comes and goes
    // with the former.
    m_divider->setVisible(shown.populate);
    const bool none = m_model.editState().selectedOptions().isEmpty();
    for (BarButton* button : { m_selectAll, m_invert, m_deselect, m_switch, m_remove })
        button->setVisible(shown.selection);
    // Deselect, switch and remove need a selection to work on. Select all and Invert stay enabled,
    // since inverting an empty selection selects every option.
    m_deselect->setEnabled(!none);
    m_switch->setEnabled(!none);
    m_remove->setEnabled(!none);
    // The click handler asks selectionEnables again, so the label and the change sent follow the
    // same rule.
    m_switch->setText(m_model.polls().selectionEnables() ? u"Enable"_s : u"Disable"_s);
    // Hidden buttons take no room in the row, so the bar is fitted anew after visibility and
    // labels have changed.
    adjustSize();
    update();
}

QStringList ActionBar::shownLabels() const
{
    QStringList labels;
    for (int i = 0; i < m_row->count(); ++i) {
        QWidget* widget = m_row->itemAt(i)->widget();
        // isHidden looks at the widget's own flag, so the list is right even while the bar itself
        // is not on screen.
        if (!widget || widget->isHidden() || widget == m_segments)
            continue;
        labels.append(widget == m_divider ? u"|"_s : static_cast<BarButton*>(widget)->text());
    }
    return labels;
}

BarButton* ActionBar::button(const QString& label) const
{
    // Hidden buttons are found too. The switch answers only to its present label, so "Disable"
    // finds nothing while it reads "Enable".
    for (BarButton* button : findChildren<BarButton*>())
        if (button->text() == label)
            return button;
    return nullptr;
}

void ActionBar::createPoll()
{
    const std::optional<Structure> structure = m_model.editState().editStructure();
    // A poll is started under a structure's id, so without a structure the click does nothing.
    if (!structure)
        return;
    m_model.polls().startPoll(
        std::nullopt, {}, {}, m_shownPage, structure->id, std::nullopt, std::nullopt, std::nullopt);
}

void ActionBar::selectAll()
{
    // If no poll is being edited the set stays empty, and storing it clears the selection.
    QSet<QString> ids;
    if (const std::optional<Poll> poll = m_model.polls().editPoll())
        for (const Poll::Option& option : poll->options)
            ids.insert(option.optionId);
    m_model.editState().setSelectedOptions(ids);
}

void ActionBar::invertSelection()
{
    QSet<QString> ids;
    if (const std::optional<Poll> poll = m_model.polls().editPoll())
        for (const Poll::Option& option : poll->options)
            ids.insert(option.optionId);
    // Subtracting from the poll's options keeps just those not selected: with a, b, c and b
    // selected, the result is a and c. Selected ids that are no longer options drop out.
    m_model.editState().setSelectedOptions(ids - m_model.editState().selectedOptions());
}

void ActionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = ColorScheme::isDark(this);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(dark ? toColor(Theme::darkScale()[7]) : QColor(Qt::white));
    // The outline is mostly transparent, white on dark and black on light, so it takes its tone
    // from what lies behind it.
    painter.setPen(QPen(dark ? QColor(255, 255, 255, 20) : QColor(0, 0, 0, 15), 1));
    painter.drawRoundedRect(box, 12, 12);
}
