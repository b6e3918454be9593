#pragma once
// Shared by the data-table tests: a known ISE and pH state, and the steps a
// measuring screen takes to add a row and have it numbered.
#include "core/state.h"
#include "tables/windows/frmMsg.h"
#include "tables/windows/frmQSave.h"
#include "tests/common/testsupport.h"

#include <QTest>

namespace tabletest {

inline void setIseBasics()
{
    auto& st = core::state();
    st.nav.PhMode = 0;
    st.nav.ActiveFormNumber = 18;
    st.hw.Operator = QStringLiteral("Ann Lee");
    st.hw.ReferenceElectrode = {QStringLiteral("Ag/AgCl"), QStringLiteral("R-17")};
    st.hw.SerialNumbers[0] = QStringLiteral("ISE-204");
    st.hw.ISAB = QStringLiteral("ISAB II");
    st.hw.IonIndex = 15;
    st.calInfo.CalDateTime = QStringLiteral("10/12/2026 14:05");
    st.calInfo.CalTemperature = QStringLiteral("25");
    st.calInfo.CalReference = {QStringLiteral("Ag/AgCl"), QStringLiteral("C-3")};
    st.calInfo.CalSerials[0] = QStringLiteral("ISE-199");
    // The on-line reading dialog and the addition screens are not built yet:
    // stand-ins take the reset and give empty addition header boxes.
    tables::hooks().resetReadingDialog = [] {};
    tables::hooks().additionHeader = [](int) { return std::array<QString, 5>{}; };
}

// Points 1..n with ppm, mV and LogC.
inline void setCalibration(const QList<float>& ppm, const QList<float>& mv, const QList<float>& logC, float slope)
{
    auto& ise = core::state().ise;
    ise.CalibrationCount = qint16(ppm.size());
    ise.CalibrationPpm = QList<float>{0.0f} + ppm;
    ise.CalibrationMv = QList<float>{0.0f} + mv;
    ise.CalibrationLogC = QList<float>{0.0f} + logC;
    ise.TotalSlope = slope;
}

inline void setSeveralPoints()
{
    setCalibration({1, 10, 10, 100, 1000}, {10, 69.2f, 69.5f, 128.4f, 128.9f}, {-4, -3, -3, -2, -1}, 29.7f);
}

inline void setPhBasics()
{
    auto& st = core::state();
    st.nav.PhMode = -1;
    st.nav.ActiveFormNumber = 6;
    st.hw.Operator = QStringLiteral("Ann Lee");
    st.hw.ChannelEnabled[0] = 1;
    st.hw.ChannelEnabled[3] = 1;
    st.ph.PhPointCount[1] = 3;
    st.ph.PhPoints1[1] = {0, 4, 7, 10};
    st.ph.PhPoints1[2] = {0, 171.3f, 2.5f, -168.9f};
    st.ph.PhCalDate[1] = QStringLiteral("01/12/2026 08:00");
    st.ph.PhCalTemperature[1] = 25;
    st.calInfo.CalSerials[1] = QStringLiteral("PH-11");
    st.ph.PhPointCount[2] = 0; // electrode 2 configured but not calibrated
}

inline tables::frmQSave* table()
{
    return plat::FormRegistry::instance().get<tables::frmQSave>(QStringLiteral("frmQSave"));
}

// What a measuring screen does: the row before the empty last row, the table shown.
inline void addRow(const QString& tabJoined)
{
    auto* t = table();
    t->grid().addItem(tabJoined, t->grid().rows() - 1);
    plat::windows().showModeless(QStringLiteral("frmQSave"));
}

enum class Way { Ok, Enter, Cancel };

// Shows the sample-number prompt and leaves it the given way with the text typed.
inline void numberSample(testing::Fixture& fx, const QString& typed, Way way)
{
    fx.onModal([typed, way](plat::Form* f) {
        auto* msg = qobject_cast<tables::frmMsg*>(f);
        QVERIFY(msg);
        msg->Text1->setText(typed);
        if (way == Way::Enter)
            QTest::keyClick(msg->Text1, Qt::Key_Return);
        else
            msg->Command1[way == Way::Ok ? 0 : 1]->click();
    });
    plat::windows().showModal(QStringLiteral("frmMsg"));
}

inline QStringList dataRows(plat::DataGrid& g)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r)
        out << g.rowText(r);
    return out;
}

} // namespace tabletest
