#include "app/range/RangeCardShadows.h"

#include "app/range/RangeCardShape.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QTimer>

namespace {

// The highest ancestor below the window that draws no ground of its own: the
// layer lies in it, right under the child that holds the card.
QWidget* rangeShadowsHost(const QWidget* card)
{
    QWidget* host = nullptr;
    for (QWidget* w = card->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (w->testAttribute(Qt::WA_TranslucentBackground))
            host = w;
    return host;
}

// The child of `host` that holds `card`.
QWidget* rangeShadowsBranch(QWidget* host, QWidget* card)
{
    QWidget* branch = card;
    while (branch && branch->parentWidget() != host)
        branch = branch->parentWidget();
    return branch;
}

} // namespace

RangeCardShadows::RangeCardShadows(QWidget* host)
    : QWidget(host)
{
    setObjectName(QStringLiteral("rangeCardShadows"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(host->rect());
    host->installEventFilter(this);
    show();
}

RangeCardShadows* RangeCardShadows::behind(const QWidget* card)
{
    QWidget* host = card ? rangeShadowsHost(card) : nullptr;
    return host ? host->findChild<RangeCardShadows*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool RangeCardShadows::take(QWidget* card, const QRectF& ground, bool dark)
{
    QWidget* host = rangeShadowsHost(card);
    if (!host)
        return false;
    RangeCardShadows* layer = behind(card);
    if (!layer) {
        // Made after this paint, not inside it; the card draws its own
        // shadows once more and is drawn again over the layer.
        QTimer::singleShot(0, card, [card, host = QPointer<QWidget>(host)] {
            if (!host || behind(card))
                return;
            auto* made = new RangeCardShadows(host);
            // Content set later stacks above the layer of its own accord.
            if (QWidget* branch = rangeShadowsBranch(host, card))
                made->stackUnder(branch);
            host->update();
        });
        return false;
    }
    layer->follow(card, ground, dark);
    return true;
}

int RangeCardShadows::cards() const
{
    int count = 0;
    for (const Ground& ground : m_grounds)
        count += ground.card && placed(ground) ? 1 : 0;
    return count;
}

void RangeCardShadows::follow(QWidget* card, const QRectF& ground, bool dark)
{
    auto found = m_grounds.find(card);
    if (found == m_grounds.end()) {
        found = m_grounds.insert(card, Ground { card, ground, dark, {}, 1 });
        card->installEventFilter(this);
        connect(card, &QObject::destroyed, this, [this, card] {
            const Ground gone = m_grounds.take(card);
            update(gone.drawn.toAlignedRect().adjusted(
                -RangeCardShape::margin, -RangeCardShape::margin, RangeCardShape::margin, RangeCardShape::margin));
        });
    }
    const bool schemeChanged = found->dark != dark;
    found->rect = ground;
    found->dark = dark;
    // The card paints when it changes: a ground that moved, grew or faded
    // since it was last drawn is drawn again (the layer's paint reads every
    // card where it stands then, so this settles after one round).
    const auto now = placed(*found);
    const QRectF at = now ? now->first : QRectF();
    const double opacity = now ? now->second : 0;
    if (schemeChanged || at != found->drawn || opacity != found->opacity) {
        const int m = RangeCardShape::margin;
        update(found->drawn.toAlignedRect().adjusted(-m, -m, m, m));
        update(at.toAlignedRect().adjusted(-m, -m, m, m));
    }
}

std::optional<std::pair<QRectF, double>> RangeCardShadows::placed(const Ground& ground) const
{
    QWidget* card = ground.card;
    QWidget* host = parentWidget();
    if (!card || !host || !card->isVisibleTo(host))
        return std::nullopt;
    double opacity = 1;
    for (QWidget* w = card; w && w != host; w = w->parentWidget())
        if (const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(w->graphicsEffect()))
            if (effect->isEnabled())
                opacity *= effect->opacity();
    if (opacity <= 0)
        return std::nullopt;
    // The layer covers its host from the host's origin.
    const QRectF rect = ground.rect.translated(QPointF(card->mapTo(host, QPoint(0, 0)) - pos()));
    return std::pair { rect, opacity };
}

bool RangeCardShadows::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }
    switch (event->type()) {
    case QEvent::Hide:
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        update();
        break;
    default:
        break;
    }
    return false;
}

void RangeCardShadows::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (Ground& ground : m_grounds) {
        const auto now = placed(ground);
        ground.drawn = now ? now->first : QRectF();
        ground.opacity = now ? now->second : 0;
        if (!now)
            continue;
        p.setOpacity(now->second);
        RangeCardShape::paintShadows(p, now->first, ground.dark);
    }
}
