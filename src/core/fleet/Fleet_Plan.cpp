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

enum class Column_Kind { Name, Port, Ip, Element, Ignored };

struct Plan_Column {
    Column_Kind Kind = Column_Kind::Ignored;
    const Par_Field* Field = nullptr;
};

const Par_Field* Find_Field_Any_Case(const QString& Name) {
    for (const Par_Field& Field : Par_Fields()) {
        if (Name.compare(QLatin1String(Field.Element), Qt::CaseInsensitive) == 0)
            return &Field;
    }
    return nullptr;
}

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

QString Quoted_List(const QStringList& Names) {
    QStringList Quoted;
    for (const QString& Name : Names)
        Quoted.append(u'"' + Cut_For_Message(Name) + u'"');
    return Quoted.join(QStringLiteral(", "));
}

// The element whose input a message of the checks on confirmation is about.
QString Column_Of_Message(int Id) {
    const auto Side_Column = [Id](int First, const char* Data, const char* Stop, const char* TimeOut) {
        const int Offset = Id - First;
        return QLatin1String(Offset == 0 ? Data : Offset == 3 ? TimeOut : Stop);
    };
    if (Id >= Msg_RTU_Data_Bits_RS232 && Id < Msg_ASCII_Data_Bits_RS232)
        return Side_Column(Msg_RTU_Data_Bits_RS232, "DATA_RTU", "STOP_RTU", "TO_RTU");
    if (Id >= Msg_ASCII_Data_Bits_RS232 && Id < Msg_Address_Byte)
        return Side_Column(Msg_ASCII_Data_Bits_RS232, "DATA_ASCII", "STOP_ASCII", "TO_ASCII");
    const int Byte = Id - Msg_Address_Byte;
    if (Byte >= 0 && Byte < static_cast<int>(Address_Bytes.size())) {
        for (const Par_Field& Field : Par_Fields()) {
            if (Field.Text == Address_Bytes[static_cast<std::size_t>(Byte)])
                return QLatin1String(Field.Element);
        }
    }
    return QString();
}

QString Name_Column() {
    return QLatin1String(Plan_Name_Column);
}

} // namespace

QString Row_Problem::Line() const {
    if (Column.isEmpty())
        return QStringLiteral("row %1: %2").arg(Row).arg(Text);
    return QStringLiteral("row %1, column %2: %3").arg(Row).arg(Column, Text);
}

Result<Fleet_Plan> Read_Plan(const QByteArray& Bytes, bool Ignore_Unknown) {
    const Result<Csv_Table> Table = Read_Csv(Bytes);
    if (!Table)
        return Table.Why();
    QList<Plan_Column> Columns;
    QStringList Unknown;
    QStringList Twice;
    QHash<QString, int> Seen;
    bool Has_Name = false;
    for (const QString& Header : Table->Header) {
        const Plan_Column Column = Column_Of(Header);
        const QString Key = Column.Field ? QLatin1String(Column.Field->Element) : Header.toCaseFolded();
        if (Seen[Key]++ == 1)
            Twice.append(Header);
        if (Column.Kind == Column_Kind::Ignored)
            Unknown.append(Header);
        Has_Name = Has_Name || Column.Kind == Column_Kind::Name;
        Columns.append(Column);
    }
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
    if (Table->Rows.isEmpty())
        return Failure(QStringLiteral("the plan has no rows below its first"), Failure_Kind::Invalid);

    Fleet_Plan Plan;
    Plan.Separator = Table->Separator;
    if (Ignore_Unknown)
        Plan.Ignored_Columns = Unknown;
    for (qsizetype Index = 0; Index < Table->Rows.size(); ++Index) {
        const QStringList& Cells = Table->Rows[Index];
        Plan_Row Row;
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
        Plan.Rows.append(std::move(Row));
    }
    return Plan;
}

