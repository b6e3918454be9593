/*
 * Holds the built-in selectivity table as a constant array of 24 entries indexed by ion number,
 * with a bounds-checked lookup and two small predicates that the selectivity calculator reads.
 * Each entry lists its interfering ions in order. The count decides how many rows are read; the
 * rows after it are zero.
 */
#include "calculators/selectivitytable.h"

#include <cmath>

namespace calculators {

namespace {

// A coefficient of exactly 0 marks an ion that must be absent. Some coefficients are negative, and
// the calculator uses their absolute value.
constexpr float kAbsent = 0.0f;

// Indexed by ion number: "Ag" .. "SCN".
const SelectivityEntry kTable[24] = {
    /* Ag   */ {2, {{"Hg", kAbsent}, {"S", kAbsent}}},
    /* Ba   */ {7, {{"Sr", 0.085f}, {"K", 0.015f}, {"Na", 0.015f}, {"Mg", 0.006f}, {"NH4", 0.003f}, {"Ca", 0.002f},
                    {"Li", 0.0016f}}},
    /* Br   */ {5, {{"CN", kAbsent}, {"I", kAbsent}, {"S", kAbsent}, {"Cl", 0.0024f}, {"OH", 0.00003f}}},
    /* Ca   */ {8, {{"Sr", 0.0075f}, {"Ba", 0.005f}, {"Cu", 0.002f}, {"Na", 0.0005f}, {"Mg", 0.00055f},
                    {"K", 0.00005f}, {"NH4", -0.000025f}, {"Li", 0.000012f}}},
    /* Cd   */ {5, {{"Ag", kAbsent}, {"Cu", kAbsent}, {"Hg", kAbsent}, {"Fe", 10.0f}, {"Pb", 10.0f}}},
    /* Cl   */ {4, {{"Br", kAbsent}, {"CN", kAbsent}, {"I", kAbsent}, {"S", kAbsent}}},
    /* ClO4 */ {6, {{"SCN", 0.03f}, {"I", 0.02f}, {"NO3", 0.02f}, {"Cl", 0.0003f}, {"H2PO4", 0.0002f},
                    {"CH3COO", 0.0001f}}},
    /* CN   */ {2, {{"S", kAbsent}, {"I", 1.0f}}},
    /* CO3  */ {8, {{"SCN", 21.0f}, {"I", 0.93f}, {"NO3", 0.17f}, {"NO2", 0.063f}, {"CH3COO", 0.012f},
                    {"Br", 0.00096f}, {"SO4", 0.0001f}, {"Cl", 0.00007f}}},
    /* Cu   */ {5, {{"Ag", kAbsent}, {"Hg", kAbsent}, {"S", kAbsent}, {"Br", -1.0f}, {"Cl", -1.0f}}},
    /* F    */ {1, {{"OH", 0.1f}}},
    /* H    */ {0, {}},
    /* Hg   */ {2, {{"Ag", kAbsent}, {"S", kAbsent}}},
    /* I    */ {2, {{"S", kAbsent}, {"CN", 1.0f}}},
    /* K    */ {6, {{"Cs", 0.35f}, {"NH4", 0.012f}, {"Na", 0.0004f}, {"Ca", 0.00025f}, {"Mg", 0.00025f},
                    {"Li", 0.0001f}}},
    /* Na   */ {0, {}},
    /* NH3  */ {0, {}},
    /* NH4  */ {4, {{"K", 0.11f}, {"Na", 0.0016f}, {"Ca", 0.00006f}, {"Li", 0.00003f}}},
    /* NO2  */ {5, {{"CH3COO", 0.001f}, {"F", 0.0008f}, {"Cl", 0.00005f}, {"NO3", 0.00001f}, {"SO4", 0.00001f}}},
    /* NO3  */ {5, {{"Cl", 0.0056f}, {"HCO3", 0.005f}, {"CH3COO", 0.00045f}, {"F", 0.0001f}, {"SO4", 0.00001f}}},
    /* OH   */ {0, {}},
    /* Pb   */ {6, {{"Ag", kAbsent}, {"Cu", kAbsent}, {"Fe", kAbsent}, {"Hg", kAbsent}, {"S", kAbsent},
                    {"Cd", 1.0f}}},
    /* S    */ {2, {{"Ag", kAbsent}, {"Mg", kAbsent}}},
    /* SCN  */ {3, {{"Cl", kAbsent}, {"I", kAbsent}, {"S", kAbsent}}},
};

// Returned for any number outside the table: count 0 and every row zero.
const SelectivityEntry kNoTable{};

} // namespace

// Negative numbers, such as the -1 of no choice, and numbers from 24 up get kNoTable.
const SelectivityEntry& selectivityEntry(int ion)
{
    if (ion < 0 || ion >= int(std::size(kTable)))
        return kNoTable;
    return kTable[ion];
}

bool allMustBeAbsent(const SelectivityEntry& entry)
{
    // An entry without rows is not "all absent", so ions without a table keep their own handling
    // in chooseIon.
    if (entry.count == 0)
        return false;
    for (int r = 0; r < entry.count; ++r)
        if (entry.rows[r].k != kAbsent)
            return false;
    return true;
}

// Numbers 9 and 21 are the table's Cu and Pb entries.
bool readsMoreThan(int ion) { return ion == 9 || ion == 21; }

} // namespace calculators
