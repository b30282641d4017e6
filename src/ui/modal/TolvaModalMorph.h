#pragma once

#include "ui/style/Animation.h"
#include "ui/style/Animator.h"

#include <QPointer>
#include <QWidget>

#include <optional>

/// The card frame of in-window modals: it draws the card once (so the cards
/// inside draw none), holds the current modal's view at its ideal size, and
/// springs its own size to that view's. A new version swaps the view for
/// another, cross-fading the two with the animation the change carries.
class TolvaModalMorph : public QWidget {
    Q_OBJECT

public:
    static constexpr double radius = 8;

    explicit TolvaModalMorph(QWidget* content = nullptr, int version = 0, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    int version() const { return m_version; }
    /// Shows `content`; a version other than the current one makes it a
    /// different modal's view, swapped in with `transition` (at once without).
    void setContent(QWidget* content, int version, std::optional<Animation> transition = std::nullopt);

    /// The card's current size (animating towards the content's).
    QSizeF cardSize() const { return { m_width.value(), m_height.value() }; }
    /// Where the size is heading.
    QSizeF targetSize() const { return { m_width.target(), m_height.target() }; }
    /// Takes a measured size of the content: the first at once, later ones on
    /// the morph spring (at once under reduced motion); the same size changes nothing.
    void resizeTo(const QSizeF& size);

    /// The size a view wants at its own width (fixed width honoured, height for width).
    static QSize idealSize(const QWidget* widget);

    QSize sizeHint() const override;

    /// Whether the card is springing to a size or cross-fading views.
    bool moving() const { return m_width.isRunning() || m_height.isRunning() || m_fade.isRunning(); }

Q_SIGNALS:
    /// The card began or ended a movement (see `moving`).
    void movingChanged(bool moving);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void measure();
    void layoutChildren();
    void sizeChanged();

    void dropLeaving();
    /// Tells of a change of `moving` since the last call.
    void noteMoving();

    QPointer<QWidget> m_content;
    // Each view sits in a holder of its own that carries the fade, so the view keeps any effect of its own.
    QPointer<QWidget> m_holder;
    QList<QPointer<QWidget>> m_leaving; // holders of views fading out
    int m_version;
    Animator m_width;
    Animator m_height;
    Animator m_fade;
    bool m_wasMoving = false;
};
