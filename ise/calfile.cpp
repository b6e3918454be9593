#include "ise/calfile.h"
#include "core/checked.h"
#include "core/filetext.h"
#include "core/freeformat.h"
#include "core/numtext.h"
#include "core/textline.h"
#include "ise/calslopes.h"
#include "platform/busy.h"
#include "platform/prompts.h"
#include "platform/system.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace ise {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

const core::FileError kPastEnd{62, QStringLiteral("Input past end of file")};
const core::FileError kTypeMismatch{13, QStringLiteral("Type mismatch")};
const core::FileError kOverflow{6, QStringLiteral("Overflow")};
const core::FileError kOutOfRange{9, QStringLiteral("Subscript out of range")};

QString numberLine(float v) { return core::trimmedNumber(v) + kCrLf; }

// A text as it stands between its double quotes: on one line, a double quote inside
// as a single quote.
QString quotedText(const QString& text) { return core::oneLine(text).replace(QLatin1Char('"'), QLatin1Char('\'')); }

QString textLine(const QString& text) { return QLatin1Char('"') + quotedText(text) + QLatin1Char('"') + kCrLf; }

// A number as the file holds it, and nothing else; one beyond the range of a double
// ("1E400") reads as an infinity, which the range checks refuse as the overflow it is.
std::optional<double> strictNumber(const QString& field)
{
    if (!core::isNumberText(field))
        return std::nullopt;
    return core::leadingNumber(field);
}

// Reads the fields one after another; the first failure is kept and later reads fail.
class FieldReader {
public:
    explicit FieldReader(QStringList fields) : m_fields(std::move(fields)) {}

    std::optional<core::FileError> error;

    QString text()
    {
        if (error)
            return {};
        if (m_pos >= m_fields.size()) {
            error = kPastEnd;
            return {};
        }
        return m_fields[m_pos++];
    }
    // A text field as a save writes it back, so that what is opened, saved and opened
    // again holds the same texts: a quoted field may run over a line end, which the
    // file saved holds as blanks.
    QString savedText() { return quotedText(text()); }
    double number()
    {
        const QString t = text();
        if (error)
            return 0;
        const std::optional<double> v = strictNumber(t);
        if (!v) {
            error = kTypeMismatch;
            return 0;
        }
        return *v;
    }
    float single()
    {
        const double v = number();
        if (!error && !core::fitsSingle(v)) {
            error = kOverflow;
            return 0;
        }
        return float(v);
    }
    // The calibration temperature is a text, but one that reads as a number beyond
    // single precision ("1E39", "1E400") is the overflow a number field gives. It is
    // judged as saved: "25", CR LF, "3E38" saves as "25  3E38", which overflows.
    QString temperature()
    {
        const QString t = savedText();
        if (!error && !std::isfinite(core::leadingSingle(t)))
            error = kOverflow;
        return error ? QString() : t;
    }
    // A whole number in lo..hi, rounded as it is read.
    qint16 index(int lo, int hi)
    {
        const double v = number();
        if (error)
            return 0;
        const std::optional<qint16> i = core::toInt16(v);
        if (!i) {
            error = kOverflow;
            return 0;
        }
        if (*i < lo || *i > hi) {
            error = kOutOfRange;
            return 0;
        }
        return *i;
    }

private:
    QStringList m_fields;
    qsizetype m_pos = 0;
};

bool nameHasDot(const QString& path) { return QFileInfo(path).fileName().contains(QLatin1Char('.')); }

bool existsAsFile(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() && !fi.isDir();
}

QString ionName(qint16 ion)
{
    const auto& names = core::state().ions.IonNames;
    return ion >= 0 && ion < qint16(names.size()) ? names[size_t(ion)] : QString();
}

// The open paths of the calibration files name the error by its text twice.
void showOpenError(const core::FileError& e, const QString& name)
{
    plat::showMessage(QStringLiteral("Error") + e.text + QStringLiteral("Opening") + name + QLatin1Char(':') + e.text
                          + QLatin1Char('.'),
                      plat::kAppTitle, plat::Icon::Warning);
}

bool openedCalibration(const core::State& st)
{
    return st.ise.CalibrationCount > 0 && st.ise.NewCalibrationDate.isEmpty();
}

} // namespace

QByteArray calibrationFileBytes(const CalibrationFile& f)
{
    QString out;
    out += numberLine(f.logCRange) + numberLine(f.mvRange) + numberLine(f.ion) + numberLine(f.count);
    for (const QList<float>* values : {&f.logC, &f.mv, &f.ppm, &f.molar})
        for (int i = 1; i <= f.count; ++i)
            out += numberLine(i < values->size() ? (*values)[i] : 0.0f);
    for (const QString* t : {&f.temperature, &f.dateTime, &f.operatorName, &f.referenceType, &f.referenceSerial,
                             &f.iseSerial})
        out += textLine(*t);
    if (f.count == 1)
        out += numberLine(f.totalSlope);
    return core::fileBytes(out);
}

