// The help sheet's texts, one entry per printed line; an empty entry separates
// paragraphs.
#include "core/helpsheet.h"

namespace core {

namespace {

const char* const kCalibration[] = {
    "Please enter the various parameters required for the calibration graph.  Either accept the default",
    "values or choose your own scales. The LogC scale is the logarithm of the molar concentration; the",
    "approximate ppm value of the chosen ion is shown in brackets beside it. Press Enter after typing",
    "any value so that the program accepts it, then click OK to start entering the calibration points.",
    "",
    "At low ionic strength the electrode responds to concentration; at high ionic strength it responds to",
    "activity. Use the activity coefficient, or add an ionic strength adjustor (TISAB) to every solution.",
    "",
    "One- or two-point calibrations are only valid in the linear range of the electrode. Use at least three",
    "standards to confirm that the response is linear over your working range. Keep standards and samples",
    "at the same temperature: a difference of a few degrees already changes the slope of the electrode.",
};

// Topic 1: 19 entries, with 0..10 on page 1 and 11..18 on page 2. Page 2's range follows the line
// count, so entries can be added at the end and still print.
const char* const kPotentiometry[] = {
    "The Potentiometry/Measurement screen is the main working area for ISE measurements. Once a calibration",
    "line has been drawn, the Options menu lets you change the fitting (linear regression, partly linear",
    "calibration or best-fit curve) and the scales of the graph. Only the linear regression can measure",
    "samples outside the range of the calibration standards, and even then extrapolation is not",
    "recommended: prepare standards that bracket the expected sample concentrations instead.",
    "",
    "To measure samples select Potentiometry, then Keyboard Input to type in the potential of each sample,",
    "or OnLine Reading to take the averaged reading of the measuring interface. The concentration is",
    "calculated from the active calibration and the sample is plotted on the graph.",
    "",
    "Each result goes into the data table with a sample number and a short text of your own; confirm with OK.",
    "",
    "With on-line readings the data table appears after you click OK on a stable reading. At the first",
    "sample you may choose a file in which every result is kept permanently while you measure.",
    "",
    "Old data files can be opened, reviewed and printed through the File menu: select Open, then",
    "Data Table, and choose the file. Calibrations are opened and saved in the same way through",
    "File/Open/Calibration and File/Save/Calibration. Print offers the calibration report, the sample",
    "graphics and the sample data table.",
};

const char* const kStandardAddition[] = {
    "Please complete all the boxes provided, and remember to press Enter after",
    "each entry so that the program accepts the value and moves on to the next box.",
    "",
    "The program suggests the volume of standard to add for the standard at hand. The suggestion keeps",
    "the change of potential large enough for a reliable result.",
    "Avoid adding less than 10% of the sample volume.",
    "The dilution effect of the standard added to the sample is necessary for good precision.",
    "",
    "To measure another sample, double-click on the on-line reading box, or click on any box to change",
    "its data and press Enter again. The results of every sample are collected in the data table and",
    "can be saved to a file.",
};

// Topic 3: the two trailing empty entries bring the count to 11, like topics 0, 2 and 4; they
// print as blank lines.
const char* const kSampleAddition[] = {
    "Please complete all the boxes provided, and remember to press Enter after",
    "each entry so that the program accepts the value and moves on to the next box.",
    "",
    "The program suggests the volume of sample to add for the standard at hand. The suggestion keeps",
    "the change of potential large enough for a reliable result.",
    "",
    "To measure another sample, double-click on the on-line reading box, or click on any box to change",
    "its data and press Enter again. The results of every sample are collected in the data table and",
    "can be saved to a file.",
    "",
    "",
};

// Topic 4: 11 entries, the last two empty, page 1 only.
const char* const kSelectivity[] = {
    "Select the ion in which you are interested and type in an expected / arbitrary ppm value",
    "then press Enter. The program lists the ions that interfere with the electrode, with their",
    "selectivity coefficients and the concentration of each interferent that causes a 10% error.",
    "Type in the concentrations of the interfering ions that you expect in your sample and press",
    "Enter after each: the program shows the percentage contribution of each interferent and the",
    "total interference on the measured value.",
    "",
    "Strongly interfering ions can often be removed before the measurement, for example by",
    "precipitation with a suitable reagent, or masked by complexing them.",
    "",
    "",
};

// Topic 5: 21 entries, with 0..10 on page 1 and 11..20 on page 2; page 2 begins with the empty
// entry at index 11.
const char* const kConversion[] = {
    "To convert from ppm to moles, or vice verce, please select an ion from the drop-down",
    "list and type the value into the ppm or the mol/L box. Always press Enter after typing a value:",
    "the other units are calculated at once.",
    "To calculate a dilution factor, type the concentration of your stock solution, then the",
    "concentration and volume you want into the 'To Prepare' boxes, and press Enter: the program",
    "shows the volume of stock solution to dilute.",
    "",
    "LogC is the logarithm of the molar concentration (mol/L), as used on the calibration graph.",
    "A LogC of -3 is 0.001 mol/L; each unit of LogC is a factor of ten in concentration.",
    "The ppm value of a LogC depends on the molecular weight of the ion, so select the ion first.",
    "Negative LogC values are normal: every concentration below 1 mol/L gives one.",
    "",
    "Units of concentration: weight per weight (wt/wt), weight per volume (wt/vol) and",
    "volume per volume (vol/vol).",
    "",
    "ppt: parts per thousand (g/L); ppm: parts per million (mg/L); ppb: parts per billion (ug/L).",
    "In dilute aqueous solutions 1 ppm is taken as 1 mg in 1 litre of solution.",
    "Percent (%) is parts per hundred: 1% wt/vol is 1 g in 100 mL.",
    "",
    "Molarity (mol/L) is the number of moles of a substance in one litre of solution. One mole is the",
    "molecular weight of the substance in grams, for example 35.453 g of chloride.",
};

// Topic 6: 19 entries, with 0..10 on page 1 and 11..18 on page 2.
const char* const kActivity[] = {
    "Select an ion from the 'ion box' and type in an estimate of the Ionic Strength of the solution.",
    "Press Enter: the program calculates the activity coefficient of the ion at that ionic strength.",
    "The coefficient is 1 in very dilute solutions and falls as the ionic strength rises.",
    "",
    "Type a concentration and press Enter to obtain the activity of the ion.",
    "",
    "Type an activity, for example the reading of an electrode, and press Enter to obtain the concentration.",
    "",
    "Ions in solution attract ions of the opposite charge and so lower the effective concentration.",
    "",
    "The electrode responds to the activity, not to the concentration of the ion.",
    "",
    "Ionic Strength (I) = 0.5 * Sum(Ci * Zi *Zi).",
    "where Ci is the molar concentration of each ion in the solution and Zi its charge.",
    "All ions in the solution count, including those of the sample matrix and of any added buffer.",
    "",
    "For example 0.1 mol/L sodium chloride has an ionic strength of 0.1.",
    "",
    "Adding an ionic strength adjustor keeps the activity coefficient the same in standards and samples.",
};

// Topic 7, stage 1: 12 entries, matching the 12 lines (0..11) that stages 1 and 2 print on page 1;
// this stage has no page 2, so a 13th entry would not print.
const char* const kPhCalibration[] = {
    "For 2 channel interfaces, you have the option to connect and calibrate one or two pH electrodes.",
    "",
    "If an ion-selective electrode is connected to channel one, the pH electrode must be connected to",
    "channel two.",
    "",
    "Select the electrode(s) to calibrate with the mouse, or move with the Tab and arrow keys and press",
    "the space bar. Then choose the number of buffer solutions: 2, 3 or 4.",
    "Use buffers that bracket the pH of your samples, for example pH 4, 7 and 10.",
    "Rinse the electrode with distilled water between the buffers and wait for a stable reading",
    "before you confirm each one.",
    "",
    "",
};

const char* const kPhMeasurement[] = {
    "The pH meter will continuously display the pH value of any solution in which the electrode(s) are immersed",
    "until you click on Stop or Back. The potential in mV and the temperature are shown beside the pH.",
    "For redox (ORP) electrodes read the mV display; the pH value has no meaning for them.",
    "To use another calibration, select the Options menu and open a saved calibration file, or go",
    "back and make a new calibration.",
    "Several readings can be averaged for each displayed value: select Options and type in the number",
    "of readings (taken at 1 second intervals).",
    "The temperature compensation can be switched on or off in the Options menu; with a temperature",
    "sensor connected the pH is corrected to the temperature of the sample.",
    "Click on Save Data to keep the current reading in the data table with a sample number. At the",
    "first reading you choose the file in which the data table is kept while you measure.",
    "The page symbol at the bottom right leads to hints on pH measurement and on electrode care.",
    "The data table can be viewed, saved and printed at any time.",
    "Closing this screen with Back stops the readings and returns to the main menu.",
    "",
    "Hints for making a good pH Measurement: ",
    "- Calibrate at least once a day, with fresh buffers that bracket the pH of your samples.",
    "- Calibrate and measure at the same temperature, or use the temperature compensation.",
    "- Rinse the electrode with distilled water between solutions and blot it dry; never wipe the bulb.",
    "- Stir standards and samples in the same way and at the same speed.",
    "- Wait until the reading is stable before you save it.",
    "- Keep the filling hole of a refillable electrode open while measuring.",
    "- Samples of low ionic strength (pure water) give slow and drifting readings; allow more time.",
    "- Do not leave the electrode in strong alkaline solutions, or in solutions of protein or oil,",
    "  for longer than necessary; clean it afterwards as its maker recommends.",
    "- Replace the buffers when they are out of date or have been contaminated.",
    "Testing of pH Electrodes",
    "1. When immersed in pH 7 buffer the absolute potential value must be in the range of +/-25mV.",
    "2. The difference of potentials when immersed in pH 4 and pH 7 buffer must be higher than 150 mV.",
    "3. When immersing the electrode in a buffer solution the reading of the pH meter has to be stable after",
    "   1 min (maximum change of 1 mV to the final value).",
    "Storage of Combination Electrodes",
    "Keep the electrode wet: store it with its cap filled with storage solution (3 mol/L KCl) or pH 4 buffer.",
    "Never store a pH electrode in distilled water, which slowly leaches the glass membrane.",
    "An electrode that has dried out may recover after soaking in storage solution for several hours.",
    "Close the filling hole of a refillable electrode during storage.",
};

// Topic 7, stage 3: the three trailing empty entries pad it to 7, the lines (0..6) the recording
// stages print on page 1.
const char* const kRecordingSetup[] = {
    "Please select your options for the various parameters to set up your continuous recording",
    "with the arrow buttons, then confirm them with OK.",
    "The interval between readings and the period of the recording are linked: the longer the",
    "interval, the longer the period, up to 4 days.",
    "",
    "",
    "",
};

// Topic 7, stage 4: 7 entries, the last one empty, for the same 7-line page.
const char* const kRecording[] = {
    "Select the Options menu to view the data table, or to change the pH scale or the number of",
    "readings that are averaged for each recorded value.",
    "",
    "Select the File menu to print the graph and the data, or to open an old recording file.",
    "Please save the current data first: opening a file replaces the recording on the screen.",
    "The recording stops at the end of its period, or when you click on Stop.",
    "",
};

// Each entry becomes one list item; fromLatin1 maps every byte to one character, which leaves
// these ASCII lines unchanged.
template <std::size_t N> QStringList toList(const char* const (&lines)[N])
{
    QStringList out;
    for (const char* l : lines)
        out << QString::fromLatin1(l);
    return out;
}

} // namespace

// Topics 0..6 ignore phStage; any topic outside 0..7 gives an empty list, and thus a line count of
// 0.
QStringList helpTextLines(int topic, int phStage)
{
    switch (topic) {
    case 0: return toList(kCalibration);
    case 1: return toList(kPotentiometry);
    case 2: return toList(kStandardAddition);
    case 3: return toList(kSampleAddition);
    case 4: return toList(kSelectivity);
    case 5: return toList(kConversion);
    case 6: return toList(kActivity);
    case 7:
        // Stage 2 and every unlisted stage, 0 included, fall back to the measurement text.
        switch (phStage) {
        case 1: return toList(kPhCalibration);
        case 3: return toList(kRecordingSetup);
        case 4: return toList(kRecording);
        default: return toList(kPhMeasurement);
        }
    default: return {};
    }
}

} // namespace core
