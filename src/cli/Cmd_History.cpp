/*
 * Runs the "history" command: it opens a configuration, reads its history file and its
 * commissioning data, and prints every record as text lines or as one JSON document. Each record
 * is paired with the result of Check_Snapshot for it, so the snapshot state is worked out at print
 * time. A history file that cannot be read at all fails the command. Bad lines inside it are only
 * reported on standard error, and so is commissioning data that cannot be read. History_Command
 * hands Run_History to the command table through a static Cli_Command.
 */
#include "Cli_Config.h"
#include "Cli_Json.h"
#include "Commands.h"
#include "history/Commissioning_Info.h"
#include "history/History_File.h"
#include "history/Record_Words.h"
#include "history/Snapshot.h"

#include <QJsonArray>

namespace vo {

namespace {

// Writes one record as a block of lines. The head line's middle depends on the kind: an update, a
// link test, or any other kind, which shows only its outcome. The snapshot state follows, then the
// three checksums, an optional adapter line and a user@host line.
void Print_Record(QTextStream& Out, const Update_Record& R, const Snapshot_Check& Check) {
    // Every value of a record comes from a file anyone may have edited.
    const auto T = Terminal_Text;
    Out << T(R.Id) << "  " << T(R.Time) << "  ";
    if (R.Record_Kind == Update_Record::Kind::Update)
        Out << T(R.Mode) << ' ' << T(R.Target) << "  option " << R.Option_Index
            << (R.Read_Back ? ", read back" : "") << "  " << T(Outcome_Text(R)) << "  " << R.Duration_Ms
            << " ms";
    else if (R.Record_Kind == Update_Record::Kind::Link_Test)
        Out << "linktest " << T(R.Link.value(QStringLiteral("mode")).toString()) << ' '
            << T(R.Link.value(QStringLiteral("port")).toString()) << "  " << T(Outcome_Text(R));
    else
        Out << T(Outcome_Text(R));
    // State_Name output is not passed through Terminal_Text, unlike every value read from the
    // record.
    Out << "  snapshot " << State_Name(Check.State);
    if (!Check.Detail.isEmpty())
        Out << " (" << T(Check.Detail) << ')';
    Out << '\n';
    // An empty checksum prints as "(none)", so each of the three checksum lines still ends in a
    // value.
    const auto Sum = [&T](const QString& S) {
        return S.isEmpty() ? QStringLiteral("(none)") : T(S);
    };
    Out << "  ParGen.xml " << Sum(R.Sums.ParGen) << "\n  bank.bin   " << Sum(R.Sums.Bank) << "\n  bankK.bin  "
        << Sum(R.Sums.BankK) << '\n';
    if (!R.Adapter.isEmpty())
        Out << "  adapter " << T(Adapter_Words(R.Adapter)) << '\n';
    Out << "  " << T(R.User) << '@' << T(R.Host) << ", " << T(R.Program_Version);
    if (!R.Updater.isEmpty())
        Out << ", " << T(R.Updater);
    Out << '\n';
}

// history [--json] CONFIG: every record of the configuration's history, oldest first, with the
// state of its snapshot; lines that are no usable record are reported on standard error.
int Run_History(Cli_Context& Context) {
    const bool Json = Context.Is_Set("json");
    if (!Open_Config(Context, Context.Args.first()))
        return Exit_Failed;
    const QString& Project = Context.State.Project_Path;
    // Read_History reports at two levels: Error_Text when the file as a whole fails, and Problems
    // for single lines that are not usable records.
    const History Read = Read_History(Project);
    if (!Read.Error_Text.isEmpty()) {
        Context.Problem() << Read.Error_Text << '\n';
        return Exit_Failed;
    }
    // Line problems are written before any output and go through Problem(), so they stay apart
    // from the JSON document on standard output.
    for (const History_Problem& Problem : Read.Problems)
        Context.Problem() << '"' << History_File_Path(Project) << "\" line " << Problem.Line << ": "
                          << Problem.Reason << '\n';
    // The records stand without the commissioning data: a damaged file is told, not fatal.
    Result<Commissioning_Info> Info = Read_Commissioning_Info(Project);
    // A failed read is replaced by a default Commissioning_Info, so both output paths below can
    // dereference Info without a check.
    if (!Info) {
        Context.Problem() << "warning: " << Info.Error() << '\n';
        Info = Commissioning_Info{};
    }
    if (!Json) {
        for (const Info_Field& Field : Info_Fields())
            if (const QString& Text = (*Info).*Field.Member; !Text.isEmpty()) {
                // Multi-line text is cleaned line by line, then joined with a two-space indent:
                // key X with text "a\nb" prints "X: a" and then "  b".
                QStringList Lines = Text.split(u'\n');
                for (QString& Line : Lines)
                    Line = Terminal_Text(Line);
                Context.Out << Field.Key << ": " << Lines.join(QStringLiteral("\n  ")) << '\n';
            }
        for (const Update_Record& Record : Read.Records)
            Print_Record(Context.Out, Record, Check_Snapshot(Project, Record));
        // Text mode returns Exit_Ok even when line problems or a commissioning warning were
        // reported.
        return Exit_Ok;
    }
    QJsonArray Records;
    for (const Update_Record& Record : Read.Records) {
        QJsonObject Object = Record_To_Json(Record);
        const Snapshot_Check Check = Check_Snapshot(Project, Record);
        // Each JSON record gets its snapshot as a nested object with "state" and "detail"; detail
        // may be an empty string.
        Object.insert(QStringLiteral("snapshot"),
                      QJsonObject{{QStringLiteral("state"), State_Name(Check.State)},
                                  {QStringLiteral("detail"), Check.Detail}});
        Records.append(Object);
    }
    QJsonArray Problems;
    for (const History_Problem& Problem : Read.Problems)
        Problems.append(
            QJsonObject{{QStringLiteral("line"), Problem.Line}, {QStringLiteral("reason"), Problem.Reason}});
    // The JSON path always includes "commissioning", which is the empty default when the read
    // failed.
    Print_Json(Context, {{QStringLiteral("configuration"), Project},
                         {QStringLiteral("commissioning"), Info_To_Json(*Info)},
                         {QStringLiteral("records"), Records},
                         {QStringLiteral("problems"), Problems}});
    return Exit_Ok;
}

} // namespace

const Cli_Command& History_Command() {
    // Built once on first call; the returned reference stays valid for the rest of the program.
    static const Cli_Command Command{
        .Name = QStringLiteral("history"),
        .Usage = QStringLiteral("history [--json] CONFIG"),
        .Summary =
            QStringLiteral("list the update attempts, restores and link tests of a configuration, with "
                           "checksums and the state of each snapshot"),
        .Options = {Json_Option("the commissioning data, the records and the unreadable lines")},
        .Arguments = {QStringLiteral("CONFIG")},
        .Examples = {QStringLiteral("history \"Plant 1\"")},
        .Run = Run_History,
    };
    return Command;
}

} // namespace vo
