#pragma once

#include <QEvent>

class QWidget;

/// What the inputs of the design system read of the settings editors around
/// them: live mode, inherited down the widget tree like the colour scheme.
class SettingsEditor {
public:
    SettingsEditor() = delete;

    /// True when the nearest setting on `widget` or an ancestor says live:
    /// inputs then commit on every change while focused. False by default.
    static bool seLive(const QWidget* widget);
    static void setSeLive(QWidget* widget, bool live);

    /// True when the nearest setting on `widget` or an ancestor says inline:
    /// the settings kit then draws its sections flat, its cards without
    /// padding or ground, and its gaps as nothing. False by default.
    static bool seInline(const QWidget* widget);
    static void setSeInline(QWidget* widget, bool inlined);
    /// Sent to the widget and its descendants when setSeInline changes it.
    static QEvent::Type inlineChanged();
};
