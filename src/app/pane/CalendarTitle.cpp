// CalendarTitle: the range title of the top bar with its spinner and warning button.
#include "app/pane/CalendarTitle.h"

#include "app/window/HoverTip.h"
#include "app/window/ViewEnvironment.h"
#include "model/calendars/MonthViewSection.h"
#include "model/core/CalendarModel.h"
#include "ui/controls/ControlAccessibility.h"
#include "ui/controls/TolvaSpinner.h"
#include "ui/icons/Icon.h"
#include "ui/icons/IconView.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TolvaPalette.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QtMath>

using namespace Qt::StringLiterals;

namespace {

constexpr double kTitleSize = 20;

bool isYear(const QString& word)
{
    return word.size() == 4 && std::all_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
}

QFont runFont(bool bold)
{
    QFont font;
    font.setPixelSize(qRound(kTitleSize));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

} // namespace

QList<TitleRun> titleRuns(const QString& title)
{
    QList<TitleRun> runs;
    for (const QString& word : title.split(u' ', Qt::SkipEmptyParts))
        runs.append(TitleRun { runs.isEmpty() ? word : u" "_s + word, !isYear(word) });
    return runs;
}

TitleText::TitleText(QWidget* parent)
    : QWidget(parent)
{
    // The first part of the top bar to give way when room runs out.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // A reader hears the range as the window's heading, in full even where
    // the picture cuts it.
    controlaccessibility::setRole(this, QAccessible::Heading);
}

void TitleText::setRuns(const QList<TitleRun>& runs)
{
    if (runs == m_runs)
        return;
    m_runs = runs;
    QString text;
    for (const TitleRun& run : m_runs)
        text += run.text;
    setAccessibleName(text.trimmed());
    updateGeometry();
    update();
}

QSize TitleText::sizeHint() const
{
    double width = 0;
    for (const TitleRun& run : m_runs)
        width += QFontMetricsF(runFont(run.bold)).horizontalAdvance(run.text);
    return { int(std::ceil(width)), int(std::ceil(QFontMetricsF(runFont(true)).height())) };
}

void TitleText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(rect());
    // The ink of the scheme the bar draws in, not the system palette's (which stays light under a dark window).
    painter.setPen(TolvaPalette::of(this).header1());
    double x = 0;
    for (const TitleRun& run : m_runs) {
        const QFont font = runFont(run.bold);
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        const double baseline = (height() - metrics.height()) / 2 + metrics.ascent();
        painter.drawText(QPointF(x, baseline), run.text);
        x += metrics.horizontalAdvance(run.text);
        if (x > width())
            break;
    }
}

WarningButton::WarningButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void WarningButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box((width() - 16) / 2.0, (height() - 16) / 2.0, 16, 16);
    IconView::paint(painter, Icon::warningFill(), box, QColor(255, 149, 0));
}

CalendarTitle::CalendarTitle(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_text(new TitleText(this))
    , m_spinner(
          new TolvaSpinner({ .side = 16, .pen = 1.6, .inner = 3.5, .outer = 7, .ink = &TolvaPalette::header1 }, this))
    , m_warning(new WarningButton(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(m_text, 1);
    row->addWidget(m_spinner);
    row->addWidget(m_warning);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_warning, &QAbstractButton::clicked, this, [this] { m_model.setError(std::nullopt); });
    // The message is offered in the window's own tip, under the button.
    ViewEnvironment::setModel(this, &model);
    m_warningTip = HoverTip::attach(m_warning, QString());
    using F = CalendarModel::Field;
    m_model.observe(this, { F::Loading, F::Error, F::Anchor, F::DayCount, F::Month, F::MiniMonth, F::FirstWeekday },
        [this] { refresh(); });
    refresh();
}

void CalendarTitle::refresh()
{
    m_text->setRuns(titleRuns(m_model.monthView().miniMonthTitle().value_or(m_model.title())));
    m_spinner->setVisible(m_model.loading());
    const std::optional<QString> error = m_model.error();
    // The button's tip goes with it when it hides, while it still holds the old message.
    if (!error)
        m_warning->setVisible(false);
    m_warningTip->setText(error.value_or(QString()));
    if (error)
        m_warning->setVisible(true);
}
