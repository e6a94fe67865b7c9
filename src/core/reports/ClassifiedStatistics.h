#pragma once

#include "core/data/SqlStatement.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

// The register totalled by one dimension (type, department, status or user) over a range of
// start-of-use dates: one row per distinct value with its count and three sums, the rows a
// pie chart and a list with a sum row show.
namespace ClassifiedStatistics {

struct Dimension {
    const char *caption; // context ClassifiedStatistics
    const char *field;   // the grouped field of Sets
};

// In the order the dimension list offers them.
const std::array<Dimension, 4> &dimensions();
QString dimensionCaption(int dimension);

// The fields of a result row.
inline constexpr const char *NameField = "F_name";
inline constexpr const char *CountField = "F_num";
inline constexpr const char *SumFields[] = {"F_OriginValue", "F_SZ1", "F_totalPrice"};

struct Input {
    int dimension = 0;
    // An absent date leaves that side open (stored dates run from 1900-08-14 to 3000-08-14);
    // items with no start-of-use date are never counted.
    std::optional<QDate> from;
    std::optional<QDate> to;
    bool includeStopped = false;
};

// The statement of the totals; the dates bound as the register stores them ("yyyy-MM-dd").
// A dimension out of range counts as the first.
SqlStatement statement(const Input &input);

// The chart's title for a dimension: its caption followed by "/设备数据分析图".
QString chartTitle(int dimension);

} // namespace ClassifiedStatistics
