#pragma once
// Save Data on the pH display, answering the sample-number prompt as a user does.
#include "ph/windows/frmDsply.h"
#include "tables/windows/frmMsg.h"
#include "tests/common/testsupport.h"

namespace phtest {

// Save Data, answering the sample-number prompt with a number (Ok) or Cancel.
inline void saveRow(testing::Fixture& fx, ph::frmDsply* d, const QString& number, bool cancel = false)
{
    fx.onModal([number, cancel](plat::Form* f) {
        auto* m = qobject_cast<tables::frmMsg*>(f);
        QVERIFY(m);
        m->Text1->setText(number);
        m->Command1_Click(cancel ? 1 : 0);
    });
    d->mnuQsave_Click();
}

} // namespace phtest
