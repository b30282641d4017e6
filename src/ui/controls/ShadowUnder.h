#pragma once

#include <QPointer>
#include <QWidget>

/// A see-through sibling just under a widget (its caster) in the stacking
/// order, larger than it by `reach()` on each side, that draws the caster's
/// shadow: it follows the caster's place, size, visibility and stacking, takes
/// no clicks and no focus, and repaints on a change of palette or style.
/// Subclasses paint the shadow and call `follow()` once they are made.
class ShadowUnder : public QWidget {
    Q_OBJECT

public:
    QWidget* caster() const { return m_caster; }

protected:
    /// A child of `caster`'s parent.
    explicit ShadowUnder(QWidget* caster);

    /// How far the widget reaches beyond the caster on each side, in whole points.
    virtual int reach() const = 0;
    /// The widget's size is about to change (kept pictures of the old size go).
    virtual void resizing() { }
    /// Takes the caster's frame, widened by `reach()`, and its visibility.
    void follow();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPointer<QWidget> m_caster;
};
