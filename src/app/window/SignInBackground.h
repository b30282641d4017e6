#pragma once

#include <QWidget>

#include <functional>

/// The backdrop behind the sign-in screen, over the whole window. It never
/// takes the pointer. Until the animated mesh is installed it is plain black.
class SignInBackground : public QWidget {
    Q_OBJECT

public:
    /// Paints one frame of the backdrop into `size`.
    using Painter = std::function<void(QPainter& painter, const QSize& size)>;

    explicit SignInBackground(QWidget* parent = nullptr);

    /// The painter every backdrop uses (the animated mesh); none gives black.
    static void setPainter(Painter painter);

protected:
    void paintEvent(QPaintEvent* event) override;
};
