#pragma once

#include "Csv_Table.h"
#include "params/Par_Gen.h"
#include "util/Result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace vo {

struct Shared_State;

// The columns of a plan besides the 27 elements of ParGen.xml, which go by their element names.
inline constexpr char Plan_Name_Column[] = "name";
inline constexpr char Plan_Port_Column[] = "port";
inline constexpr char Plan_Ip_Column[] = "ip";

// One row of a plan: the configuration it names and the values it gives, by field in the order of
// ParGen.xml (an empty cell gives none: the configuration keeps its value).
struct Plan_Row {
    int Row = 0; // as the spreadsheet numbers it
    QString Name;
    QList<std::pair<const Par_Field*, QString>> Values;
    QString Port; // the update's serial port, "" when not given
    QString Ip;   // the address an update by Ethernet checks, "" when not given
};

// Many converters from one table: a row per configuration.
struct Fleet_Plan {
    char Separator = ',';
    QList<Plan_Row> Rows;
    QStringList Ignored_Columns;    // unknown columns left out by request
    bool Has_Target_Column = false; // a port or an ip column: the plan is one to update by
};

// Reads a plan from the bytes of its table. The name column is required; columns are matched
// without regard to case; a column named twice, or one that is neither an element nor name, port
// or ip, is an error naming them, unless Ignore_Unknown leaves the unknown ones out.
Result<Fleet_Plan> Read_Plan(const QByteArray& Bytes, bool Ignore_Unknown);

// The texts of a plan's problems (ids of Lang_Strings).
inline constexpr int Msg_Plan_Not_In_List = 974; // %1 the value, %2 the entries
inline constexpr int Msg_Plan_Name_Twice = 975;  // %1 the name, %2 its first row
inline constexpr int Msg_Plan_Port_And_Ip = 976;
inline constexpr int Msg_Plan_No_Target = 977;
inline constexpr int Msg_Plan_Serial_Target = 978;
inline constexpr int Msg_Plan_Ethernet_Target = 979;
inline constexpr int Msg_Plan_Case_Only = 980; // %1 the configuration there is

// Something wrong with a row, in the words of the dialog where it has them.
struct Row_Problem {
    int Row = 0;
    QString Column; // "" for the row as a whole
    QString Text;

    // "row 7, column BAUD_RTU: ..." or "row 7: ...".
    QString Line() const;
};

// A row checked against its configuration as it stands.
struct Checked_Row {
    Plan_Row Row;
    bool Exists = false;
    Par_Gen Before; // what the configuration holds now, a new one's defaults when it does not exist
    Par_Gen After;  // with the row's values
    QList<Row_Problem> Problems;
};

// Applies the row's values to Set as the dialog would take them: a list's entry by its text as the
// dialog shows it ("9600", "EVEN", "RS485", without regard to case) or by its index, a text field
// as it is, the gateway switch as "1" or "0". A problem per value that does not fit, naming its
// column, in the language of State.
QList<Row_Problem> Apply_Row_Values(const Shared_State& State, Par_Gen& Set, const Plan_Row& Row);

// Checks one row against its configuration as its files stand now: a name the new-configuration
// dialog would refuse (for one that does not exist yet), a configuration that cannot be read or
// stores a list value the row leaves and the dialog would lose, each value, then the dialog's
// checks over the whole set with their message.
Checked_Row Check_Plan_Row(const Shared_State& State, const Plan_Row& Row);

// The configurations there are by their case-folded names, for the rows' check of a new name
// that differs from one only in case: listed once for a whole plan.
using Known_Configurations = QHash<QString, QString>;
Known_Configurations Configurations_By_Folded_Name(const Shared_State& State);
Checked_Row Check_Plan_Row(const Shared_State& State, const Plan_Row& Row, const Known_Configurations& Known);

// Every row checked, a name given twice (without regard to case, as Windows names folders) a
// problem of the later row, and a row's port or ip a problem where the converter's device type
// takes the other, where both are given, or where neither is in a plan with either column.
QList<Checked_Row> Check_Plan(const Shared_State& State, const Fleet_Plan& Plan);

// The plan of the configurations Names as they stand: the name, then the 27 elements with each
// list's entry by its text; Separator between fields, and a UTF-8 byte-order mark in front for
// the semicolon of spreadsheets. A configuration that cannot be read fails.
Result<QByteArray> Export_Plan(const Shared_State& State, const QStringList& Names, char Separator = ',');

} // namespace vo
