#pragma once
// The activity-coefficient calculator over its seven boxes: the coefficient of the
// chosen ion from the ionic strength of the solution (extended Debye-Hückel, water
// at 25 °C, up to 0.6 mol/L), and activity and concentration in ppm and mol/L.
#include "calculators/boxmodel.h"

namespace calculators {

// The ion-size parameter a (nm) and the charge number z (as a magnitude) of the
// ions of the list, 0 "Ag" to 23 "SCN".
float ionSize(int ion);
float ionCharge(int ion);

// γ of the ion at ionic strength I (mol/L): log γ = -0.51 z² √I / (1 + 3.29 a √I)
// + 0.1 z² I. A negative I is an arithmetic fault.
float activityCoefficient(int ion, double ionicStrength);

class ActivityModel : public BoxModel {
public:
    enum Box {
        HiddenPpm = 0,   // the ionic strength as its ppm equivalent for the chosen ion
        IonicStrength = 1,
        Coefficient = 2,
        ActivityPpm = 3,
        ActivityMolar = 4,
        ConcentrationPpm = 5,
        ConcentrationMolar = 6,
        BoxCount = 7
    };
    static constexpr double kMaxIonicStrength = 0.6;

    ActivityModel();

    void keyPress(int box, char16_t key);
    void enter(int box);
    void chooseIon(int ion);
    void refresh();

protected:
    void emptied(int box) override;

private:
    bool ionicStrengthAccepted(double i);
    void enterIonicStrength();
    void enterActivityPpm();
    void enterActivityMolar();
    void enterConcentrationPpm();
    void enterConcentrationMolar();
    void concentrationFromActivity();
    void activityFromConcentration();
};

} // namespace calculators
