/*
 * Turns a CSV table into a plan of configuration rows, checks each row against its configuration
 * on disk, and writes configurations back out as a plan. Read_Plan maps each header to the name,
 * port or ip column or to a ParGen.xml element, and keeps only non-empty element cells, sorted
 * into field order. Check_Plan lists the known configurations once and passes them to
 * Check_Plan_Row for each row. Check_Plan_Row loads the current values or new-configuration
 * defaults, applies the row through Apply_Row_Values, then runs the dialog's whole-set check.
 * Check_Plan then adds target and duplicate-name problems, and Export_Plan goes the other way,
 * from configurations to table bytes.
 */
#include "Fleet_Plan.h"

#include "params/Par_Gen_Assign.h"
#include "params/Par_Gen_Check.h"
#include "params/Par_Gen_File.h"
#include "shell/Shared_State.h"
#include "util/Config_Path.h"
#include "util/Path_Join.h"
#include "workspace/Configuration_Manage.h"
#include "workspace/Workspace.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace vo {

namespace {

// Ignored marks a header that matches nothing; Read_Plan refuses it unless unknown columns are
// allowed.
enum class Column_Kind { Name, Port, Ip, Element, Ignored };

struct Plan_Column {
    Column_Kind Kind = Column_Kind::Ignored;
    const Par_Field* Field = nullptr;
};

// Matches a header to an element name regardless of case, so "baud_rtu" finds BAUD_RTU; the first
// match in Par_Fields() wins.
const Par_Field* Find_Field_Any_Case(const QString& Name) {
    for (const Par_Field& Field : Par_Fields()) {
        if (Name.compare(QLatin1String(Field.Element), Qt::CaseInsensitive) == 0)
            return &Field;
    }
    return nullptr;
}

// The three fixed column names are tried before element names, so an element spelled like one of
// them could never be reached.
Plan_Column Column_Of(const QString& Header) {
    if (Header.compare(QLatin1String(Plan_Name_Column), Qt::CaseInsensitive) == 0)
        return {Column_Kind::Name};
    if (Header.compare(QLatin1String(Plan_Port_Column), Qt::CaseInsensitive) == 0)
        return {Column_Kind::Port};
    if (Header.compare(QLatin1String(Plan_Ip_Column), Qt::CaseInsensitive) == 0)
        return {Column_Kind::Ip};
    if (const Par_Field* Field = Find_Field_Any_Case(Header))
        return {Column_Kind::Element, Field};
    return {};
}

// Each name is shortened with Cut_For_Message before quoting, which keeps a long header from
// flooding the error text.
QString Quoted_List(const QStringList& Names) {
    QStringList Quoted;
    for (const QString& Name : Names)
        Quoted.append(u'"' + Cut_For_Message(Name) + u'"');
    return Quoted.join(QStringLiteral(", "));
}

// The element whose input a message of the checks on confirmation is about.
QString Column_Of_Message(int Id) {
    // Within a block of four messages, offset 0 is the data column, offset 3 the timeout, and 1 or
    // 2 the stop column; for example, Msg_RTU_Data_Bits_RS232 + 2 gives "STOP_RTU".
    const auto Side_Column = [Id](int First, const char* Data, const char* Stop, const char* TimeOut) {
        const int Offset = Id - First;
        return QLatin1String(Offset == 0 ? Data : Offset == 3 ? TimeOut : Stop);
    };
    if (Id >= Msg_RTU_Data_Bits_RS232 && Id < Msg_ASCII_Data_Bits_RS232)
        return Side_Column(Msg_RTU_Data_Bits_RS232, "DATA_RTU", "STOP_RTU", "TO_RTU");
    if (Id >= Msg_ASCII_Data_Bits_RS232 && Id < Msg_Address_Byte)
        return Side_Column(Msg_ASCII_Data_Bits_RS232, "DATA_ASCII", "STOP_ASCII", "TO_ASCII");
    // Address messages follow one another from Msg_Address_Byte, one per entry of Address_Bytes;
    // the field whose Text equals that entry names the column.
    const int Byte = Id - Msg_Address_Byte;
    if (Byte >= 0 && Byte < static_cast<int>(Address_Bytes.size())) {
        for (const Par_Field& Field : Par_Fields()) {
            if (Field.Text == Address_Bytes[static_cast<std::size_t>(Byte)])
                return QLatin1String(Field.Element);
        }
    }
    // An empty column makes the problem apply to the row as a whole in Row_Problem::Line.
    return QString();
}

QString Name_Column() {
    return QLatin1String(Plan_Name_Column);
}

// 0 "NONE", 1 "ODD", 2 "EVEN": a list's entries as a plan may give them.
QString Entry_List(Par_List List, const Par_Gen& Set) {
    // The entries depend on Set's device type, so the list shown is the one the value was checked
    // against.
    const QStringList Entries = List_Entries(List, Set.Device_Type_Type);
    QStringList Shown;
    for (qsizetype Entry = 0; Entry < Entries.size(); ++Entry)
        Shown.append(QStringLiteral("%1 \"%2\"").arg(Entry).arg(Entries[Entry]));
    return Shown.join(QStringLiteral(", "));
}

// A list's entry as a plan gives it: by its text ("EVEN", without regard to case), by the number
// its text begins with ("1" for "1 Stop Bits", as a spreadsheet user means it), else by its index.
QString Entry_Given(const QStringList& Entries, const QString& Value) {
    // The exact text wins first: with entries "NONE", "ODD", "EVEN", the value "even" gives "2".
    for (qsizetype Entry = 0; Entry < Entries.size(); ++Entry) {
        if (Entries[Entry].compare(Value, Qt::CaseInsensitive) == 0)
            return QString::number(Entry);
    }
    // A value that is empty or does not begin with a digit is passed on unchanged, and
    // Apply_Par_Gen_Text refuses it if it is no valid value.
    if (Value.isEmpty() || !Value.front().isDigit())
        return Value;
    // With entries "1 Stop Bits" and "2 Stop Bits", the value "2" gives "1". The trailing space
    // keeps "1" from matching "10 ...".
    for (qsizetype Entry = 0; Entry < Entries.size(); ++Entry) {
        if (Entries[Entry].startsWith(Value + u' '))
            return QString::number(Entry);
    }
    // A digit string that matches no leading number, such as "1" against "NONE", "ODD", "EVEN", is
    // returned as it is, to be read as an index.
    return Value;
}

// Where the row's update goes, against how its converter is updated: a row may give one of port
// and ip, the one its device type takes; in a plan with either column, every row gives one.
QList<Row_Problem> Check_Update_Target(const Shared_State& State, const Fleet_Plan& Plan,
                                       const Checked_Row& Checked) {
    const Plan_Row& Row = Checked.Row;
    // The row's own values decide this: After already holds any device type the row gives.
    const bool By_Ethernet = Checked.After.Device_Type_Type == 1;
    // Both given is reported first, on the ip column, whatever the device type.
    if (!Row.Port.isEmpty() && !Row.Ip.isEmpty())
        return {{Row.Row, QLatin1String(Plan_Ip_Column), State.Text(Msg_Plan_Port_And_Ip)}};
    // A plan without a port or ip column does not update, so an empty target is a problem only
    // when the plan has such a column. The problem then names the column this device type would
    // need.
    if (Row.Port.isEmpty() && Row.Ip.isEmpty())
        return Plan.Has_Target_Column
                   ? QList<Row_Problem>{{Row.Row,
                                         QLatin1String(By_Ethernet ? Plan_Ip_Column : Plan_Port_Column),
                                         State.Text(Msg_Plan_No_Target)}}
                   : QList<Row_Problem>{};
    if (!Row.Ip.isEmpty() && !By_Ethernet)
        return {{Row.Row, QLatin1String(Plan_Ip_Column), State.Text(Msg_Plan_Serial_Target)}};
    if (!Row.Port.isEmpty() && By_Ethernet)
        return {{Row.Row, QLatin1String(Plan_Port_Column), State.Text(Msg_Plan_Ethernet_Target)}};
    return {};
}

} // namespace