CalibrationRead readCalibrationFile(const QByteArray& bytes)
{
    FieldReader in(core::readFreeFormatFields(bytes));
    CalibrationFile f;
    f.logCRange = in.index(0, 3);
    f.mvRange = in.index(0, 5);
    f.ion = in.index(-1, 25);
    f.count = in.index(0, 10);
    for (QList<float>* values : {&f.logC, &f.mv, &f.ppm, &f.molar}) {
        values->fill(0.0f, f.count + 1);
        for (int i = 1; i <= f.count; ++i)
            (*values)[i] = in.single();
    }
    f.temperature = in.temperature();
    f.dateTime = in.savedText();
    f.operatorName = in.savedText();
    f.referenceType = in.savedText();
    f.referenceSerial = in.savedText();
    f.iseSerial = in.savedText();
    if (f.count == 1)
        f.totalSlope = in.single();
    if (in.error)
        return {std::nullopt, *in.error};
    return {f, {}};
}

CalibrationFile calibrationToSave(const core::State& st, const QDateTime& now)
{
    const core::IseCalibration& cal = st.ise;
    CalibrationFile f;
    f.logCRange = cal.LogCRangeIndex;
    f.mvRange = cal.MvRangeIndex;
    f.ion = st.hw.IonIndex;
    f.count = qint16(calibrationPointCount(cal));
    f.logC = cal.CalibrationLogC.mid(0, f.count + 1);
    f.mv = cal.CalibrationMv.mid(0, f.count + 1);
    f.ppm = cal.CalibrationPpm.mid(0, f.count + 1);
    f.molar = cal.CalibrationMolar.mid(0, f.count + 1);
    // A calibration read from a file keeps the date and temperature it was made
    // with; only points taken in this run get the time of saving.
    const bool opened = openedCalibration(st);
    f.temperature = opened ? st.calInfo.CalTemperature : cal.CalibrationTemperature;
    f.dateTime = opened ? st.calInfo.CalDateTime : core::formatDateTime(now, core::dateTimePicture(st.hw.DateFormat));
    f.operatorName = st.hw.Operator;
    f.referenceType = st.hw.ReferenceElectrode[0];
    f.referenceSerial = st.hw.ReferenceElectrode[1];
    f.iseSerial = st.hw.SerialNumbers[0];
    if (f.count == 1)
        f.totalSlope = cal.TotalSlope;
    return f;
}

void adoptCalibrationFile(const CalibrationFile& f)
{
    core::State& st = core::state();
    core::IseCalibration& cal = st.ise;
    cal.LogCRangeIndex = f.logCRange;
    cal.MvRangeIndex = f.mvRange;
    st.hw.IonIndex = f.ion;
    cal.CalibrationCount = f.count;
    cal.CalibrationLogC = f.logC;
    cal.CalibrationMv = f.mv;
    cal.CalibrationPpm = f.ppm;
    cal.CalibrationMolar = f.molar;
    if (f.count == 1)
        cal.TotalSlope = f.totalSlope;
    // The linear model is the one in force after Open; the window draws it.
    cal.LinearModel = f.count > 0 ? 1 : 0;
    cal.PartlyLinearModel = 0;
    cal.BestFitModel = 0;
    // Not set up in this run: saving it again keeps the file's date.
    cal.NewCalibrationDate.clear();
    st.calInfo.CalTemperature = f.temperature;
    st.calInfo.CalDateTime = f.dateTime;
    st.calInfo.CalOperator = f.operatorName;
    st.calInfo.CalReference[0] = f.referenceType;
    st.calInfo.CalReference[1] = f.referenceSerial;
    st.calInfo.CalSerials[0] = f.iseSerial;
}

void recordSavedCalibration(const CalibrationFile& saved, const QDateTime& now)
{
    core::State& st = core::state();
    const qint16 ion = st.hw.IonIndex;
    // A save without points holds no slope: the ion's row keeps its last calibration.
    if (saved.count > 0 && ion >= 0 && ion < qint16(st.ionStore.IonCalibrations.size())) {
        auto& row = st.ionStore.IonCalibrations[size_t(ion)];
        row[0] = core::shortNumber(st.ise.TotalSlope);
        row[1] = saved.temperature;
        row[2] = core::calibrationFahrenheitText(saved.temperature);
        row[3] = core::formatDateTime(now, core::dateTimePicture(st.hw.DateFormat));
    }
    // The identification follows the calibration saved, whatever its ion.
    st.calInfo.CalOperator = st.hw.Operator;
    st.calInfo.CalReference = st.hw.ReferenceElectrode;
    st.calInfo.CalSerials[0] = st.hw.SerialNumbers[0];
    st.calInfo.CalTemperature = saved.temperature;
    if (!st.ise.NewCalibrationDate.isEmpty())
        st.calInfo.CalDateTime = st.ise.NewCalibrationDate;
    else if (saved.count > 0)
        st.calInfo.CalDateTime = saved.dateTime;
}

