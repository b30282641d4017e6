#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class CalendarModel;

/// The window's modal questions, in the least form the context menu needs
/// until they exist: every question is declined, so nothing is deleted
/// without an answer.
struct WindowModal {
    static QCoro::Task<bool> askDelete(QString, std::optional<QString>, CalendarModel&) { co_return false; }
};
