#pragma once

#include <QWidget>

class TolvaPalette;

/// The design system's busy mark: twelve spokes round a centre, the darkest
/// moving on one spoke every 80 ms on the frame clock while the spinner
/// shows. Each place that shows one gives its look.
class TolvaSpinner : public QWidget {
    Q_OBJECT

public:
    struct Look {
        int side = 16; ///< the square it takes
        double pen = 1.6; ///< the spokes' width
        double inner = 3.5; ///< where a spoke begins, from the centre
        double outer = 7; ///< where it ends
        QColor (TolvaPalette::*ink)() const = nullptr; ///< the spokes' ink
    };

    explicit TolvaSpinner(Look look, QWidget* parent = nullptr);
    ~TolvaSpinner() override;
    QSize sizeHint() const override { return { m_look.side, m_look.side }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void turnLater();

    Look m_look;
    quint64 m_turn = 0;
    int m_step = 0;
};
