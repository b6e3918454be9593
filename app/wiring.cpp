#include "app/wiring.h"
#include "addition/windows/additionscreen.h"
#include "core/hooks.h"
#include "core/forms.h"
#include "core/state.h"
#include "ise/calslopes.h"
#include "ise/windows/frmPtset.h"
#include "link/linkservice.h"
#include "printing/readiness.h"
#include "printing/windows/printjob.h"
#include "recording/windows/frmPHMe.h"
#include "tables/hooks.h"
#include "tables/windows/frmQSave.h"

#include <QWidget>

namespace app {

void installHooks()
{
    core::Hooks& c = core::hooks();
    // An Exit with rows in the table settles them first, in the owning screen's words.
    // The recording keeps its series in its own window, not in the table: it asks
    // its own end-of-session question, once.
    c.settleUnsavedRows = [] {
        if (core::state().nav.ActiveFormNumber == core::form::frmPHMe)
            if (auto* w = plat::FormRegistry::instance().findAs<recording::frmPHMe>(QStringLiteral("frmPHMe")))
                return w->settleBeforeExit();
        return tables::SettleDataTableOnExit();
    };
    c.startInterfaceLink = [] { lnk::StartInterfaceLink(); };
    c.stopInterfaceLink = [] { lnk::StopOpenInterfaceLink(); };
    // The calibration window and the calculators print through the printing
    // subsystem, which draws with the calibration graph's own code.
    c.printFromCalibrationWindow = [](core::CalibrationPrint what) {
        switch (what) {
        case core::CalibrationPrint::Calibration:
            printing::PrintCalibrationCommand(printing::GraphPage::Calibration);
            break;
        case core::CalibrationPrint::SampleGraphics:
            printing::PrintCalibrationCommand(printing::GraphPage::Samples);
            break;
        case core::CalibrationPrint::SampleDataTable:
            printing::PrintSampleDataTableCommand();
            break;
        }
    };
    c.printWindowImage = [](QObject* window) { printing::PrintFormScreenCommand(qobject_cast<QWidget*>(window)); };

    tables::TableHooks& t = tables::hooks();
    // The data table shows and writes the slopes that only the ISE logic computes.
    t.calibrationSlopes = [] { return ise::calibrationSlopes(core::state().ise); };
    // Between two on-line samples the sample-number prompt resets the reading dialog.
    t.resetReadingDialog = [] { ise::ResetReadingDialog(); };

    // The addition tables' header comes from the running addition screen.
    t.additionHeader = [](int formNumber) { return addition::additionHeaderOf(formNumber); };

    // The readiness readings come from the print target: the default printer's
    // state, or always ready when the pages go to a PDF file.
    t.printerReady = [](int samples) { return printing::fncPrinterReady(samples, printing::printerStatusReading); };
    t.printDataTable = [](float top) { printing::PrintDataTableDocument(top); };
}

} // namespace app
