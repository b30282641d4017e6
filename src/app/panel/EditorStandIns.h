#pragma once

// Stand-ins for the editors the edit panel hosts that their own features
// bring: each keeps the name and the least form of its contract, so the real
// one replaces it without touching the panel.

#include "records/AdminPage.h"
#include "records/Poll.h"
#include "records/Structure.h"

#include <QWidget>

#include <QCoroTask>

#include <functional>

class CalendarModel;
class QVBoxLayout;
class TolvaTextField;

/// A plain editor body: a few lines naming what it edits, and a field for
/// its name or title, whose every keystroke goes to the settings draft.
class EditorStandIn : public QWidget {
    Q_OBJECT

public:
    explicit EditorStandIn(QWidget* parent = nullptr);
    QStringList lines() const { return m_lines; }

    /// Shows the name field; `edited` gets each new text the user types.
    void setField(const QString& placeholder, const QString& text, std::function<void(const QString&)> edited);
    /// Shows the drafted text in the field without reporting it back.
    void showField(const QString& text);
    TolvaTextField* field() const { return m_field; }

protected:
    void setLines(const QStringList& lines);

private:
    QVBoxLayout* m_layout;
    QVBoxLayout* m_linesLayout;
    TolvaTextField* m_field = nullptr;
    QStringList m_lines;
};
