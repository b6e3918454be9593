#pragma once
// The data-table file: 8-bit text (marked UTF-8 when a text does not fit Latin-1, see
// core/filetext.h) with CR LF lines, a header of 11 lines (ISE
// header) or 12 lines (pH header), the heading line and one line per data row,
// fields separated by Tab.
#include "core/fileerror.h"
#include "tables/datatable.h"
#include "tables/header.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

namespace tables {

// The header lines (ISE or pH, as the table says) and the heading line, each ended
// by CR LF; the live recording file starts with these.
QByteArray headerAndHeading(const DataTable& table);
// One data line: the cells joined by Tab, ended by CR LF, in the encoding of the
// file it is added to (utf8File: the header went out as UTF-8, core::isUtf8Text).
QByteArray dataLine(const QString& tabJoinedCells, bool utf8File = false);
// The whole file: header, heading line and the table's file rows.
QByteArray tableFileBytes(const DataTable& table);

struct ReadTable {
    HeaderBlock header;     // the header given to the reader, with the file's values in place
    QStringList rows;       // the data lines, in file order
};

struct ReadOutcome {
    std::optional<ReadTable> table;
    core::FileError error;  // when the file is no text or shorter than its header
};

// Reads a file's bytes (core::fileText; CR LF or LF lines) by position into a copy of
// the given header; nothing of the window changes here.
ReadOutcome readTableFile(const QByteArray& bytes, const HeaderBlock& current, bool phHeader);

} // namespace tables
