#pragma once

#include <QColor>
#include <QStringView>

class QWidget;

/// The sign-in screens' own colours, for the dark and the light appearance.
/// A transient value built for each drawing, so a change of appearance shows
/// at once.
class SignInPalette {
public:
    explicit SignInPalette(bool dark)
        : m_dark(dark)
    {
    }
    /// The palette of the scheme `widget` draws in.
    static SignInPalette of(const QWidget* widget);

    bool dark() const { return m_dark; }

    QColor title() const { return hex(u"#e6e6e6", u"#000000"); }
    QColor label() const { return hex(u"#bababa", u"#717171"); }
    /// The ground of the fields: the design system's sign-in field colour.
    QColor field() const;
    QColor fieldText() const { return hex(u"#e6e6e6", u"#2e2e2e"); }
    QColor placeholder() const { return hex(u"#595959", u"#c9b48f"); }
    QColor button() const { return field(); }
    QColor buttonHover() const { return hex(u"#414141", u"#f6d9a8"); }
    QColor primary() const { return hex(u"#82372e", u"#fd9b8f"); }
    QColor primaryHover() const { return hex(u"#8f3f35", u"#fb8c7f"); }
    QColor onPrimary() const { return hex(u"#ececec", u"#ffffff"); }
    QColor link() const { return hex(u"#bababa", u"#373737"); }
    QColor linkHover() const { return hex(u"#e6e6e6", u"#000000"); }
    QColor card() const { return hex(u"#191919", u"#ffffff"); }
    /// The "or" divider: translucent in the dark, opaque in the light.
    QColor orLine() const;
    /// The card's border.
    QColor edge() const;
    /// The card's shadow.
    QColor shadow() const;

    /// The dark value or the light one, each "#rrggbb".
    QColor hex(QStringView dark, QStringView light) const;

private:
    bool m_dark;
};
