/*
 * Builds a titled section that switches between two forms: a flat one with a subheading and an
 * optional divider, and a card one with a muted title. Both titles, the divider and the spacers
 * are created once and stay in their layouts; applyForm() shows, hides and resizes them. It runs
 * at the end of construction and again from event() when the answer of isInline() may have
 * changed. Rows go into the same SECard in either form.
 */
#include "ui/settings/SESection.h"

#include "ui/controls/SettingsEditor.h"
#include "ui/settings/SE.h"
#include "ui/settings/SECard.h"
#include "ui/settings/SEText.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TolvaPalette.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

QFont sectionFont(int size, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(size);
    font.setWeight(weight);
    return font;
}

// The platform's thin divider across the full width.
class Divider : public QWidget {
public:
    Divider()
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), TolvaPalette::of(this).divider());
    }
};

// The 14-point muted title of the card form.
class CardTitle : public QWidget {
public:
    explicit CardTitle(QString text)
        : m_text(std::move(text))
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        // Measured with the font paintEvent() uses; when the layout gives less width, the text is
        // elided there.
        const QFontMetricsF metrics(sectionFont(14, QFont::DemiBold));
        return { int(std::ceil(metrics.horizontalAdvance(m_text))), int(std::ceil(metrics.height())) };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(sectionFont(14, QFont::DemiBold));
        painter.setPen(toColor(SE::muted(), 0.65));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            painter.fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
    }

private:
    QString m_text;
};

// The count on a muted capsule, 16 points high.
class Badge : public QWidget {
public:
    void setText(const QString& text)
    {
        m_text = text;
        const QFontMetricsF metrics(sectionFont(10, QFont::DemiBold));
        // Leaves about 5 points on each side of the text: an advance of 6.2 gives 7 + 10 = 17. The
        // height is twice the corner radius used in painting, which makes the ends round.
        setFixedSize(int(std::ceil(metrics.horizontalAdvance(m_text))) + 10, 16);
        update();
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(toColor(SE::muted(), 0.18));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        painter.setFont(sectionFont(10, QFont::DemiBold));
        painter.setPen(toColor(SE::muted()));
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

} // namespace

SESection::SESection(
    const QString& title, std::optional<int> count, bool plain, bool line, QWidget* action, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_count(count)
    , m_plain(plain)
    , m_line(line)
    , m_outer(new QVBoxLayout(this))
    , m_divider(new Divider)
    , m_afterDivider(new QSpacerItem(0, 12, QSizePolicy::Minimum, QSizePolicy::Fixed))
    , m_titleRow(new QWidget)
    , m_titleLayout(new QHBoxLayout(m_titleRow))
    , m_subheading(new SESubheading(title))
    , m_cardTitle(new CardTitle(title))
    , m_badge(new Badge)
    , m_afterTitle(new QSpacerItem(0, 7, QSizePolicy::Minimum, QSizePolicy::Fixed))
    , m_card(new SECard)
{
    m_outer->setSpacing(0);
    m_outer->addWidget(m_divider);
    m_outer->addItem(m_afterDivider);
    m_outer->addWidget(m_titleRow);
    m_outer->addItem(m_afterTitle);
    m_outer->addWidget(m_card);

    m_titleLayout->setSpacing(6);
    m_titleLayout->addWidget(m_subheading, 0, Qt::AlignVCenter);
    m_titleLayout->addWidget(m_cardTitle, 0, Qt::AlignVCenter);
    m_titleLayout->addWidget(m_badge, 0, Qt::AlignVCenter);
    m_titleLayout->addStretch(1);
    if (action)
        m_titleLayout->addWidget(action, 0, Qt::AlignVCenter);
    setCount(count);
    applyForm();
}

void SESection::addWidget(QWidget* row)
{
    m_card->addWidget(row);
}

void SESection::setCount(std::optional<int> count)
{
    m_count = count;
    // badge() reads m_count, so the new count has to be stored first. With no badge to show, the
    // text is emptied and the widget hidden, which frees its place in the title row.
    const std::optional<QString> text = badge();
    static_cast<Badge*>(m_badge)->setText(text.value_or(QString()));
    m_badge->setVisible(text.has_value());
}

std::optional<QString> SESection::badge() const
{
    // No count, 0 and negative numbers all mean no badge.
    if (!m_count || *m_count < 1)
        return std::nullopt;
    return QString::number(*m_count);
}

bool SESection::isInline() const
{
    return SettingsEditor::seInline(this);
}

bool SESection::event(QEvent* event)
{
    // isInline() asks about this very widget, so the answer is taken again when it is polished,
    // gets another parent or is told of a change. The event still goes on to QWidget.
    if (event->type() == QEvent::Polish || event->type() == QEvent::ParentChange
        || event->type() == SettingsEditor::inlineChanged())
        applyForm();
    return QWidget::event(event);
}

void SESection::applyForm()
{
    const bool flat = isInline();
    const bool divided = flat && m_line;
    m_divider->setVisible(divided);
    // A hidden widget takes no room in a layout but a spacer does, so the gap under a hidden
    // divider must be set to 0 here.
    m_afterDivider->changeSize(0, divided ? 12 : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_subheading->setVisible(flat);
    m_cardTitle->setVisible(!flat);
    m_titleLayout->setContentsMargins(flat ? 0 : 12, 0, flat ? 0 : 12, 0);
    m_afterTitle->changeSize(0, flat ? 7 : 6, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // A flat section with a line has 12 + 1 + 12 = 25 points above its title, one without has
    // none; the card form instead leaves 18 below the card.
    m_outer->setContentsMargins(0, divided ? 12 : 0, 0, flat ? 0 : 18);
    // m_plain counts only in the card form; a flat section passes false whatever it is.
    m_card->setBare(!flat && m_plain);
    // changeSize() does not tell the layout, which could otherwise go on using the old spacer
    // sizes.
    m_outer->invalidate();
}