// Row is the spreadsheet's number, not the plan index, so the line matches what the user sees.
QString Row_Problem::Line() const {
    if (Column.isEmpty())
        return QStringLiteral("row %1: %2").arg(Row).arg(Text);
    return QStringLiteral("row %1, column %2: %3").arg(Row).arg(Column, Text);
}

Result<Fleet_Plan> Read_Plan(const QByteArray& Bytes, bool Ignore_Unknown) {
    const Result<Csv_Table> Table = Read_Csv(Bytes);
    // A CSV parse failure is passed on unchanged.
    if (!Table)
        return Table.Why();
    QList<Plan_Column> Columns;
    QStringList Unknown;
    QStringList Twice;
    QHash<QString, int> Seen;
    bool Has_Name = false;
    for (const QString& Header : Table->Header) {
        const Plan_Column Column = Column_Of(Header);
        // Element columns are keyed by their canonical element name and the others by the
        // case-folded header, so "Baud_RTU" and "BAUD_RTU" count as the same column.
        const QString Key = Column.Field ? QLatin1String(Column.Field->Element) : Header.toCaseFolded();
        // The post-increment is 1 only on the second sighting, so a header that appears three
        // times is listed once.
        if (Seen[Key]++ == 1)
            Twice.append(Header);
        if (Column.Kind == Column_Kind::Ignored)
            Unknown.append(Header);
        Has_Name = Has_Name || Column.Kind == Column_Kind::Name;
        Columns.append(Column);
    }
    // Duplicates are reported before unknown columns, and both before the missing name column.
    if (!Twice.isEmpty())
        return Failure(QStringLiteral("the first row names these columns twice: %1").arg(Quoted_List(Twice)),
                       Failure_Kind::Invalid);
    if (!Unknown.isEmpty() && !Ignore_Unknown)
        return Failure(QStringLiteral("unknown columns: %1 (a plan has the columns name, port, ip and the "
                                      "element names of ParGen.xml)")
                           .arg(Quoted_List(Unknown)),
                       Failure_Kind::Invalid);
    if (!Has_Name)
        return Failure(QStringLiteral("the first row names no \"name\" column"), Failure_Kind::Invalid);

    Fleet_Plan Plan;
    Plan.Separator = Table->Separator;
    // Set for the whole plan, from the headers alone; Check_Update_Target uses it to require a
    // target on every row.
    Plan.Has_Target_Column = std::any_of(Columns.cbegin(), Columns.cend(), [](const Plan_Column& Column) {
        return Column.Kind == Column_Kind::Port || Column.Kind == Column_Kind::Ip;
    });
    // Ignored_Columns stays empty when unknown columns were refused, since that case has already
    // returned.
    if (Ignore_Unknown)
        Plan.Ignored_Columns = Unknown;
    for (qsizetype Index = 0; Index < Table->Rows.size(); ++Index) {
        const QStringList& Cells = Table->Rows[Index];
        Plan_Row Row;
        // The spreadsheet's own row numbers are kept, so skipped blank rows do not shift the
        // numbers in later messages.
        Row.Row = Table->Row_Numbers[Index];
        for (qsizetype Column = 0; Column < Cells.size(); ++Column) {
            const QString& Cell = Cells[Column];
            switch (Columns[Column].Kind) {
            case Column_Kind::Name:
                Row.Name = Cell;
                break;
            case Column_Kind::Port:
                Row.Port = Cell;
                break;
            case Column_Kind::Ip:
                Row.Ip = Cell;
                break;
            case Column_Kind::Element:
                // An empty element cell adds no value, so the configuration keeps what it holds.
                if (!Cell.isEmpty())
                    Row.Values.append({Columns[Column].Field, Cell});
                break;
            case Column_Kind::Ignored:
                break;
            }
        }
        // In the order of the file, as the dialog's fields depend on each other: the device type
        // decides the data bits' list.
        std::sort(Row.Values.begin(), Row.Values.end(),
                  [](const auto& A, const auto& B) { return A.first < B.first; });
        // A spreadsheet writes ";;;;" for a row whose cells were only formatted: a blank row.
        if (std::all_of(Cells.cbegin(), Cells.cend(), [](const QString& Cell) { return Cell.isEmpty(); }))
            continue;
        // A row is kept even if its name is empty; Check_Plan_Row reports that.
        Plan.Rows.append(std::move(Row));
    }
    // A header with only blank rows below it fails, just like a header alone.
    if (Plan.Rows.isEmpty())
        return Failure(QStringLiteral("the plan has no rows below its first"), Failure_Kind::Invalid);
    return Plan;
}

