/*
 * Collects a new calibration through modal dialogs: one point dialog per standard, filled into a
 * copy of the calibration in memory, then sorted by potential. A single standard also needs the
 * known-slope dialog. Every dialog checks core::state().reading.ContinueAcquisition, and a cancel
 * or stop clears it and returns false with the calibration in memory unchanged. Only a complete
 * run replaces core::state().ise, selects the linear model and, for one point, has the main window
 * finish the one-point calibration.
 */
#include "ise/windows/acquisition.h"
#include "core/numtext.h"
#include "core/state.h"
#include "ise/models.h"
#include "ise/windows/fmISEcli.h"
#include "ise/windows/fmpaidat.h"
#include "ise/windows/frmknosp.h"

#include <QPointer>

namespace ise {

namespace {

const QString kPointDialog = QStringLiteral("fmpaidat");
const QString kSlopeDialog = QStringLiteral("frmknosp");

// One point dialog, shown modally; the point it took, or nothing after Cancel.
std::optional<fmpaidat::Point> takePoint(int k, const AcquisitionSetup& setup)
{
    auto& registry = plat::FormRegistry::instance();
    // Held in a QPointer because the dialog may be gone once the modal loop returns, so it is
    // checked again before use.
    QPointer<fmpaidat> dialog = registry.get<fmpaidat>(kPointDialog);
    if (!dialog)
        return std::nullopt;
    const QString word = setup.online ? kOnlineWord : kKeyboardWord;
    const QString tail = setup.online ? kOnlineTail : kKeyboardTail;
    dialog->Prepare(k, setup.online, setup.online ? QStringLiteral("On Line Data Reading ...") : QStringLiteral("CALIBRATION"),
                    word + core::shortNumber(float(k)) + tail);
    plat::windows().showModal(kPointDialog);
    std::optional<fmpaidat::Point> point;
    // A point counts only when the dialog was accepted and acquisition was not stopped meanwhile.
    // Any other outcome clears ContinueAcquisition, which also stops the caller's loop.
    if (dialog && dialog->accepted() && core::state().reading.ContinueAcquisition)
        point = dialog->point();
    else
        core::state().reading.ContinueAcquisition = false;
    // Unloaded after every outcome, so the next call asks the registry for the dialog again.
    registry.unload(kPointDialog);
    return point;
}

struct KnownSlope {
    float slope = 0;
    float celsius = 0;
};

std::optional<KnownSlope> askKnownSlope(const QString& calibrationCelsius)
{
    auto& registry = plat::FormRegistry::instance();
    QPointer<frmknosp> dialog = registry.get<frmknosp>(kSlopeDialog);
    if (!dialog)
        return std::nullopt;
    dialog->Prepare(calibrationCelsius);
    plat::windows().showModal(kSlopeDialog);
    std::optional<KnownSlope> known;
    if (dialog && dialog->accepted() && core::state().reading.ContinueAcquisition)
        known = KnownSlope{dialog->knownSlope(), dialog->knownCelsius()};
    else
        core::state().reading.ContinueAcquisition = false;
    registry.unload(kSlopeDialog);
    return known;
}

} // namespace

bool AcquireCalibrationPoints(const AcquisitionSetup& setup)
{
    core::State& st = core::state();
    // Works on a copy, and core::state().ise changes only at the end, so returning false anywhere
    // leaves the calibration in memory as it was.
    core::IseCalibration work = st.ise;
    const int n = setup.count;
    work.MvRangeIndex = qint16(setup.mvRange);
    work.LogCRangeIndex = qint16(setup.logCRange);
    work.CalibrationCount = qint16(n);
    // n + 1 entries because points are numbered 1..n and slot 0 stays 0.
    work.CalibrationMv = QList<float>(n + 1, 0.0f);
    work.CalibrationLogC = QList<float>(n + 1, 0.0f);
    work.CalibrationPpm = QList<float>(n + 1, 0.0f);
    work.CalibrationMolar = QList<float>(n + 1, 0.0f);
    work.NewCalibrationTemperature.clear();

    for (int k = 1; k <= n; ++k) {
        if (!st.reading.ContinueAcquisition)
            return false;
        const std::optional<fmpaidat::Point> p = takePoint(k, setup);
        if (!p)
            return false;
        work.CalibrationMv[k] = p->mv;
        work.CalibrationPpm[k] = p->ppm;
        work.CalibrationMolar[k] = p->molar;
        work.CalibrationLogC[k] = p->logC;
        // Point 1's temperature becomes the calibration temperature that is passed to the
        // known-slope dialog.
        if (k == 1)
            work.NewCalibrationTemperature = p->celsius;
    }
    // Sorted by ascending potential before any model uses the points, with the four values of each
    // point moved together.
    SortCalibrationPoints(work, 1, n);

    std::optional<KnownSlope> known;
    // One standard gives no slope, so a single-point calibration needs the known slope and its
    // temperature; cancelling that dialog abandons the whole calibration.
    if (n == 1) {
        known = askKnownSlope(work.NewCalibrationTemperature);
        if (!known)
            return false;
    }

    // Complete: the new calibration replaces the one in memory, its line the model.
    work.LinearModel = 1;
    work.PartlyLinearModel = 0;
    work.BestFitModel = 0;
    // Committed before the window's one-point finish runs, so the calibration in memory is already
    // the new one when it does.
    st.ise = work;
    if (known) {
        if (auto* window = plat::FormRegistry::instance().get<fmISEcli>(QStringLiteral("fmISEcli")))
            window->FinishOnePointCalibration(known->slope, known->celsius);
    }
    return true;
}

} // namespace ise
