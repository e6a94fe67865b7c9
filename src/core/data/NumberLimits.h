#pragma once

#include <QString>

#include <optional>

// The largest amount of money or quantity a form takes: what the money boxes hold, with room to
// spare in a double for its cents, and what the spreadsheet export writes as a number.
inline constexpr double NumberLimit = 999999999999.99;

enum class NumberSign { Any, NotNegative };

// Why a number typed into the field with the caption `field` cannot be stored, as the message
// the user sees: negative where it must not be, or beyond NumberLimit. Nothing when it can.
std::optional<QString> NumberProblem(double value, const QString &field, NumberSign sign);