QList<Row_Problem> Apply_Row_Values(const Shared_State& State, Par_Gen& Set, const Plan_Row& Row) {
    QList<Row_Problem> Problems;
    for (const auto& [Field, Value] : Row.Values) {
        QString Given = Value;
        // Set's device type can be one an earlier value of this row has just set; that is why
        // Read_Plan sorts the values into field order.
        if (Field->Kind == Par_Kind::List)
            Given = Entry_Given(List_Entries(Field->List, Set.Device_Type_Type), Value);
        const QString Element = QLatin1String(Field->Element);
        // Each value is applied on its own and failures are collected, so one row reports all its
        // bad cells at once. A failed value leaves Set as Apply_Par_Gen_Text leaves it.
        if (const Status Applied = Apply_Par_Gen_Text(Set, Element + u'=' + Given); !Applied) {
            QString Why = Applied.Error();
            // A refused list value is reported with the value as the user wrote it and every
            // accepted entry, not with the index it was turned into.
            if (Field->Kind == Par_Kind::List)
                Why = State.Text(Msg_Plan_Not_In_List)
                          .arg(Cut_For_Message(Value), Entry_List(Field->List, Set));
            else if (Why.startsWith(Element + QStringLiteral(": ")))
                Why.remove(0, Element.size() + 2);
            // Element names the column, so the "ELEMENT: " prefix removed above would only repeat
            // it.
            Problems.append({Row.Row, Element, Why});
        }
    }
    return Problems;
}

