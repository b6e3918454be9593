#pragma once
// The data table: the header values and the rows. The grid window shows it (it is
// the model of the window's grid view); the file writer takes it and nothing else,
// so a file's bytes are a function of the table alone.
//
// A measuring screen adds a row with addRow("1\tS-01\t09:31\t..."), sets header
// values with setHeader() or setBox(), and saves through the table window's
// SaveDataTable() or quick save (tables/windows/frmQSave.h).
#include "platform/gridmodel.h"
#include "tables/header.h"

namespace tables {

class DataTable : public plat::GridModel {
    Q_OBJECT
public:
    explicit DataTable(QObject* parent = nullptr) : plat::GridModel(parent) {}

    const HeaderBlock& header() const { return m_header; }
    void setHeader(const HeaderBlock& h);
    // Header box k (0..7): its value, CR LF between the lines of a box of several.
    const QString& box(int k) const;
    void setBox(int k, const QString& text);

    // The pH file header (else the ISE header), as the table's layout says.
    bool phHeader() const { return m_phHeader; }
    void setPhHeader(bool ph) { m_phHeader = ph; }

    // A data row before the empty last row, its cells split at Tabs.
    void addRow(const QString& tabJoined) { addItem(tabJoined, rows() - 1); }
    // The data rows a file holds: rows 1 to rows() - 2 (the last row is the empty
    // one new rows go before).
    int fileRowCount() const { return qMax(0, rows() - 2); }

signals:
    void headerChanged();

private:
    HeaderBlock m_header;
    bool m_phHeader = false;
};

} // namespace tables
