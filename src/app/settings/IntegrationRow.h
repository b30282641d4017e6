#pragma once

#include "records/GoogleStatus.h"
#include "records/ICloudStatus.h"

#include <QAbstractButton>
#include <QPointer>

class CalendarModel;
class TolvaLabel;

/// A calendar service's row: its name, the connection's state in a word and
/// a chevron, in the field chrome; the whole row is one plain button.
class ServiceRow : public QAbstractButton {
    Q_OBJECT

public:
    ServiceRow(const QString& name, const QString& word, QWidget* parent = nullptr);
    QString word() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TolvaLabel* m_name;
    TolvaLabel* m_word;
};

/// The Google row: a click opens the server's admin page, whatever the state.
class IntegrationRow : public ServiceRow {
    Q_OBJECT

public:
    IntegrationRow(CalendarModel& model, const GoogleStatus& google, QWidget* parent = nullptr);
    /// What a click does.
    void open();

private:
    QPointer<CalendarModel> m_model;
};

/// The iCloud row: a click asks to disconnect a working link, or opens the
/// connect modal.
class ICloudRow : public ServiceRow {
    Q_OBJECT

public:
    ICloudRow(CalendarModel& model, const ICloudStatus& icloud, QWidget* parent = nullptr);
    void askDisconnect();
    void showConnect();

private:
    QPointer<CalendarModel> m_model;
    ICloudStatus m_icloud;
};