Known_Configurations Configurations_By_Folded_Name(const Shared_State& State) {
    Known_Configurations Known;
    // Keyed by folded name: when several folders differ only in case, the last one listed keeps
    // the entry.
    for (const QString& Name : Load_Existing_Configuration(State.Projects_Dir))
        Known.insert(Name.toCaseFolded(), Name);
    return Known;
}

Checked_Row Check_Plan_Row(const Shared_State& State, const Plan_Row& Row) {
    // Lists the configurations on every call; Check_Plan uses the overload below to list them
    // once.
    return Check_Plan_Row(State, Row, Configurations_By_Folded_Name(State));
}

Checked_Row Check_Plan_Row(const Shared_State& State, const Plan_Row& Row,
                           const Known_Configurations& Known) {
    Checked_Row Checked;
    Checked.Row = Row;
    const auto Problem = [&Checked, &Row](const QString& Column, const QString& Text) {
        Checked.Problems.append({Row.Row, Column, Text});
    };
    // The checks return at the first problem with the name or the stored file, and After is then
    // left default, since there is nothing to compare against.
    if (Row.Name.isEmpty()) {
        Problem(Name_Column(), State.Text(Msg_Name_Empty));
        return Checked;
    }
    const QString Folder = Join_Path(State.Projects_Dir, Row.Name);
    const QFileInfo Entry(Folder);
    // A link in PROJECTS is no configuration of its own, as copy, rename and delete take it: its
    // files would be written wherever it leads.
    if (Entry.isSymLink()) {
        Problem(Name_Column(), State.Text(Msg_No_Configuration).arg(Cut_For_Message(Row.Name)));
        return Checked;
    }
    // A folder whose name is not a safe configuration name is treated as missing, so the new-name
    // check below refuses it.
    Checked.Exists = Is_Safe_Configuration_Name(Row.Name) && Entry.isDir();
    if (!Checked.Exists) {
        if (const Status Free = Check_New_Configuration_Name(State, Row.Name); !Free) {
            Problem(Name_Column(),
                    Free.Error() + QStringLiteral(" (") + Name_Refusal_Reason(State, Row.Name) + u')');
            return Checked;
        }
        // Two such folders are one on Windows: the plan would change the other there.
        if (const QString Other = Known.value(Row.Name.toCaseFolded());
            !Other.isEmpty() && Other != Row.Name) {
            Problem(Name_Column(), State.Text(Msg_Plan_Case_Only).arg(Cut_For_Message(Other)));
            return Checked;
        }
        // A new configuration starts from the same values a missing ParGen.xml would give, and the
        // row's values go on top.
        Checked.Before = Missing_File_Par_Gen();
    } else {
        const QString ParGen_File = Join_Path(Folder, QStringLiteral("ParGen.xml"));
        const Result<Par_Gen> Loaded = Load_Par_Gen_To_Change(ParGen_File);
        if (!Loaded) {
            Problem(QString(), Loaded.Error());
            return Checked;
        }
        Checked.Before = *Loaded;
        QStringList Named;
        for (const auto& Value : Row.Values)
            Named.append(QLatin1String(Value.first->Element));
        // Named lists the elements this row overwrites, so a stored list value the dialog cannot
        // read is a problem only when the row leaves it in place.
        if (const Status Stored = Stored_Lists_Read_As_They_Stand(ParGen_File, Named); !Stored) {
            Problem(QString(), Stored.Error() +
                                   QStringLiteral("; give it a value of its list in the plan to replace it"));
            return Checked;
        }
    }
    Checked.After = Checked.Before;
    Checked.Problems += Apply_Row_Values(State, Checked.After, Row);
    // The whole-set check runs only once every value has applied, because it would judge a set
    // that is only partly changed.
    if (!Checked.Problems.isEmpty())
        return Checked;
    // A non-zero result is a message id; it gives both the text and the column of the element
    // involved.
    if (const int Id = Controllo_Dati(Checked.After, Shown_View(Checked.After)); Id != 0)
        Problem(Column_Of_Message(Id), State.Text(Id));
    return Checked;
}

