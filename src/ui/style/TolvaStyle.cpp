/*
 * Puts a custom look over Qt's Fusion style and keeps window palettes in step with their schemes.
 * install() sets the style and the application palette, then places one event filter on the
 * application; from then on polish, show and palette-change events lead to the result of palette()
 * being set on windows that have no palette of their own. The drawing overrides handle scroll
 * bars, menu panels and highlighted menu rows and pass other elements to Fusion. Scroll bar
 * painting takes the thumb from subControlRect(), which Qt's hit testing also asks, so the thumb
 * is drawn where it can be grabbed.
 */
#include "ui/style/TolvaStyle.h"

#include "ui/style/ColorScheme.h"
#include "ui/style/TextInk.h"
#include "ui/style/TolvaPalette.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// Marks windows whose palette was set by apply(). Qt::WA_SetPalette alone can't tell that palette
// from one set by the window's owner, and without the mark a window would stay on the first scheme
// it was given.
constexpr char kStylePalette[] = "tolvaStylePalette";

/// Keeps every window on the palette of its own scheme: windows do not take
/// their parent's palette, and a popup or dialog opened over a dark window
/// would otherwise show the application's.
class TolvaStyleWindows : public QObject {
public:
    using QObject::QObject;

    static void apply(QWidget* window)
    {
        if (!window->isWindow())
            return;
        // A window whose owner set a palette of its own keeps it.
        if (window->testAttribute(Qt::WA_SetPalette) && !window->property(kStylePalette).toBool())
            return;
        // Computed afresh each time, since the window's scheme may have changed since the last
        // event.
        const QPalette wanted = TolvaStyle::palette(ColorScheme::isDark(window));
        // setPalette() sends a PaletteChange event that re-enters this method through the filter.
        // On the first round the mark is not set yet, so the test above ends it; later on, this
        // comparison spares a palette that already matches.
        if (window->testAttribute(Qt::WA_SetPalette) && window->palette() == wanted)
            return;
        window->setPalette(wanted);
        window->setProperty(kStylePalette, true);
    }

    /// A popup made without a parent (a menu built apart from what it pops
    /// over) draws in the scheme of the window it opens over: the one
    /// active as it shows.
    static void followOpener(QWidget* window, bool showing)
    {
        const Qt::WindowType kind = window->windowType();
        if (!window->isWindow() || window->parentWidget() || (kind != Qt::Popup && kind != Qt::ToolTip))
            return;
        // On polish an opener already recorded is kept. On show it is looked up again, because the
        // same menu can open over a different window each time.
        if (!showing && ColorScheme::opener(window))
            return;
        // An open popup is preferred, so a tooltip over a menu follows that menu. While showing,
        // the window may itself be the active popup, in which case the active window is used. With
        // neither at hand, no opener is recorded.
        QWidget* over = QApplication::activePopupWidget();
        if (!over || over == window)
            over = QApplication::activeWindow();
        if (over && over != window)
            ColorScheme::setOpener(window, over);
    }

protected:
    // The filter sits on the application, so objects of all kinds pass through it: the cheap type
    // test comes first, and isWidgetType() is what makes the cast valid. Returning false lets the
    // event reach its receiver as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Polish || type == QEvent::Show || type == QEvent::PaletteChange)
            && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            // The opener is recorded before apply() runs, so that the scheme asked for there can
            // already follow it. A palette change says nothing about what a popup opens over, so
            // it skips this step.
            if (type != QEvent::PaletteChange)
                followOpener(widget, type == QEvent::Show);
            apply(widget);
        }
        return false;
    }
};

// The filter is a child of the application and dies with it. QPointer then turns null, so
// installed() reports false and install() can run again for a new application.
QPointer<TolvaStyleWindows> tolvaStyleWindows;

} // namespace

// QProxyStyle takes ownership of the Fusion style created here.
TolvaStyle::TolvaStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

