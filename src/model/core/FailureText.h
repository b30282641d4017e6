#pragma once

#include <QString>

#include <exception>

/// What the user is told of `failure`, the one place that words one: the
/// server's or the network's own text, else what it says of itself; never
/// empty ("The request failed." when nothing better is said).
QString failureText(const std::exception_ptr& failure);