QList<Checked_Row> Check_Plan(const Shared_State& State, const Fleet_Plan& Plan) {
    QList<Checked_Row> Checked;
    Checked.reserve(Plan.Rows.size());
    QHash<QString, int> First_Row;
    const Known_Configurations Known = Configurations_By_Folded_Name(State);
    for (const Plan_Row& Row : Plan.Rows) {
        Checked_Row Row_Checked = Check_Plan_Row(State, Row, Known);
        // The target check runs only for a row that is otherwise clean, so a broken row does not
        // also collect target complaints.
        if (Row_Checked.Problems.isEmpty())
            Row_Checked.Problems = Check_Update_Target(State, Plan, Row_Checked);
        // Rows without a name are left out here, as Check_Plan_Row has already reported them.
        if (!Row.Name.isEmpty()) {
            const QString Key = Row.Name.toCaseFolded();
            // The later row gets the problem, placed first among its problems, and Found supplies
            // the first row's spreadsheet number for the message.
            if (const auto Found = First_Row.constFind(Key); Found != First_Row.cend())
                Row_Checked.Problems.prepend(
                    {Row.Row, Name_Column(),
                     State.Text(Msg_Plan_Name_Twice).arg(Cut_For_Message(Row.Name)).arg(*Found)});
            else
                First_Row.insert(Key, Row.Row);
        }
        Checked.append(std::move(Row_Checked));
    }
    return Checked;
}

Result<QByteArray> Export_Plan(const Shared_State& State, const QStringList& Names, char Separator) {
    QStringList Header{Name_Column()};
    for (const Par_Field& Field : Par_Fields())
        Header.append(QLatin1String(Field.Element));
    // The semicolon is for German and Italian spreadsheets, which read a file without the byte-order
    // mark in the system's code page: "Süd" would come in as "SÃ¼d".
    QByteArray Table = Separator == ';' ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray();
    // The header row lists name and then every field, so the export holds no port or ip column and
    // can be read back by Read_Plan.
    Table += Csv_Record(Header, Separator);
    for (const QString& Name : Names) {
        const QString Folder = Join_Path(State.Projects_Dir, Name);
        // The export stops at the first name that is not a real, non-link configuration folder,
        // and returns no partial table.
        if (!Is_Safe_Configuration_Name(Name) || !QFileInfo(Folder).isDir() || QFileInfo(Folder).isSymLink())
            return Failure(State.Text(Msg_No_Configuration).arg(Cut_For_Message(Name)),
                           Failure_Kind::Not_Found);
        const Result<Par_Gen> Set = Load_Par_Gen(Join_Path(Folder, QStringLiteral("ParGen.xml")));
        if (!Set)
            return Set.Why();
        QStringList Fields{Name};
        for (const Par_Field& Field : Par_Fields()) {
            // A list value is written by its entry text only when it is a chosen entry for the
            // device type; otherwise Field_Text writes it as it is stored.
            const bool Chosen = Field.Kind == Par_Kind::List &&
                                Is_Chosen(Field.List, Set->Device_Type_Type, (*Set).*Field.Index);
            Fields.append(Chosen ? Entry_Text(Field.List, Set->Device_Type_Type, (*Set).*Field.Index)
                                 : Field_Text(*Set, Field));
        }
        Table += Csv_Record(Fields, Separator);
    }
    return Table;
}

} // namespace vo
