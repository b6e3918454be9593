#pragma once
// The program's shared records: one instance each, reached through state(),
// given their start values by resetState() (start-up and every test case).
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace core {

// Section "Hareware" of the settings file.
struct HardwareSettings {
    qint16 PortSetting = 0;         // 0 = COM1 .. 3 = COM4, -1 none
    qint16 IonIndex = 0;            // -1 none, 0..23 ion, 24 pH, 25 custom
    qint16 DateFormat = 0;          // 0 day first, otherwise month first
    QString Operator;
    std::array<QString, 2> ReferenceElectrode; // type, serial number
    std::array<QString, 3> SerialNumbers;      // ISE, pH 1, pH 2
    QString ISAB = QStringLiteral("None");
    qint16 ASD = 1;                 // 1 stable, 2 pre-set time, -1 none
    qint16 NetworkPrinter = 0;
    QString CustomIon;
    float CustomWeight = 0;
    std::array<qint16, 5> ChannelEnabled{}; // pH1/redox1, ISE, T1, pH2/redox2, T2
    std::array<QString, 3> DefaultTemperatures; // [1], [2] in °C as text
};

struct NavigationState {
    qint16 PhMode = 0;              // -1 pH family, 0 ISE family
    qint16 MethodIndex = 0;
    std::array<qint16, 5> PhStage{};  // [1] calibration [2] measurement [3] rec. set-up [4] recording
    std::array<qint16, 3> IseStage{}; // [1] ISE calibration
    qint16 ActiveFormNumber = 0;
    qint16 ReturnFlag = 0;
};

struct AppPaths {
    QString AppFolder;              // ends with the folder separator
    QString DialogFolder;
    QString TextFolder;
    QString IniPath;
};

struct ScreenLayout {
    float ScreenScale = 1.2f;
    float FormSizeFraction = 0.82f;
};

struct IonTable {
    std::array<QString, 26> IonNames;
    std::array<float, 26> MolecularWeights{};
};

struct HelpTexts {
    std::array<QString, 8> MethodTitles;
    QString HelpSheetTitle;
    std::array<QString, 41> HelpLines; // the help sheet's current text
};

struct SensorTable {
    std::array<float, 10> SensorRaw{};
    std::array<float, 10> SensorCelsius{};
};

struct Readings {
    std::array<float, 5> InterfaceReadings{}; // e1 mV, T1 raw, e2 mV, T2 raw, unused
    quint64 FramesAccepted = 0;     // lets a reading screen tell a fresh frame from an old one
    qint16 AverageCount = 1;
    QList<float> AverageWindow{0.0f, 0.0f};   // elements 1..N, oldest first
    std::array<QList<float>, 4> AverageHistory; // per input, elements 1..N
    std::array<float, 5> CurrentReadings{};
    qint16 ReadingCounter = 0;
    bool AverageReseed = false;     // a new AverageCount: the next reading refills the buffers
    bool BadCalibrationShown = false; // the bad pH calibration box, once per start of a screen
    qint16 TemperatureWarning1 = 0;
    qint16 TemperatureWarning2 = 0;
    qint16 ElectrodeChannels = 2;
    qint16 SensorFaultShown = 0;
};

// All 0 until the port settings are first read (the link start or the port set-up).
struct LinkSettings {
    qint32 BitRate = 0;
    qint16 PortNumber = 0;
    QStringList PortList;           // "COMn", ascending
    bool PortInList = false;
    bool PortValid = false;
};

struct ReadingDialog {
    QString ReadingResult;
    bool ContinueAcquisition = true;
    qint16 StabilityWaitStarted = 0;
    qint16 SetupAccepted = 0;
    qint16 CurrentPoint = 0;
};

struct IseCalibration {
    qint16 CalibrationCount = 0;    // points 1..n at index 1..n
    QList<float> CalibrationMv{0.0f};
    QList<float> CalibrationLogC{0.0f};
    QList<float> CalibrationPpm{0.0f};
    QList<float> CalibrationMolar{0.0f};
    float TotalSlope = 0;
    float Eo = 0;
    double BestFitA = 0;
    double BestFitB = 0;
    float BestFitC = 0;
    qint16 LinearModel = 0;
    qint16 PartlyLinearModel = 0;
    qint16 BestFitModel = 0;
    qint16 LogCRangeIndex = 0;      // 0..3
    qint16 MvRangeIndex = 0;        // 0..5
    float ElectrodeSlope = 0;
    QString CalibrationTemperature; // °C as text
    QString NewCalibrationTemperature;
    QString NewCalibrationDate;
    QList<float> SampleMv{0.0f};
    QList<float> SampleLogC{0.0f};
    qint16 SampleCount = 0;
};

// The scale of the calibration graph in force, set by SetCalibrationGraphScale.
struct GraphScale {
    qint16 GraphXOffset = 0;        // twips from the potential axis to LogC 0
    float GraphYSpan = 0;           // twips one GraphMvSpan takes
    qint16 GraphMvSpan = 0;         // mV: 500 or 1000
    float GraphDecades = 0;         // decades across the 8600 twips of the LogC axis
};

struct CalibrationInfo {
    QString CalTemperature;         // °C as text
    QString CalDateTime;
    QString CalOperator;
    std::array<QString, 2> CalReference;
    std::array<QString, 3> CalSerials;
};

// Rows 0..24, one per ion but the custom one: slope, °C, °F, date and time of saving.
struct IonCalibrationStore {
    std::array<std::array<QString, 4>, 25> IonCalibrations;
};

struct PhCalibration {
    std::array<qint16, 3> PhPointCount{};   // [1], [2]: buffers of electrode 1 and 2
    // Row 1 buffer pH, row 2 mV; column i is buffer point i (from 1).
    std::array<QList<float>, 3> PhPoints1;
    std::array<QList<float>, 3> PhPoints2;
    std::array<QString, 3> PhCalDate;
    std::array<float, 3> PhCalTemperature{};
    // The buffer reading dialog's caption ("Electrode 1" or "Electrode 2"), by which
    // it chooses its inputs, and its instruction line.
    QString BufferDialogCaption;
    QString BufferDialogPrompt;
};

struct DataTableState {
    qint16 TableInUse = 0;
    QString QuickSavePath;          // empty: not asked; "-999": declined
    qint16 QuickSavePending = 0;
    qint16 TableOpenCancelled = 0;
    qint16 FileViewMode = 0;
    qint16 GridFromFile = 0;
    // The last quick save into QuickSavePath failed: its rows are not all in the file.
    qint16 QuickSaveFailed = 0;

    // The rows are settled (saved, discarded or replaced): nothing is left to ask
    // about, and the next row asks for a quick-save file again.
    void endSeries()
    {
        TableInUse = 0;
        QuickSavePath.clear();
        QuickSaveFailed = 0;
    }
};

struct State {
    HardwareSettings hw;
    NavigationState nav;
    AppPaths paths;
    ScreenLayout screen;
    IonTable ions;
    HelpTexts help;
    SensorTable sensor;
    Readings readings;
    LinkSettings link;
    ReadingDialog reading;
    IseCalibration ise;
    GraphScale graph;
    CalibrationInfo calInfo;
    IonCalibrationStore ionStore;
    PhCalibration ph;
    DataTableState table;
};

State& state();
// Every field back to its start value: empty records, then the tables built.
void resetState();

inline constexpr const char* kNotSavedPath = "-999";

} // namespace core
