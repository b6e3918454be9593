#pragma once
// A °C box and a °F box that show one temperature. After every edit the user makes
// in either box (a typed key, Delete, BackSpace, a paste or a cut), the other box
// shows the temperature the edited text now holds, or nothing while it holds none
// (core::otherUnitText). So whatever the window takes from one box is the
// temperature on show in both, Enter pressed or not. Following brings no message:
// the window's own checks judge the texts at Enter and OK.
//
// What the window writes into the boxes itself stays as written: line edits report
// only the user's edits; text edits report every change, so a window writes its
// own texts into a pair of text edits through show().
#include "core/temperaturetext.h"

#include <QObject>
#include <QString>

class QLineEdit;
class QTextEdit;
class QWidget;

namespace core {

class TemperaturePair : public QObject {
public:
    TemperaturePair(QLineEdit* celsius, QLineEdit* fahrenheit, TemperatureForm form);
    TemperaturePair(QTextEdit* celsius, QTextEdit* fahrenheit, TemperatureForm form);

    // The window's own texts for both boxes (a default, a sensor's reading, "----"):
    // written as they are, neither box following the other. A box whose text is
    // already the one given is not touched, so its cursor stays.
    void show(const QString& celsius, const QString& fahrenheit);

private:
    void follow(QWidget* edited);

    QWidget* m_celsius;
    QWidget* m_fahrenheit;
    TemperatureForm m_form;
    bool m_writing = false;
};

} // namespace core