SaveResult SaveCalibrationFile()
{
    core::State& st = core::state();
    plat::FileRequest req;
    req.filter = QStringLiteral("All Data(*.ISE)|*.ISE");
    req.folder = st.paths.DialogFolder;
    req.fileName = QStringLiteral("*.ISE");
    plat::FileReply reply = plat::prompts().saveFile(req);
    if (!reply.accepted || reply.path.isEmpty())
        return SaveResult::Cancelled;
    QString name = reply.path;
    if (!nameHasDot(name))
        name += QStringLiteral(".ISE");
    while (existsAsFile(name)) {
        if (plat::askReplaceFile(name))
            break;
        req.fileName = name;
        reply = plat::prompts().saveFile(req);
        if (!reply.accepted || reply.path.isEmpty())
            return SaveResult::Cancelled;
        name = reply.path; // as chosen: no extension is added here
    }
    const QDateTime now = plat::now();
    const CalibrationFile file = calibrationToSave(st, now);
    plat::BusyPointer busy;
    if (const std::optional<core::FileError> err = core::writeWholeFile(name, calibrationFileBytes(file))) {
        busy.release();
        core::showFileError(*err, QStringLiteral("Saving"), name, plat::kAppTitle);
        return SaveResult::Failed;
    }
    recordSavedCalibration(file, now);
    return SaveResult::Saved;
}

OpenOutcome OpenCalibrationFile(qint16 keptIon)
{
    core::State& st = core::state();
    plat::FileRequest req;
    req.filter = QStringLiteral("All Data(*.ise)|*.ise");
    req.folder = st.paths.DialogFolder;
    const plat::FileReply reply = plat::prompts().openFile(req);
    OpenOutcome out;
    if (!reply.accepted || reply.path.isEmpty()) {
        // The window is left without a calibration, the ion and electrodes as before.
        st.ise.CalibrationCount = 0;
        st.ise.LinearModel = st.ise.PartlyLinearModel = st.ise.BestFitModel = 0;
        st.hw.IonIndex = keptIon;
        st.hw.SerialNumbers[0] = st.calInfo.CalSerials[0];
        st.hw.ReferenceElectrode = st.calInfo.CalReference;
        out.result = OpenResult::Cancelled;
        return out;
    }
    QString name = reply.path;
    if (!name.contains(QLatin1Char('/')))
        name.prepend(st.paths.DialogFolder);
    out.path = name;
    out.result = OpenResult::Failed;
    // The hourglass while the file is read; the normal pointer before any message.
    plat::BusyPointer busy;
    if (!existsAsFile(name)) {
        busy.release();
        plat::showMessage(core::fileNotFoundText(name), plat::kAppTitle, plat::Icon::Warning);
        return out;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        busy.release();
        showOpenError(core::fileErrorOf(file), name);
        return out;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        busy.release();
        showOpenError(core::fileErrorOf(file), name);
        return out;
    }
    const CalibrationRead read = readCalibrationFile(bytes);
    if (!read.file) {
        busy.release();
        showOpenError(read.error, name);
        return out;
    }
    adoptCalibrationFile(*read.file);
    out.result = OpenResult::Opened;
    return out;
}

OpenOutcome openCalibrationCommand(qint16 keptIon, const std::function<void(const OpenOutcome&)>& afterEachOpen)
{
    core::State& st = core::state();
    OpenOutcome out = OpenCalibrationFile(keptIon);
    if (afterEachOpen)
        afterEachOpen(out);
    // The calibration in memory must be for the ion the hardware is set for; a
    // cancel ends the loop with the kept ion back in place.
    while (out.result != OpenResult::Cancelled && st.hw.IonIndex != -1 && st.hw.IonIndex != keptIon) {
        plat::Message m;
        m.text = ionMismatchMessage(st.hw.IonIndex, keptIon);
        m.title = QString();
        plat::prompts().message(m);
        out = OpenCalibrationFile(keptIon);
        if (afterEachOpen)
            afterEachOpen(out);
    }
    if (out.result == OpenResult::Opened
        && (st.hw.SerialNumbers[0] != st.calInfo.CalSerials[0]
            || st.hw.ReferenceElectrode[0] != st.calInfo.CalReference[0]
            || st.hw.ReferenceElectrode[1] != st.calInfo.CalReference[1]))
        plat::showMessage(kSerialWarning, QStringLiteral("Warning"));
    return out;
}

QString calibrationCaption(const QString& path)
{
    return QStringLiteral("ISE Measurement:") + path + QStringLiteral("    ") + core::state().calInfo.CalDateTime;
}

QString ionMismatchMessage(qint16 fileIon, qint16 keptIon)
{
    return QStringLiteral("You have opened a calibration file which is for the ion '") + ionName(fileIon)
           + QStringLiteral("', the setting in the Hardware Setup is for the ion '") + ionName(keptIon)
           + QStringLiteral("'. Please re-open a calibration file");
}

} // namespace ise
