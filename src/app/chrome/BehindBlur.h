#pragma once

#include <QWidget>

/// What stands behind the chrome where the window lets the desktop show
/// through. There is no portable behind-window blur, so it is a tint of the
/// window colour: translucent where the window itself is translucent, else
/// solid. Like a platform material view, it keeps the material, state and
/// corner radius it was made with.
class BehindBlur : public QWidget {
    Q_OBJECT

public:
    enum class Material { sidebar };

    /// The tint's opacity over a translucent window, active and inactive.
    static constexpr double activeAlpha = 0.82;
    static constexpr double inactiveAlpha = 0.92;

    explicit BehindBlur(Material material = Material::sidebar, double radius = 0, bool followsWindow = false,
        QWidget* parent = nullptr);

    /// The tint for the scheme, over a translucent window or not, active or not.
    static QColor tint(bool dark, bool windowTranslucent, bool active);

    Material material() const { return m_material; }
    double radius() const { return m_radius; }
    bool followsWindow() const { return m_followsWindow; }
    /// The tint drawn now.
    QColor currentTint() const;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const Material m_material;
    const double m_radius;
    const bool m_followsWindow;
};
