#pragma once

#include <QString>

/// The shortest decimal that reads back as the same double, always with a
/// fractional part: 0.0, 0.5, -12.25, 1766000000.0. Keys and identities that
/// name an instant in seconds since 1970 are written with it.
QString secondsText(double seconds);
