// The poll settings editor's title field, event-length control and date field.
#include "app/poll/PollFields.h"

#include "ui/controls/EditSpan.h"
#include "ui/controls/EditorCaption.h"
#include "ui/controls/TextLines.h"
#include "ui/controls/TolvaFieldBox.h"
#include "ui/fields/UnitStepper.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Implements the poll editor's title field and its event-length slider. Both report edits through
// saved() and leave their stored value alone until the host calls setValue(), so each new edit is
// compared with what the host last confirmed. The title reports while the user types and adjusts
// its height to the wrapped text; the length reports once the thumb rests or hours are entered.
// Text or slider positions set by code are kept from being reported as edits.
QFont titleFont()
{
    QFont font = TolvaFont::field();
    font.setPixelSize(17);
    font.setBold(true);
    return font;
}

// Used both to decide what is saved and to tell whether the field was left empty, so a title of
// blanks counts as empty.
QString trimmedTitle(const QString& text)
{
    return text.trimmed();
}

} // namespace

// ---- Title ----

PollTitleField::PollTitleField(const QString& value, const QString& placeholder, bool focus, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_edit(new QPlainTextEdit)
    , m_box(new TolvaFieldBox(m_edit, 10, 10, false, &TolvaPalette::chip))
{
    setObjectName(u"pollTitle"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setFont(titleFont());
    m_edit->setPlaceholderText(placeholder);
    m_edit->setAccessibleName(u"Title"_s);
    // Tab moves to the next field instead of typing a tab character.
    m_edit->setTabChangesFocus(true);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // fit() makes the editor exactly its lines high; a document margin would take space from them.
    m_edit->document()->setDocumentMargin(0);
    m_edit->viewport()->setAutoFillBackground(false);
    m_edit->installEventFilter(this);
    applyInk();
    m_box->setMinimumHeight(minHeight);
    showText(value);
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        fit();
        // Text put in by showText() or changed without the focus is not the user's typing. The
        // height is still fitted above, as it depends on the text whatever its source.
        if (m_writing || !m_edit->hasFocus())
            return;
        // Every change of the trimmed text is a save; surrounding blanks alone are not.
        const QString typed = trimmedTitle(m_edit->toPlainText());
        // With "Lunch" as the value, typing "Lunch " saves nothing and "Lunch 2" saves. m_value is
        // not updated here; that is left to setValue().
        if (typed != m_value)
            Q_EMIT saved(typed);
    });
    if (focus)
        QTimer::singleShot(0, m_edit, [edit = m_edit] { edit->setFocus(Qt::OtherFocusReason); });
    fit();
}

void PollTitleField::applyInk()
{
    TolvaFieldBox::inkEditor(m_edit, this);
}

void PollTitleField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new parent can bring another palette, so the ink is set again for both events.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        applyInk();
}

void PollTitleField::setValue(const QString& value)
{
    // Stored even during typing, so later edits and an emptied field are measured against the
    // host's latest title.
    m_value = value;
    // What is being typed stays.
    if (!m_edit->hasFocus())
        showText(value);
}

void PollTitleField::setPlaceholder(const QString& placeholder)
{
    m_edit->setPlaceholderText(placeholder);
}

QString PollTitleField::text() const
{
    return m_edit->toPlainText();
}

int PollTitleField::shownLines() const
{
    // A plain text editor lays its document out in lines, not pixels: the
    // wrapped lines of every paragraph are counted.
    return textlines::count(*m_edit->document(), 1, maxLines);
}

bool PollTitleField::eventFilter(QObject* watched, QEvent* event)
{
    // The box takes its focused fill while the title has the keyboard focus.
    // (Its prompt's ink follows the fill.)
    if (watched == m_edit && event->type() == QEvent::FocusIn) {
        m_box->setFill(&TolvaPalette::chipFocused);
        applyInk();
    }
    // Not every loss of focus ends an edit: if endsEdit() rejects the reason, the focused fill and
    // the text stay as they are.
    if (watched == m_edit && event->type() == QEvent::FocusOut
        && EditSpan::endsEdit(static_cast<QFocusEvent*>(event)->reason())) {
        m_box->setFill(&TolvaPalette::chip);
        applyInk();
        if (trimmedTitle(m_edit->toPlainText()).isEmpty())
            showText(m_value);
    }
    // A new width wraps the text differently and can change the number of lines. The height set by
    // fit() causes a resize too, but the second pass finds the same height and it settles.
    if (watched == m_edit && event->type() == QEvent::Resize)
        fit();
    return QWidget::eventFilter(watched, event);
}

void PollTitleField::fit()
{
    // The editor is whole lines high, so a scrolled text shows no slice of a
    // line beyond; the box keeps a pixel above and below them in its padding.
    const int line = QFontMetrics(m_edit->font()).lineSpacing();
    const int height = shownLines() * line;
    m_edit->setFixedHeight(height);
    // With a line spacing of 20, one line gives 20 + 18 = 38, just the minimum, and two lines give
    // 58.
    m_box->setFixedHeight(std::max(minHeight, height + 2 + 16));
}

