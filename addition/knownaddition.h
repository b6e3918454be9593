#pragma once
// The known-addition methods (sample addition and standard addition) as plain
// logic: the eighteen boxes with their guided entry, the ion and slope rules, and
// the calculation with its verdict. The two screens show one model each and differ
// only by the data in Differences.
#include <QString>
#include <array>
#include <functional>

namespace addition {

enum class Method { SampleAddition, StandardAddition };

// Everything in which the two methods differ.
struct Differences {
    int formNumber;                 // 22 / 23
    QString caption;
    QString title;
    QString firstPotentialText;     // beside box 14
    QString secondPotentialText;    // beside box 15
    double suggestVolumeFactor;     // box 5 = box 0 x this
    double suggestConcentrationFactor; // box 6 = box 3 x this
    float standardVolumeMin;
    float standardVolumeMax;
    QString standardVolumePpmPicture; // box 8 worked out at the ppm step
    bool expectedPpmPlain;          // box 3 from mol/L as the short number form
    bool whiteWhenConcentrationEmpty; // Enter in an empty box 3 or 9 makes it white
    QString outOfRange;
    QString missingData;
    QString missingBox4Title;
    QString badMeasurement;
    int verdictOneLine;
    int verdictTwoLines;
    QString ionLabel, suggestVolumeLabel, actualVolumeLabel, actualConcentrationLabel, slopeHeading;
};

const Differences& differences(Method m);

inline constexpr int kBoxCount = 18;
// Focus targets besides a box index.
inline constexpr int kFocusCalculate = -2;
inline constexpr int kFocusIonList = -3;

inline const QString kDataChanged =
    QStringLiteral("Some of the data have been changed, please check and re-calculate the result.");
inline const QString kDataMistake = QStringLiteral("DATA MISTAKE");
inline const QString kWrongType = QStringLiteral("Wrong data type, please re-enter");
inline const QString kTryAgain = QStringLiteral("Data out of range, please try again");
inline const QString kNoStoredCalibration =
    QStringLiteral("No calibration data available, type in the slope and temperature");
inline const QString kTemperatureWarning = QStringLiteral(
    "Warning! there is more than 1°C difference between the sample and calibration temperature. "
    "This will increase the errors in your measurements. You are advised to make a new calibration "
    "using solutions at the same temperature as your sample.");
inline const QString kNoCalibrationQuestion = QStringLiteral(
    "No calibration data for the selected ion, click on 'Yes' to do the calibration now, click on "
    "'No' to type in the electrode slope and temperature");
inline const QString kSaveQuestion = QStringLiteral("Would you like to save these data?");
inline const QString kGood = QStringLiteral("Good measurement");
inline const QString kAcceptable = QStringLiteral("Acceptable measurement");
inline const QString kRepeat =
    QStringLiteral("Please repeat the measurement with a new Expected Concentration value.");

// The sample concentration in ppm from the box values; throws core::ArithmeticError
// where the arithmetic has no finite answer.
double sampleConcentration(Method m, double vx, double t, double vs, double cs, double slope, double tc,
                           double e1, double e2);
// The relative deviation of the result from the expected concentration, -999 for a
// result that is not above 0.
double deviation(double c, double expected);
// The verdict text for a deviation.
QString verdictFor(Method m, double d);

class KnownAddition {
public:
    explicit KnownAddition(Method m);

    Method method() const { return m_method; }
    const Differences& diff() const { return differences(m_method); }

    // The screen's state.
    const QString& text(int k) const { return m_text[std::size_t(k)]; }
    bool yellow(int k) const { return m_yellow[std::size_t(k)]; }
    const QString& verdict() const { return m_verdict; }
    int verdictHeight() const { return m_verdictHeight; }
    bool inputModeEnabled() const { return m_modeEnabled; }
    int ion() const { return m_ion; }
    int focus() const { return m_focus; }
    // True once after a step, the opening or a menu moved the focus; the typing and
    // clicking in between leave it where the user put it.
    bool takeFocusMove()
    {
        const bool moved = m_focusMoved;
        m_focusMoved = false;
        return moved;
    }
    const QString& calibrationDate() const { return m_calDate; }
    // The control the opening put first in the keyboard order: 0, 11 or kFocusIonList.
    int firstInTabOrder() const { return m_firstTab; }

    // A change of a box's text (the user's or a rule's): the clearing rule.
    void setText(int k, const QString& text);
    // The user's edit of a box: the clearing rule, and in a temperature box the
    // other unit's box then shows the temperature the text holds (empty while it
    // holds none), so Calculate takes the °C on show, Enter pressed or not.
    void edit(int k, const QString& text);
    // A key in a box: the key filter, and the box's step for Enter (13).
    void keyPress(int k, int code);
    // A click in a box.
    void click(int k);
    // The opening steps.
    void open();
    // The ion list's chosen entry (-1 none), by the user or from code.
    void chooseIon(int ion);
    // A key in the ion list (standard addition).
    void ionKeyPress(int code);
    // Calculate; true when the operator wants the result saved.
    bool calculate();
    // A box written by a reading from the interface: no entry check, no colour change.
    // A result on show stays until the operator calculates again; an empty text is
    // cleared by the clearing rule.
    void takeReading(int k, const QString& text)
    {
        if (text.isEmpty())
            setText(k, text);
        else
            m_text[std::size_t(k)] = text;
    }
    // File > New: every box empty and white, box 0 asked for, no verdict, no ion.
    void clearForNew();

    // Standard addition's Yes to the no-calibration question; the screen settles
    // its table and opens the calibration set-up. Set by the window.
    std::function<void()> handOverToCalibration;
    // Called when the result and the verdict are written, before the save question.
    std::function<void()> resultShown;
    // Called when a step has written its boxes and a warning about them follows, so
    // the screen shows them behind the warning.
    std::function<void()> writesShown;

private:
    void runStep(int k);
    void accept(int k) { m_yellow[std::size_t(k)] = false; }
    void white(int k) { m_yellow[std::size_t(k)] = false; }
    void writeComputedVolume(double v, QStringView picture);
    bool volumeComputed() const { return !text(8).isEmpty() && text(8) == m_computedVolume; }
    void askFor(int k);
    void moveFocus(int target)
    {
        m_focus = target;
        m_focusMoved = true;
    }
    void refuse();
    void missing(const QString& title = QString());
    void clearResults();
    float readSingle(int k) const;
    double readDouble(int k) const;
    bool hasText(int k) const { return !text(k).isEmpty(); }
    void writeText(int k, const QString& t) { setText(k, t); }
    QString nowText() const;

    void enterSampleVolume();
    void enterCelsius(int p);
    void enterFahrenheit(int p);
    void enterExpectedPpm();
    void enterExpectedMolar();
    void suggestions();
    void enterStandardVolume();
    void enterStandardPpm();
    void enterStandardMolar();
    void enterSlope();
    void enterFirstPotential();
    void enterSecondPotential();
    void temperatureCheck();
    void ionClick();

    Method m_method;
    std::array<QString, kBoxCount> m_text;
    std::array<bool, kBoxCount> m_yellow{};
    QString m_verdict;
    int m_verdictHeight;
    bool m_modeEnabled = false;
    int m_ion = -1;
    int m_focus = 0;
    bool m_focusMoved = false;
    int m_firstTab = 0;
    QString m_calDate;
    // The standard volume the screen worked out itself, as written into box 8: it
    // is used as it is, while a volume the user types must lie in the range.
    QString m_computedVolume;
    bool m_loaded = false;
};

} // namespace addition
