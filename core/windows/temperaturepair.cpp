#include "core/windows/temperaturepair.h"

#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTextEdit>

namespace core {

namespace {

QString textOf(const QWidget* box)
{
    if (auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    return static_cast<const QTextEdit*>(box)->toPlainText();
}

// Only a real change: setting a box's text resets its cursor and repaints it.
void setTextOf(QWidget* box, const QString& text)
{
    if (textOf(box) == text)
        return;
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text); // setText, never clear(): clear() counts as the user's edit
    else
        static_cast<QTextEdit*>(box)->setPlainText(text);
}

} // namespace

TemperaturePair::TemperaturePair(QLineEdit* celsius, QLineEdit* fahrenheit, TemperatureForm form)
    : QObject(celsius), m_celsius(celsius), m_fahrenheit(fahrenheit), m_form(form)
{
    connect(celsius, &QLineEdit::textEdited, this, [this] { follow(m_celsius); });
    connect(fahrenheit, &QLineEdit::textEdited, this, [this] { follow(m_fahrenheit); });
}

TemperaturePair::TemperaturePair(QTextEdit* celsius, QTextEdit* fahrenheit, TemperatureForm form)
    : QObject(celsius), m_celsius(celsius), m_fahrenheit(fahrenheit), m_form(form)
{
    connect(celsius, &QTextEdit::textChanged, this, [this] { follow(m_celsius); });
    connect(fahrenheit, &QTextEdit::textChanged, this, [this] { follow(m_fahrenheit); });
}

void TemperaturePair::show(const QString& celsius, const QString& fahrenheit)
{
    const QScopedValueRollback writing(m_writing, true);
    setTextOf(m_celsius, celsius);
    setTextOf(m_fahrenheit, fahrenheit);
}

void TemperaturePair::follow(QWidget* edited)
{
    if (m_writing)
        return; // the window's own text, or the other box being written from here
    const QScopedValueRollback writing(m_writing, true);
    const bool celsius = edited == m_celsius;
    setTextOf(celsius ? m_fahrenheit : m_celsius, otherUnitText(textOf(edited), celsius, m_form));
}

} // namespace core