QList<Row_Problem> Apply_Row_Values(Par_Gen& Set, const Plan_Row& Row) {
    QList<Row_Problem> Problems;
    for (const auto& [Field, Value] : Row.Values) {
        QString Given = Value;
        if (Field->Kind == Par_Kind::List) {
            const QStringList Entries = List_Entries(Field->List, Set.Device_Type_Type);
            for (qsizetype Entry = 0; Entry < Entries.size(); ++Entry) {
                if (Entries[Entry].compare(Value, Qt::CaseInsensitive) == 0) {
                    Given = QString::number(Entry);
                    break;
                }
            }
        }
        const QString Element = QLatin1String(Field->Element);
        if (const Status Applied = Apply_Par_Gen_Text(Set, Element + u'=' + Given); !Applied) {
            QString Why = Applied.Error();
            if (Why.startsWith(Element + QStringLiteral(": ")))
                Why.remove(0, Element.size() + 2);
            Problems.append({Row.Row, Element, Why});
        }
    }
    return Problems;
}

Checked_Row Check_Plan_Row(const Shared_State& State, const Plan_Row& Row) {
    Checked_Row Checked;
    Checked.Row = Row;
    const auto Problem = [&Checked, &Row](const QString& Column, const QString& Text) {
        Checked.Problems.append({Row.Row, Column, Text});
    };
    if (Row.Name.isEmpty()) {
        Problem(Name_Column(), State.Text(Msg_Name_Empty));
        return Checked;
    }
    const QString Folder = Join_Path(State.Projects_Dir, Row.Name);
    Checked.Exists = Is_Safe_Configuration_Name(Row.Name) && QFileInfo(Folder).isDir();
    if (!Checked.Exists) {
        if (const Status Free = Check_New_Configuration_Name(State, Row.Name); !Free) {
            Problem(Name_Column(),
                    Free.Error() + QStringLiteral(" (") + Name_Refusal_Reason(State, Row.Name) + u')');
            return Checked;
        }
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
        if (const Status Stored = Stored_Lists_Read_As_They_Stand(ParGen_File, Named); !Stored) {
            Problem(QString(), Stored.Error() +
                                   QStringLiteral("; give it a value of its list in the plan to replace it"));
            return Checked;
        }
    }
    Checked.After = Checked.Before;
    Checked.Problems += Apply_Row_Values(Checked.After, Row);
    if (!Checked.Problems.isEmpty())
        return Checked;
    if (const int Id = Controllo_Dati(Checked.After, Shown_View(Checked.After)); Id != 0)
        Problem(Column_Of_Message(Id), State.Text(Id));
    return Checked;
}

QList<Checked_Row> Check_Plan(const Shared_State& State, const Fleet_Plan& Plan) {
    QList<Checked_Row> Checked;
    Checked.reserve(Plan.Rows.size());
    QHash<QString, int> First_Row;
    for (const Plan_Row& Row : Plan.Rows) {
        Checked_Row Row_Checked = Check_Plan_Row(State, Row);
        if (!Row.Name.isEmpty()) {
            const QString Key = Row.Name.toCaseFolded();
            if (const auto Found = First_Row.constFind(Key); Found != First_Row.cend())
                Row_Checked.Problems.prepend({Row.Row, Name_Column(),
                                              QStringLiteral("\"%1\" is also the name of row %2")
                                                  .arg(Cut_For_Message(Row.Name))
                                                  .arg(*Found)});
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
    QByteArray Table = Csv_Record(Header, Separator);
    for (const QString& Name : Names) {
        const QString Folder = Join_Path(State.Projects_Dir, Name);
        if (!Is_Safe_Configuration_Name(Name) || !QFileInfo(Folder).isDir())
            return Failure(State.Text(Msg_No_Configuration).arg(Cut_For_Message(Name)),
                           Failure_Kind::Not_Found);
        const Result<Par_Gen> Set = Load_Par_Gen(Join_Path(Folder, QStringLiteral("ParGen.xml")));
        if (!Set)
            return Set.Why();
        QStringList Fields{Name};
        for (const Par_Field& Field : Par_Fields()) {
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
