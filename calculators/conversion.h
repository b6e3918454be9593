#pragma once
// The conversion and dilution calculator over its thirteen boxes: ppm (wt/vol),
// mol/L and LogC of a concentration, ppm and mg% by weight through the density, and
// the volume of a standard to dilute for a wanted solution.
#include "calculators/boxmodel.h"

namespace calculators {

class ConversionModel : public BoxModel {
public:
    enum Box {
        Ppm = 0,          // ppm (wt/vol), mg/L
        Molar = 1,        // mol/L
        Density = 2,      // g/mL
        PpmWeight = 3,    // ppm (wt/wt), mg/kg
        MgPercent = 4,    // mg% (wt/wt), mg/100 g
        Volume = 5,       // mL of solution to prepare
        TargetPpm = 6,
        TargetMolar = 7,
        StandardPpm = 8,
        StandardMolar = 9,
        StandardVolume = 10, // mL of standard to dilute
        VolumeCopy = 11,     // "to" ... mL of solution
        LogC = 12,
        BoxCount = 13
    };

    ConversionModel();

    // A key pressed in a box: Enter computes, any other key passes the filter or
    // brings the wrong-type message (the key is typed all the same).
    void keyPress(int box, char16_t key);
    void enter(int box);
    // The ion list's choice (-1 none): recomputes the mol/L boxes.
    void chooseIon(int ion);
    // The "Refresh" button.
    void refresh();

protected:
    void emptied(int box) override;

private:
    void enterPpm();
    void enterMolar();
    void enterTarget();
    void enterTargetMolar();
    void enterStandard();
    void enterStandardMolar();
    void afterTarget(int box);
    void writeMolar(double ppm);
    void writeLogC();
    void densityStep();
    void volumeStep();
    bool targetTooHigh() const;
};

} // namespace calculators
