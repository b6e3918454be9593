#pragma once
// The header block of the data table: caption labels 0..10 and value boxes 0..7,
// their captions and the values each layout puts in them.
#include "tables/layouts.h"

#include <QString>
#include <array>

namespace tables {

// Header values a file holds that show in no box. Taken from the program's records
// when the header is set up and again when the table is saved (fillFileValues).
struct FileValues {
    QString operatorName;
    QString referenceElectrode; // type and serial number, blank-joined
    QString electrodeSerial;
    // The values of the three calibration lines, each followed by a Tab.
    QString standards;
    QString values;
    QString slopes;
    bool operator==(const FileValues&) const = default;
};

struct HeaderBlock {
    std::array<QString, 11> labels;
    std::array<QString, 8> boxes;
    FileValues file;
    bool operator==(const HeaderBlock&) const = default;
};

// The standard text of a single value: no leading blank, at most seven significant
// digits, a zero before the point of a value below 1 ("0.5", "-12.5", "100").
QString standardText(float value);

// The three-line calibration box of the ISE header, from the calibration in memory
// (its slopes from the calibrationSlopes hook).
QString calibrationBoxText();
// The file values from the program's records and the calibration in memory.
void fillFileValues(HeaderBlock& h);
// "pH: " values CR LF "mV:" values "(" temperature "°C)" of pH electrode 1 or 2.
QString buffersText(int electrode);
// Today by DateFormat: "dd/mm/yyyy" or "mm/dd/yyyy".
QString experimentDate();

// The header procedures: captions, emptied boxes, and in the ISE header the
// calibration box and the notes box.
void headIseContinuous(HeaderBlock& h);
void headPh(HeaderBlock& h);

// The box values of a layout's grid set-up.
void fillBoxes(HeaderBlock& h, GridLayout layout);

// Back outside the pH display and the recording: labels 6 to 9 captioned anew.
void recaptionReferenceLabels(HeaderBlock& h);

} // namespace tables