void PollTitleField::showText(const QString& text)
{
    // setPlainText() resets the cursor and the undo history, so equal text is left alone.
    if (m_edit->toPlainText() == text)
        return;
    m_writing = true;
    m_edit->setPlainText(text);
    m_writing = false;
}

// ---- Event length ----

const QList<int>& EventLength::stops()
{
    // Must stay in ascending order: the last entry is taken as the longest length, and the
    // position after it means "Other".
    static const QList<int> list { 15, 30, 45, 60, 75, 90, 105, 120, 180, 240, 300, 360, 420, 480 };
    return list;
}

// Parts that are zero are left out: 90 gives "1 hour 30 mins", 120 gives "2 hours", and 0 gives an
// empty string.
QString EventLength::words(int minutes)
{
    const int h = minutes / 60;
    const int m = minutes % 60;
    QStringList parts;
    if (h > 0)
        parts.append(QString::number(h) + (h == 1 ? u" hour"_s : u" hours"_s));
    if (m > 0)
        parts.append(QString::number(m) + u" mins"_s);
    return parts.join(u' ');
}

int EventLength::stop(int minutes)
{
    const QList<int>& list = stops();
    if (minutes > list.constLast())
        return int(list.size());
    int best = 0;
    // The strict comparison keeps the earlier stop on a tie: 150 is 30 away from both 120 and 180
    // and stays at position 7. Lengths under 15 end at position 0.
    for (int i = 1; i < list.size(); ++i)
        if (std::abs(list.at(i) - minutes) < std::abs(list.at(best) - minutes))
            best = i;
    return best;
}

std::optional<int> EventLength::released(int position, int value)
{
    const QList<int>& list = stops();
    if (position >= list.size())
        return value > list.constLast() ? std::nullopt : std::optional(540);
    const int chosen = list.at(std::max(0, position));
    // The value need not be a stop itself: 50 sits at position 2, and letting go there saves 45.
    return chosen == value ? std::nullopt : std::optional(chosen);
}

int EventLength::hoursToMinutes(double hours)
{
    // Rounding rather than cutting off: 8.33 hours is 499.8 minutes and becomes 500, not 499.
    return int(std::round(hours * 60));
}

EventLength::EventLength(int value, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_slider(new QSlider(Qt::Horizontal))
    , m_caption(new EditorCaption(QString()))
    , m_hoursRow(new QWidget)
    , m_hours(nullptr)
{
    setObjectName(u"eventLength"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // The range ends one past the last stop's index, so position 14 is "Other".
    m_slider->setRange(0, int(stops().size()));
    m_slider->setAccessibleName(u"Event length"_s);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setAttribute(Qt::WA_MacMiniSize);
    QPalette palette = m_slider->palette();
    palette.setColor(QPalette::Highlight, TolvaPalette::of(this).switchOn());
    m_slider->setPalette(palette);
    layout->addWidget(m_slider);
    layout->addWidget(m_caption);
    auto* hoursLayout = new QVBoxLayout(m_hoursRow);
    hoursLayout->setContentsMargins(0, 3, 0, 0);
    m_hours = new UnitStepper(value > 480 ? value / 60.0 : 9.0, u" hours"_s, QString(), false, true,
        UnitStepper::Range(8.25, 24), 1, std::nullopt);
    hoursLayout->addWidget(m_hours);
    layout->addWidget(m_hoursRow);

    // The caption follows the thumb; a length is saved once the thumb rests:
    // let go after a drag, or moved by a key or a click on the groove.
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        showPosition(position);
        // During a drag only the caption changes, and sliderReleased saves at the end. Keys and
        // groove clicks move the thumb without holding it, so they save here.
        if (!m_slider->isSliderDown())
            saveSettled();
    });
    connect(m_slider, &QSlider::sliderReleased, this, [this] { saveSettled(); });
    connect(m_hours, &UnitStepper::saved, this, [this](std::optional<double> hours) {
        if (hours)
            Q_EMIT saved(hoursToMinutes(*hours));
    });
    // Comes last because setValue() uses the slider, the caption and the hours field, which must
    // all exist.
    setValue(value);
}

void EventLength::setValue(int value)
{
    m_value = value;
    // Without the blocker, setting 50 would move the thumb to the 45 stop and report 45 as the
    // user's choice. It also silences the caption update, hence the direct showPosition() call
    // below.
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(stop(value));
    // Up to 480 minutes the hours field is hidden and waits at 9 hours, the same length that
    // released() saves on reaching "Other".
    m_hours->setValue((value > 480 ? value : 540) / 60.0);
    showPosition(m_slider->value());
}

void EventLength::saveSettled()
{
    if (const std::optional<int> chosen = released(m_slider->value(), m_value))
        Q_EMIT saved(*chosen);
}

QString EventLength::captionText() const
{
    return m_caption->text();
}

void EventLength::showPosition(int position)
{
    const bool other = position >= stops().size();
    // "Other" has no entry in stops(), so the list is read only for positions below its size.
    m_caption->setText(other ? u"Other"_s : words(stops().at(position)));
    m_hoursRow->setVisible(other);
}