QPalette TolvaStyle::palette(bool dark)
{
    const TolvaPalette tokens(dark);
    const QColor ground = tokens.ground();
    QPalette palette;
    // Writes the role for the active, inactive and disabled groups alike, so anything specific to
    // one group has to be set after these calls.
    const auto all
        = [&palette](QPalette::ColorRole role, const QColor& colour) { palette.setColor(QPalette::All, role, colour); };
    all(QPalette::Window, ground);
    all(QPalette::WindowText, tokens.header1());
    all(QPalette::Base, tokens.card());
    all(QPalette::AlternateBase, tokens.cardHover());
    all(QPalette::ToolTipBase, tokens.card());
    all(QPalette::ToolTipText, tokens.header1());
    all(QPalette::PlaceholderText, tokens.placeholder());
    all(QPalette::Text, tokens.fieldText());
    all(QPalette::Button, tokens.button());
    all(QPalette::ButtonText, tokens.header1());
    all(QPalette::BrightText, tokens.header2());
    all(QPalette::Highlight, tokens.primary());
    all(QPalette::HighlightedText, tokens.onAccent());
    all(QPalette::Link, tokens.switchOn());
    all(QPalette::LinkVisited, tokens.switchOn());
    // The edge shades are mixed with the ground into plain colours instead of staying translucent.
    // White at 0.14 over #191919 gives about 57 per channel (25 + 0.14 × 230).
    const QColor line
        = TextInk::over(ground, dark ? QColor::fromRgbF(1, 1, 1, 0.14f) : QColor::fromRgbF(0, 0, 0, 0.14f));
    all(QPalette::Light, TextInk::over(ground, dark ? QColor::fromRgbF(1, 1, 1, 0.2f) : QColor(Qt::white)));
    all(QPalette::Midlight,
        TextInk::over(ground, dark ? QColor::fromRgbF(1, 1, 1, 0.1f) : QColor::fromRgbF(0, 0, 0, 0.04f)));
    all(QPalette::Mid, line);
    all(QPalette::Dark,
        TextInk::over(ground, dark ? QColor::fromRgbF(0, 0, 0, 0.5f) : QColor::fromRgbF(0, 0, 0, 0.3f)));
    all(QPalette::Shadow, QColor::fromRgbF(0, 0, 0, dark ? 0.6f : 0.25f));
    // Overrides the disabled group only. Moved above the calls to all(), these values would be
    // overwritten and disabled text would look enabled.
    for (const QPalette::ColorRole role :
        { QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText })
        palette.setColor(QPalette::Disabled, role, tokens.placeholder());
    palette.setColor(QPalette::Disabled, QPalette::Highlight, tokens.button());
    return palette;
}

void TolvaStyle::install()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Does nothing without a QApplication, for instance under a plain QCoreApplication, or when
    // the filter already exists.
    if (!app || tolvaStyleWindows)
        return;
    // The desktop's scheme, as its palette tells it, decides the windows
    // that take no scheme of their own.
    const bool desktopDark = QApplication::palette().color(QPalette::Window).lightness() < 128;
    // The desktop's palette has to be read before these two calls, which replace it. The
    // application takes ownership of the style.
    QApplication::setStyle(new TolvaStyle);
    QApplication::setPalette(palette(desktopDark));
    tolvaStyleWindows = new TolvaStyleWindows(app);
    app->installEventFilter(tolvaStyleWindows);
    // Windows created earlier may have had their polish and show events before the filter was in
    // place, so they are handled once here.
    for (QWidget* window : QApplication::topLevelWidgets())
        TolvaStyleWindows::apply(window);
}

bool TolvaStyle::installed()
{
    return !tolvaStyleWindows.isNull();
}

int TolvaStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return scrollBarWidth;
    case PM_ScrollView_ScrollBarOverlap:
        // The bar keeps a lane of its own beside the content: laid over it,
        // it would take the clicks meant for what lies at the content's edge.
        return 0;
    // subControlRect() uses this as its lower limit, so very long content still leaves a thumb
    // that can be grabbed.
    case PM_ScrollBarSliderMin:
        return 28;
    case PM_ScrollView_ScrollBarSpacing:
        return 0;
    case PM_MenuPanelWidth:
        return 1;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        return 4;
    case PM_MenuBarPanelWidth:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int TolvaStyle::styleHint(
    StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_ScrollBar_ContextMenu:
        return 0;
    // A left click in the groove brings the thumb to the pointer instead of scrolling by a page.
    case SH_ScrollBar_LeftClickAbsolutePosition:
        return 1;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

QRect TolvaStyle::subControlRect(
    ComplexControl control, const QStyleOptionComplex* option, SubControl sub, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    // No arrow buttons: the groove is the whole bar and the thumb sits in it.
    const bool vertical = bar->orientation == Qt::Vertical;
    const QRect whole = bar->rect;
    const int length = vertical ? whole.height() : whole.width();
    const int span = bar->maximum - bar->minimum;
    // The thumb takes the share of the bar that one page takes of the whole content. With a length
    // of 200, a range of 0 to 300 and a page step of 100 it is 200 × 100 / 400 = 50. A range of
    // 3000 would give 6, which is raised to 28. The product is taken in 64 bits because it can
    // exceed an int, and with nothing to scroll the thumb fills the bar.
    int thumb = length;
    if (span > 0)
        thumb = std::max(pixelMetric(PM_ScrollBarSliderMin, option, widget),
            int(qint64(length) * bar->pageStep / std::max(1, span + bar->pageStep)));
    // A bar shorter than the minimum thumb would otherwise leave a negative travel of length -
    // thumb below.
    thumb = std::min(thumb, length);
    // In the example above, position 150 lies halfway along a travel of 150, so the thumb starts
    // at 75.
    const int start = QStyle::sliderPositionFromValue(
        bar->minimum, bar->maximum, bar->sliderPosition, length - thumb, bar->upsideDown);
    const QRect slider = vertical ? QRect(whole.x(), whole.y() + start, whole.width(), thumb)
                                  : QRect(whole.x() + start, whole.y(), thumb, whole.height());
    switch (sub) {
    case SC_ScrollBarSlider:
        return slider;
    case SC_ScrollBarGroove:
        return whole;
    case SC_ScrollBarSubPage:
        return vertical ? QRect(whole.x(), whole.y(), whole.width(), start)
                        : QRect(whole.x(), whole.y(), start, whole.height());
    // bottom() and right() name the last pixel inside a rectangle, so the three parts meet without
    // gap or overlap: 0 to 74 before the thumb, 75 to 124 for it, 125 to 199 after it.
    case SC_ScrollBarAddPage:
        return vertical ? QRect(whole.x(), slider.bottom() + 1, whole.width(), whole.bottom() - slider.bottom())
                        : QRect(slider.right() + 1, whole.y(), whole.right() - slider.right(), whole.height());
    default:
        return {};
    }
}

void TolvaStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The thin bar: no groove, no arrows, a rounded thumb in the
    // scheme's ink, firmer under the pointer and while dragged.
    if (bar->maximum <= bar->minimum)
        return;
    // Without a widget to ask, the scheme is judged from the window colour in the option.
    const bool dark = widget ? ColorScheme::isDark(widget) : option->palette.color(QPalette::Window).lightness() < 128;
    const bool active
        = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & (State_MouseOver | State_Sunken));
    const bool hovered = bar->state & State_MouseOver;
    QColor ink = dark ? QColor(Qt::white) : QColor(Qt::black);
    ink.setAlphaF(active ? 0.45f : hovered ? 0.35f : 0.25f);
    QRect thumb = subControlRect(CC_ScrollBar, option, SC_ScrollBarSlider, widget);
    // Gives (10 - 6) / 2 = 2 pixels on each side. Only the drawing shrinks: the area that takes
    // the mouse keeps the full lane width.
    const int inset = (scrollBarWidth - scrollThumbWidth) / 2;
    thumb = bar->orientation == Qt::Vertical ? thumb.adjusted(inset, 2, -inset, -2)
                                             : thumb.adjusted(2, inset, -2, -inset);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ink);
    const double radius = scrollThumbWidth / 2.0;
    painter->drawRoundedRect(QRectF(thumb), radius, radius);
    painter->restore();
}

void TolvaStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element == PE_PanelMenu || element == PE_FrameMenu) {
        // The menu card: the card token with a hairline edge.
        const bool dark = option->palette.color(QPalette::Window).lightness() < 128;
        const TolvaPalette tokens(dark);
        painter->save();
        // The frame element draws the edge alone, so what is already painted inside it stays.
        if (element == PE_PanelMenu)
            painter->fillRect(option->rect, tokens.card());
        painter->setPen(
            TextInk::over(tokens.card(), dark ? QColor::fromRgbF(1, 1, 1, 0.12f) : QColor::fromRgbF(0, 0, 0, 0.14f)));
        painter->setBrush(Qt::NoBrush);
        // With a one-pixel pen drawRect() covers one column and one row more than the rectangle's
        // size, so without the reduction the right and bottom edges would fall outside the menu.
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    if (element == PE_PanelScrollAreaCorner)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TolvaStyle::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && item && item->menuItemType != QStyleOptionMenuItem::Separator
        && (item->state & State_Selected) && (item->state & State_Enabled)) {
        // The row under the pointer: a rounded accent behind the Fusion row.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(item->palette.color(QPalette::Highlight));
        painter->drawRoundedRect(QRectF(item->rect).adjusted(1, 0, -1, 0), 5, 5);
        painter->restore();
        // Fusion gets a copy that is no longer selected, or it would paint its own highlight over
        // the rounded one. An unselected row is written in the ordinary text roles, so these take
        // the highlighted ink.
        QStyleOptionMenuItem plain = *item;
        plain.state &= ~State_Selected;
        plain.palette.setColor(QPalette::Text, item->palette.color(QPalette::HighlightedText));
        plain.palette.setColor(QPalette::ButtonText, item->palette.color(QPalette::HighlightedText));
        plain.palette.setColor(QPalette::WindowText, item->palette.color(QPalette::HighlightedText));
        QProxyStyle::drawControl(element, &plain, painter, widget);
        return;
    }
    if (element == CE_MenuBarEmptyArea) {
        painter->fillRect(option->rect, option->palette.color(QPalette::Window));
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void TolvaStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (auto* bar = qobject_cast<QScrollBar*>(widget)) {
        // Hover redraws the thumb firmer.
        bar->setAttribute(Qt::WA_Hover);
        // The bar paints only its thumb and must not claim to cover its whole area, or stale
        // pixels could remain around the thumb.
        bar->setAttribute(Qt::WA_OpaquePaintEvent, false);
        bar->setAutoFillBackground(false);
    }
}

void TolvaStyle::unpolish(QWidget* widget)
{
    QProxyStyle::unpolish(widget);
}
