#pragma once
// The built-in table of interfering ions for each ion an electrode detects, with
// their selectivity coefficients K (0: the ion must be absent).
#include <QString>

namespace calculators {

inline constexpr int kSelectivityRows = 8;

struct Interferent {
    const char* name;
    float k; // 0: "must be absent"
};

struct SelectivityEntry {
    int count = 0; // rows 0 .. count - 1; 0: no table for this ion
    Interferent rows[kSelectivityRows] = {};
};

// The entry of an ion number of the list (0 "Ag" to 23 "SCN"); an empty entry for
// any other number and for the ions without a table.
const SelectivityEntry& selectivityEntry(int ion);

// Every row of the entry is "must be absent": there is nothing to calculate.
bool allMustBeAbsent(const SelectivityEntry& entry);

// The electrodes of Cu and Pb: coefficients and results read "more than".
bool readsMoreThan(int ion);

} // namespace calculators
