#pragma once

#include "util/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vo {

// A table as a spreadsheet saves it: the first record names the columns, every other record is a
// row. Fields are separated by "," or ";" (German and Italian spreadsheets write ";"), a field in
// double quotes may hold either, line breaks and doubled quotes; records end with LF or CR LF;
// a UTF-8 byte-order mark at the start is skipped. Blanks around a field are not part of it (a
// plan typed by hand reads "a, b"); a quoted field keeps its own.
struct Csv_Table {
    char Separator = ',';
    QStringList Header;
    // Each row has as many fields as the header.
    QList<QStringList> Rows;
    // The number a spreadsheet shows for each row, the header being row 1: a record that holds
    // line breaks is one row, a blank line is one too.
    QList<int> Row_Numbers;
};

// The largest table read: a plan of thousands of converters is well below it.
inline constexpr qsizetype Csv_Max_Bytes = 16 * 1024 * 1024;
// A plan has some 30 columns; these bound what a hostile table makes of the memory.
inline constexpr qsizetype Csv_Max_Fields_Per_Row = 200;
inline constexpr qsizetype Csv_Max_Fields = 3'000'000;

// Reads Bytes as UTF-8. The separator is the one of "," and ";" that the header holds outside
// quotes (",", when it holds neither); blank lines are skipped. Fails, naming the row, on text that
// is not UTF-8, an empty table, a quote that is never closed or is followed by anything but a
// separator or the end of the record, a quote inside an unquoted field, and a row with another
// number of fields than the header.
Result<Csv_Table> Read_Csv(const QByteArray& Bytes);

// One record as Read_Csv reads it back: a field is quoted when it holds the separator, a quote, a
// line break or starts or ends with a blank; the record ends with CR LF.
QByteArray Csv_Record(const QStringList& Fields, char Separator = ',');

} // namespace vo
