#pragma once
// Form numbers and method indexes by name, the table of window names, window
// sizing to the screen and closing a window by its number.
#include "platform/system.h"

#include <QString>

namespace core {

// The fixed number of each window. ActiveFormNumber and UnloadFormByNumber keep
// the numeric values in the shared state; these names say which window is meant.
// Five names no window, and the port set-up has no number.
namespace form {
enum Number : qint16 {
    PhCalibrationCancelled = -1, // ActiveFormNumber after the buffer dialog's Cancel
    None = 0,
    fmISEcli = 1,
    fmpaidat = 2,
    frmacft = 3,
    frmcnvs = 4,
    frmDsply = 6,
    frmKARV = 7,
    frmenu = 8,
    frmHware = 9,
    frminfo = 10,
    frminfo2 = 11,
    frmknosp = 12,
    frmMsg = 13,
    frmtxt = 14,
    frmPHMe = 15,
    frmPHSe = 16,
    frmPset = 17,
    frmPtset = 18,
    frmQSave = 19,
    frmselity = 20,
    frmsetup = 21,
    frmSampa = 22,
    frmStanad01 = 23,
    frmInput = 24,
};
} // namespace form

// MethodIndex: the method of the running work, also the help sheet's topic.
namespace method {
enum Index : qint16 {
    IseCalibration = 0,
    Potentiometry = 1,
    StandardAddition = 2,
    SampleAddition = 3,
    Selectivity = 4,
    Conversion = 5,
    ActivityCoefficients = 6,
    Ph = 7,
};
} // namespace method

// Window name for a form number 1..24 but 5; empty otherwise.
QString formNameByNumber(int formNumber);

// Whether a window of that name is in the table (or is the port set-up, which
// has no number); names are compared without regard to case.
bool isKnownFormName(const QString& name);

struct FormGeometry {
    int left = 0, top = 0, width = 0, height = 0; // twips
};

// Width and height the fraction of the screen, centred.
FormGeometry formGeometryFor(plat::ScreenTwips screen, float fraction);

// 1.0 while ScreenScale is 1.0, else the window's own fraction.
float sizeFractionFor(float ownFraction);

// The screen class of start-up: 1.0 for exactly 9600 x 7200 twips, else 1.2.
float screenScaleFor(plat::ScreenTwips screen);

// Closes the window of that number (1..24 but 5; nothing otherwise) and sets
// ActiveFormNumber to 0 in every case.
void UnloadFormByNumber(int formNumber);

} // namespace core
