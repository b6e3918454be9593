#pragma once
// The selectivity calculator over its boxes: for the detected ion its interfering
// ions from the built-in table, the concentration of each that gives 10 %
// interference, the interference of the typed concentrations and their total.
#include "calculators/boxmodel.h"
#include "calculators/selectivitytable.h"

#include <array>

namespace calculators {

class SelectivityModel : public BoxModel {
public:
    // The boxes of a row, by column.
    enum Column { IonName = 0, Coefficient = 1, TenPercent = 2, Interfering = 3, Interference = 4 };
    static constexpr int kC = 0;   // concentration of the detected ion, ppm
    static constexpr int kSum = 1; // total interference, %
    static constexpr int box(Column column, int row) { return 2 + int(column) * kSelectivityRows + row; }
    static constexpr int kBoxCount = 2 + 5 * kSelectivityRows;

    SelectivityModel();

    void keyPress(int box, char16_t key); // in the concentration box and the Cj column
    void enter(int box);
    void chooseIon(int ion);
    void refresh();

    // The table of the chosen ion as the calculations use it.
    const std::array<QString, kSelectivityRows + 1>& interferentNames() const { return m_names; }
    const std::array<float, kSelectivityRows + 1>& coefficients() const { return m_coefficients; }
    int lastRow() const { return m_lastRow; }

protected:
    void emptied(int box) override;
    bool typedInput(int b) const override;

private:
    void enterConcentration();
    void enterInterfering(int row);
    bool inTable(int row) const;
    // |K| x 100 x Cj / C of a row, in double precision.
    double interference(int row, float c) const;
    // The total of the rows that show an interference; empty when none does.
    void writeTotal();
    QString prefixed(const QString& number) const;
    void focusAfterRow(int row);

    std::array<QString, kSelectivityRows + 1> m_names;
    std::array<float, kSelectivityRows + 1> m_coefficients{};
    int m_lastRow = 0;
};

} // namespace calculators
