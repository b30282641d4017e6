#pragma once

#include <QPalette>
#include <QProxyStyle>

/// The application's one style over Qt's own widgets: the palette built from
/// the design system's tokens for the scheme a window draws in, the thin
/// scroll bar (a thumb without groove or arrows), and the dark (or light) menu card. Custom-painted
/// controls draw themselves; this sets what they leave to Qt (menus, scroll
/// bars, the file chooser drawn by Qt, item views, tooltips), so no standard
/// widget shows Qt's light defaults in the dark scheme.
class TolvaStyle : public QProxyStyle {
    Q_OBJECT

public:
    /// Width of the thin scroll bar's lane and of its thumb.
    static constexpr int scrollBarWidth = 10;
    static constexpr int scrollThumbWidth = 6;

    TolvaStyle();

    /// The Qt palette of a scheme, built from its tokens.
    static QPalette palette(bool dark);
    /// Makes this style the application's, sets the application palette for
    /// the desktop's scheme and keeps every window's palette on its own
    /// scheme (ColorScheme) as it shows and as the scheme changes. Once per
    /// application; later calls do nothing.
    static void install();
    /// Whether install() ran in this application.
    static bool installed();

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(
        StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
        const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget) const override;
    void drawPrimitive(
        PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
};
