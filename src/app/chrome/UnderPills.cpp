/*
 * Holds one content widget at its own full size and fades it out where the pills lie over it.
 * setFrames keeps the two rectangles, stops turns them into gradient stops, and apply makes these
 * an opacity mask or removes the effect.
 */
#include "app/chrome/UnderPills.h"

#include <QGraphicsOpacityEffect>
#include <QLinearGradient>

#include <algorithm>

UnderPills::UnderPills(QWidget* parent)
    : QWidget(parent)
{
}

std::optional<std::array<UnderPills::Stop, 4>> UnderPills::stops(const std::optional<QRectF>& pills, const QRectF& own)
{
    if (!pills || own.width() <= 0)
        return std::nullopt;
    if (!(own.left() < pills->right() + soft && own.right() > pills->left() - soft))
        return std::nullopt;
    // Positions are shares of the own width, clamped because QGradient takes none outside 0 to 1.
    // Pills from 200 to 300 over a title from 0 to 400 give opacity 0 between 0.5 and 0.75.
    const auto p = [&](double x) { return std::clamp((x - own.left()) / own.width(), 0.0, 1.0); };
    return std::array<Stop, 4> { { { p(pills->left() - soft), 1 }, { p(pills->left()), 0 }, { p(pills->right()), 0 },
        { p(pills->right() + soft), 1 } } };
}

void UnderPills::setContent(QWidget* content)
{
    // Without this check, setting the current content again would delete it and then use it.
    if (content == m_content)
        return;
    delete m_content;
    m_content = content;
    if (content) {
        content->setParent(this);
        content->setGeometry(rect());
        content->show();
    }
}

void UnderPills::setFrames(const std::optional<QRectF>& pills, const QRectF& own)
{
    if (pills == m_pills && own == m_own)
        return;
    m_pills = pills;
    m_own = own;
    apply();
}

void UnderPills::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
}

void UnderPills::apply()
{
    const auto mask = stops(m_pills, m_own);
    if (!mask) {
        // A whole title draws without the effect's offscreen pass.
        if (m_effect) {
            setGraphicsEffect(nullptr);
            m_effect = nullptr;
        }
        return;
    }
    if (!m_effect) {
        m_effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(m_effect);
    }
    QLinearGradient gradient(0, 0, std::max(1.0, m_own.width()), 0);
    for (const Stop& stop : *mask)
        gradient.setColorAt(stop.position, QColor::fromRgbF(0, 0, 0, float(stop.opacity)));
    // A new QGraphicsOpacityEffect starts at an opacity of 0.7, which would dim the title outside
    // the pills too.
    m_effect->setOpacity(1);
    m_effect->setOpacityMask(QBrush(gradient));
}
