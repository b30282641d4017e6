#pragma once

#include "base/RGB.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CalendarModel;
class QVBoxLayout;
class TolvaButton;
class TolvaIconButton;
class TolvaLabel;
struct AdminPage;
struct Structure;

/// One archived entry: its colour dot, name and detail, "Restore" and a
/// delete button.
class ArchivedRow : public QWidget {
    Q_OBJECT

public:
    ArchivedRow(std::optional<RGB> color, const QString& name, const QString& detail, std::function<void()> onRestore,
        std::function<void()> onDelete, QWidget* parent = nullptr);
    QString name() const { return m_name; }
    TolvaButton* restoreButton() const { return m_restore; }
    TolvaIconButton* deleteButton() const { return m_delete; }

private:
    QString m_name;
    TolvaButton* m_restore;
    TolvaIconButton* m_delete;
};

/// The archived booking pages and availabilities of the server's overview,
/// each restorable, or deletable for good after a question.
class ArchivedSection : public QWidget {
    Q_OBJECT

public:
    explicit ArchivedSection(CalendarModel& model, QWidget* parent = nullptr);
    QList<ArchivedRow*> rows() const;
    /// The count beside the title, empty when nothing is archived.
    QString countText() const;
    /// Asks before deleting the availability, or its page, for good.
    void askDelete(const Structure& structure, const std::optional<AdminPage>& page);

private:
    void rebuild();

    QPointer<CalendarModel> m_model;
    TolvaLabel* m_count;
    QWidget* m_rows;
    QVBoxLayout* m_rowsLayout;
};
