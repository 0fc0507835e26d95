/*
 * The fleet command: one CSV plan drives many configurations at once. Run_Fleet takes the first
 * argument as the action and looks it up in Actions(). It refuses any option the action does not
 * list, and any plan count but one for actions other than export, then hands the rest of the
 * arguments to the action's function. Check, apply, build and update each start from Load_Plan.
 * Build and update then work row by row on the shared Context.State and stop at the first failing
 * row unless --keep-going is set; apply passes the whole plan to Apply_Plan. Results go to
 * standard output as text or, with --json, as one JSON summary.
 */
#include "Cli_Config.h"
#include "Cli_Json.h"
#include "Cli_Main.h"
#include "Commands.h"
#include "Update_Args.h"
#include "fleet/Fleet_Apply.h"
#include "fleet/Fleet_Plan.h"
#include "image/Image_Save.h"
#include "platform/Stop_Requests.h"
#include "util/File_Read.h"
#include "workspace/Workspace.h"

#include <QJsonArray>
#include <QJsonObject>

namespace vo {

namespace {

// The options each action takes; any other is a usage error.
struct Fleet_Action {
    // The action word as typed after "fleet"; Run_Fleet matches the first argument against it
    // exactly.
    const char* Name;
    // The long option names, without "--", that this action accepts; Run_Fleet refuses any other
    // option that is set.
    QStringList Options;
    // Gets the arguments after the action word: for export any number of configuration names, for
    // every other action exactly one plan path.
    int (*Run)(Cli_Context& Context, const QStringList& Args);
};

// "1 row", "3 rows".
QString Counted(qsizetype Count, const char* One, const char* Many) {
    // Count == 1 picks One and anything else Many, so a count of 0 reads "0 rows".
    return QStringLiteral("%1 %2").arg(Count).arg(QLatin1String(Count == 1 ? One : Many));
}

// Row 4 named Plant 1 gives: row 4, "Plant 1". The name comes from the plan file, so it passes
// through Terminal_Text before it reaches the terminal.
QString Row_Title(int Row, const QString& Name) {
    return QStringLiteral("row %1, \"%2\"").arg(Row).arg(Terminal_Text(Name));
}

// The plan in File, its problems told.
std::optional<Fleet_Plan> Load_Plan(Cli_Context& Context, const QString& File) {
    // The plan file is read with Csv_Max_Bytes as its bound; a failed read is told in
    // Read_File_Bounded's own words.
    const File_Bytes Bytes = Read_File_Bounded(File, Csv_Max_Bytes);
    if (!Bytes) {
        Context.Problem() << Bytes.Error() << '\n';
        return std::nullopt;
    }
    // --ignore-unknown decides whether columns that name no element are refused or left out.
    const bool Ignore_Unknown = Context.Is_Set("ignore-unknown");
    // With Ignore_Unknown false, an unknown column makes the whole plan fail here.
    Result<Fleet_Plan> Plan = Read_Plan(*Bytes, Ignore_Unknown);
    if (!Plan) {
        // The file name and the parser's error are both passed through Terminal_Text, since either
        // can carry text from outside.
        Context.Problem() << Terminal_Text(File) << ": " << Terminal_Text(Plan.Error()) << '\n';
        // Read leaving them out, it would do: then they were the trouble.
        if (const Result<Fleet_Plan> Without = Read_Plan(*Bytes, true); Without && !Ignore_Unknown)
            Context.Problem() << "--ignore-unknown leaves the unknown columns out\n";
        // The second reading only decides whether the hint is given; its plan is thrown away and
        // nothing is returned.
        return std::nullopt;
    }
    // Columns left out under --ignore-unknown are still named one by one, so that a misspelt
    // element is not dropped without a word.
    for (const QString& Column : Plan->Ignored_Columns)
        Context.Problem() << "the column \"" << Terminal_Text(Column) << "\" is left out\n";
    return *std::move(Plan);
}

// A row's name is a configuration under PROJECTS, never a path: "/data/x" or "../x" in a plan
// would build or update a folder outside. Said when it is not.
bool Plan_Names_Configuration(Cli_Context& Context, const Plan_Row& Row) {
    // Is_Safe_Configuration_Name decides; a refused name is reported with the refusal message and
    // its reason, and the caller skips the row.
    if (Is_Safe_Configuration_Name(Row.Name))
        return true;
    Context.Problem() << Row_Title(Row.Row, Row.Name) << ": "
                      << Terminal_Text(Context.State.Text(Msg_Name_Refused)) << " ("
                      << Terminal_Text(Name_Refusal_Reason(Context.State, Row.Name)) << ")\n";
    return false;
}

// Each problem becomes {column, text} in the JSON output of check and apply.
QJsonArray Problems_Json(const QList<Row_Problem>& Problems) {
    QJsonArray Array;
    for (const Row_Problem& Problem : Problems)
        Array.append(
            QJsonObject{{QStringLiteral("column"), Problem.Column}, {QStringLiteral("text"), Problem.Text}});
    return Array;
}

// Only label, elements, from and to are carried; apply's JSON has no stored values.
QJsonArray Changes_Json(const QList<Diff_Line>& Changes) {
    QJsonArray Array;
    for (const Diff_Line& Line : Changes)
        Array.append(QJsonObject{{QStringLiteral("label"), Line.Label},
                                 {QStringLiteral("elements"), QJsonArray::fromStringList(Line.Elements)},
                                 {QStringLiteral("from"), Line.From},
                                 {QStringLiteral("to"), Line.To}});
    return Array;
}

int Run_Export(Cli_Context& Context, const QStringList& Args) {
    // With no names given, export takes every configuration Load_Existing_Configuration finds
    // under Projects_Dir; otherwise it takes the named ones, in the order given.
    const QStringList Names = Args.isEmpty() ? Load_Existing_Configuration(Context.State.Projects_Dir) : Args;
    const Result<QByteArray> Table =
        Export_Plan(Context.State, Names, Context.Is_Set("semicolon") ? ';' : ',');
    if (!Table) {
        Context.Problem() << Table.Error() << '\n';
        return Exit_Failed;
    }
    // The table is written as it comes, decoded from UTF-8, with no newline added.
    Context.Out << QString::fromUtf8(*Table);
    return Exit_Ok;
}

int Run_Check(Cli_Context& Context, const QStringList& Args) {
    const std::optional<Fleet_Plan> Plan = Load_Plan(Context, Args.first());
    if (!Plan)
        return Exit_Failed;
    // Check_Plan checks every row; a row counts as failed when it has at least one problem, so
    // Failed counts rows, not problems: a row with three problems adds 1.
    const QList<Checked_Row> Checked = Check_Plan(Context.State, *Plan);
    qsizetype Failed = 0;
    QJsonArray Rows;
    for (const Checked_Row& Row : Checked) {
        Failed += Row.Problems.isEmpty() ? 0 : 1;
        // With --json, the row and its problems go into the array and no text is printed for it.
        if (Context.Is_Set("json")) {
            Rows.append(QJsonObject{{QStringLiteral("row"), Row.Row.Row},
                                    {QStringLiteral("name"), Row.Row.Name},
                                    {QStringLiteral("exists"), Row.Exists},
                                    {QStringLiteral("problems"), Problems_Json(Row.Problems)}});
            continue;
        }
        for (const Row_Problem& Problem : Row.Problems)
            Context.Out << Terminal_Text(Problem.Line()) << '\n';
    }
    // Example: 2 failing rows out of 5 print "2 of 5 rows fail their checks"; a single failing row
    // takes the singular verb.
    if (Context.Is_Set("json"))
        Print_Json(Context, {{QStringLiteral("rows"), Rows}, {QStringLiteral("failed"), Failed}});
    else if (Failed == 0)
        Context.Out << "OK: " << Counted(Checked.size(), "row", "rows") << '\n';
    else
        Context.Out << Failed << " of " << Counted(Checked.size(), "row", "rows")
                    << (Failed == 1 ? " fails its checks\n" : " fail their checks\n");
    return Failed == 0 ? Exit_Ok : Exit_Failed;
}

// Only the dry-run wording of Created and Changed differs; every other outcome keeps its
// Outcome_Name.
QString Dry_Run_Outcome(Row_Outcome Outcome) {
    switch (Outcome) {
    case Row_Outcome::Created:
        return QStringLiteral("would be created");
    case Row_Outcome::Changed:
        return QStringLiteral("would be changed");
    default:
        return Outcome_Name(Outcome);
    }
}

int Run_Apply(Cli_Context& Context, const QStringList& Args) {
    const std::optional<Fleet_Plan> Plan = Load_Plan(Context, Args.first());
    if (!Plan)
        return Exit_Failed;
    const bool Dry_Run = Context.Is_Set("dry-run");
    const bool Keep_Going = Context.Is_Set("keep-going");
    // A request to stop is taken between two rows: the row being written is finished, and the
    // plan then ends as at a failing row.
    std::optional<Stop_Requests> Requests;
    // Stop requests are watched only for a real apply; in a dry run Requests stays empty and the
    // stop test below always gives false.
    if (!Dry_Run)
        Requests.emplace();
    // The lambda is the stop test Apply_Plan calls; a nonzero Take() means a request came.
    const Plan_Outcome Done = Apply_Plan(Context.State, *Plan, Keep_Going, Dry_Run,
                                         [&Requests] { return Requests && Requests->Take() != 0; });
    if (Context.Is_Set("json")) {
        QJsonArray Rows;
        for (const Applied_Row& Row : Done.Rows)
            Rows.append(QJsonObject{{QStringLiteral("row"), Row.Row},
                                    {QStringLiteral("name"), Row.Name},
                                    {QStringLiteral("outcome"), Outcome_Name(Row.Outcome)},
                                    {QStringLiteral("error"), Row.Error},
                                    {QStringLiteral("changes"), Changes_Json(Row.Changes)}});
        Print_Json(Context,
                   {{QStringLiteral("dry_run"), Dry_Run},
                    {QStringLiteral("rows"), Rows},
                    {QStringLiteral("problems"), Problems_Json(Done.Problems)},
                    {QStringLiteral("put_back"), Done.Put_Back},
                    {QStringLiteral("stopped"), Done.Stopped},
                    {QStringLiteral("put_back_errors"), QJsonArray::fromStringList(Done.Put_Back_Errors)}});
        // The JSON carries the rows, problems and put-back facts as they are; the exit status
        // follows Done.Succeeded() alone.
        return Done.Succeeded() ? Exit_Ok : Exit_Failed;
    }
    for (const Row_Problem& Problem : Done.Problems)
        Context.Out << Terminal_Text(Problem.Line()) << '\n';
    // Problems in the plan without --keep-going end the command here, before any row is listed,
    // with a failing status.
    if (!Done.Problems.isEmpty() && !Keep_Going) {
        Context.Problem() << "nothing was written: " << Counted(Done.Problems.size(), "problem", "problems")
                          << " in the plan (--keep-going applies the rows without any)\n";
        return Exit_Failed;
    }
    for (const Applied_Row& Row : Done.Rows) {
        // A failed row is printed with its error only when that error does not begin with "row ";
        // failed rows whose error does are not listed in this loop.
        if (Row.Outcome == Row_Outcome::Failed && !Row.Error.startsWith(QStringLiteral("row "))) {
            Context.Out << Row_Title(Row.Row, Row.Name) << ": failed: " << Terminal_Text(Row.Error) << '\n';
            continue;
        }
        if (Row.Outcome == Row_Outcome::Failed)
            continue;
        Context.Out << Row_Title(Row.Row, Row.Name) << ": "
                    << (Dry_Run ? Dry_Run_Outcome(Row.Outcome) : Outcome_Name(Row.Outcome)) << '\n';
        // Each change of the row is printed indented under the row's title, in Diff_Text's words.
        for (const Diff_Line& Line : Row.Changes)
            Context.Out << "  " << Terminal_Text(Diff_Text(Line)) << '\n';
    }
    // Why is shared by the two put-back messages below.
    const char* Why = Done.Stopped ? "stopped as asked" : "a row failed";
    // Three cases: stopped with nothing put back, every written row put back, or some rows put
    // back and some not. A run that neither stopped nor put anything back gets no message here.
    if (Done.Stopped && !Done.Put_Back)
        Context.Problem() << "stopped as asked: the rows said created or changed above stand written, the "
                             "others were not done\n";
    else if (Done.Put_Back && Done.Put_Back_Errors.isEmpty())
        Context.Problem() << "nothing was written: " << Why
                          << ", and the rows written before were put back\n";
    else if (Done.Put_Back)
        Context.Problem() << Why
                          << ", and not every row written before could be put back: the rows said created or "
                             "changed above stand written\n";
    // Each row that could not be put back is named on its own line, after the summary message.
    for (const QString& Error : Done.Put_Back_Errors)
        Context.Problem() << "could not be put back: " << Terminal_Text(Error) << '\n';
    return Done.Succeeded() ? Exit_Ok : Exit_Failed;
}

int Run_Build(Cli_Context& Context, const QStringList& Args) {
    const std::optional<Fleet_Plan> Plan = Load_Plan(Context, Args.first());
    if (!Plan)
        return Exit_Failed;
    // One failing row is enough to make the exit status a failure, even when later rows build.
    int Status = Exit_Ok;
    for (const Plan_Row& Row : Plan->Rows) {
        // The name is checked before Open_Config, so a plan row holding a path is never opened.
        if (!Plan_Names_Configuration(Context, Row) || !Open_Config(Context, Row.Name)) {
            Context.Problem() << Row_Title(Row.Row, Row.Name) << ": not built\n";
            Status = Exit_Failed;
        } else if (const Image_Build Build = Build_And_Save_Images(Context.State); !Build) {
            Context.Problem() << Row_Title(Row.Row, Row.Name) << ": " << Build.Error() << '\n';
            Status = Exit_Failed;
        } else {
            Context.Out << Row_Title(Row.Row, Row.Name) << ": built\n";
            // A built row skips the --keep-going test, so only a failing row can stop the loop.
            continue;
        }
        if (!Context.Is_Set("keep-going")) {
            Context.Problem() << "stopped at row " << Row.Row << " (--keep-going builds the others)\n";
            break;
        }
    }
    return Status;
}

// The row's update as the update command takes it; none, with the reason, when the plan says
// neither where nor both.
std::optional<Update_Request> Row_Request(Cli_Context& Context, const Update_Request& Base,
                                          const Plan_Row& Row) {
    if (!Plan_Names_Configuration(Context, Row))
        return std::nullopt;
    // Exactly one of Port and Ip must be set: if both are empty, or both are set, the row is
    // refused.
    if (Row.Port.isEmpty() == Row.Ip.isEmpty()) {
        Context.Problem() << Row_Title(Row.Row, Row.Name)
                          << (Row.Port.isEmpty() ? ": the plan gives neither a port nor an ip for it\n"
                                                 : ": the plan gives both a port and an ip for it\n");
        return std::nullopt;
    }
    Update_Request Request = Base;
    Request.Config = Row.Name;
    // A port means a serial update with the port as its target; an ip means an ethernet update
    // with the ip as its target.
    Request.Form_Type = Row.Port.isEmpty() ? Form_Ethernet : Form_Serial;
    Request.Target = Row.Port.isEmpty() ? Row.Ip : Row.Port;
    return Request;
}

int Run_Update(Cli_Context& Context, const QStringList& Args) {
    // The update choices (--option, --no-read-back, --wait-limit, --force-port and the like) are
    // read once for all rows; a bad one is a usage error, reported before the plan is read.
    Update_Request Base;
    if (!Parse_Update_Choices(Context, Base))
        return Exit_Usage;
    const std::optional<Fleet_Plan> Plan = Load_Plan(Context, Args.first());
    if (!Plan)
        return Exit_Failed;
    const bool Json = Context.Is_Set("json");
    // With --json, what the updater prints is not echoed.
    Base.Echo_Output = !Json;
    // With --json, standard output carries the summary alone: what each update says goes to standard error.
    Cli_Context Each{
        Context.State, Context.Command, Context.Args, Context.Options, Json ? Context.Err : Context.Out,
        Context.Err};
    // Row points into Plan->Rows, which lives until the function returns, so the pointers stay
    // valid through the summary.
    struct Summary_Row {
        const Plan_Row* Row;
        QString Result;
    };
    QList<Summary_Row> Summary;
    // Once Stopped is set, every later row is recorded as "not done" and no update is tried for
    // it.
    bool Stopped = false;
    for (const Plan_Row& Row : Plan->Rows) {
        if (Stopped) {
            Summary.append({&Row, QStringLiteral("not done")});
            continue;
        }
        // Row_Request reports through Each, so with --json its refusals go to standard error along
        // with the rest of the update's output.
        const std::optional<Update_Request> Request = Row_Request(Each, Base, Row);
        Update_Run Ran;
        if (Request) {
            Each.Out << Row_Title(Row.Row, Row.Name) << ": update by "
                     << (Row.Port.isEmpty() ? "ip " : "port ") << Terminal_Text(Request->Target) << '\n';
            // The header is flushed before the update starts, so the update's own lines appear
            // under it.
            Each.Out.flush();
            Ran = Update_Configuration(Each, *Request);
        }
        // What went wrong stands under its row, before the next row's header.
        Each.Err.flush();
        Each.Out.flush();
        // Interrupted, an updater that still ended with 0 is said: the device may hold the new images.
        Summary.append({&Row, Ran.Interrupted
                                  ? (Ran.Status_Unless_Interrupted == Exit_Ok
                                         ? QStringLiteral("interrupted, yet the updater ended with code 0")
                                         : QStringLiteral("interrupted"))
                              : Ran.Status == Exit_Ok ? QStringLiteral("succeeded")
                                                      : QStringLiteral("failed")});
        // A request to stop this command stops the plan, whatever --keep-going says.
        Stopped = Ran.Interrupted || (Ran.Status != Exit_Ok && !Context.Is_Set("keep-going"));
        // The stop message is printed only when rows remain after this one.
        if (Stopped && &Row != &Plan->Rows.last())
            Context.Problem() << "stopped at row " << Row.Row
                              << (Ran.Interrupted ? " as asked\n" : " (--keep-going updates the others)\n");
    }
    // All is true only when every row reads "succeeded"; rows marked "not done", "interrupted" or
    // "failed" make it false. An empty plan counts as all succeeded.
    const bool All = std::all_of(Summary.cbegin(), Summary.cend(),
                                 [](const Summary_Row& Row) { return Row.Result == u"succeeded"; });
    if (Json) {
        QJsonArray Rows;
        for (const Summary_Row& Row : Summary)
            Rows.append(QJsonObject{{QStringLiteral("row"), Row.Row->Row},
                                    {QStringLiteral("name"), Row.Row->Name},
                                    {QStringLiteral("port"), Row.Row->Port},
                                    {QStringLiteral("ip"), Row.Row->Ip},
                                    {QStringLiteral("result"), Row.Result}});
        Print_Json(Context, {{QStringLiteral("rows"), Rows}, {QStringLiteral("all_succeeded"), All}});
        return All ? Exit_Ok : Exit_Failed;
    }
    // The text summary is a tab-separated table with one line per plan row, showing the port or
    // the ip, whichever the row gives.
    Context.Out << "\nrow\tconfiguration\tport or ip\tresult\n";
    for (const Summary_Row& Row : Summary)
        Context.Out << Row.Row->Row << '\t' << Terminal_Text(Row.Row->Name) << '\t'
                    << Terminal_Text(Row.Row->Port.isEmpty() ? Row.Row->Ip : Row.Row->Port) << '\t'
                    << Row.Result << '\n';
    // What "succeeded" says, and what it does not.
    Context.Out << "succeeded: every check before the launch passed and the updater ended with code 0; "
                   "\"linktest\" shows whether the converter carries traffic\n";
    return All ? Exit_Ok : Exit_Failed;
}

// The actions are listed in the order the usage line gives them; each one names the only options
// it accepts.
const QList<Fleet_Action>& Actions() {
    static const QList<Fleet_Action> List{
        {"export", {QStringLiteral("semicolon")}, Run_Export},
        {"check", {QStringLiteral("ignore-unknown"), QStringLiteral("json")}, Run_Check},
        {"apply",
         {QStringLiteral("ignore-unknown"), QStringLiteral("json"), QStringLiteral("dry-run"),
          QStringLiteral("keep-going")},
         Run_Apply},
        {"build", {QStringLiteral("ignore-unknown"), QStringLiteral("keep-going")}, Run_Build},
        {"update",
         {QStringLiteral("ignore-unknown"), QStringLiteral("json"), QStringLiteral("keep-going"),
          QStringLiteral("option"), QStringLiteral("no-read-back"), QStringLiteral("wait-limit"),
          QStringLiteral("force-port")},
         Run_Update},
    };
    return List;
}

int Run_Fleet(Cli_Context& Context) {
    const QString& Name = Context.Args.first();
    const QStringList Args = Context.Args.mid(1);
    // Case-sensitive, exact match of the action word against the Name fields.
    const auto Action = std::find_if(Actions().cbegin(), Actions().cend(), [&Name](const Fleet_Action& Each) {
        return Name == QLatin1String(Each.Name);
    });
    if (Action == Actions().cend()) {
        Context.Problem() << "unknown fleet action \"" << Terminal_Text(Name)
                          << "\" (export, check, apply, build or update)\n";
        return Usage_Error(Context);
    }
    // optionNames() lists the options that were set, so an option shared by the whole command,
    // such as --dry-run, is refused for any action that does not list it.
    for (const QString& Option : Context.Options.optionNames()) {
        if (!Action->Options.contains(Option)) {
            Context.Problem() << "--" << Option << " does not go with fleet " << Name << '\n';
            return Usage_Error(Context);
        }
    }
    // Export takes any number of configuration names, possibly none; every other action takes
    // exactly one plan file.
    if (Name != u"export" && Args.size() != 1) {
        Context.Problem() << "fleet " << Name << " takes one plan file\n";
        return Usage_Error(Context);
    }
    const int Status = Action->Run(Context, Args);
    return Status == Exit_Usage ? Exit_Usage : Status;
}

} // namespace

// Built once. Its options are the fleet options plus Update_Choice_Options(), and Repeats lets
// more arguments follow ACTION; each action then narrows what it accepts.
const Cli_Command& Fleet_Command() {
    static const Cli_Command Command{
        .Name = QStringLiteral("fleet"),
        .Usage =
            QStringLiteral("fleet (export [CONFIG...] | check PLAN | apply PLAN | build PLAN | update PLAN)"),
        .Summary = QStringLiteral(
            "many converters from one table (CSV): export the configurations as a plan, check a plan, create "
            "or "
            "change the configurations it lists (all or nothing), build their images, update them one after "
            "the other by the plan's port or ip column"),
        .Options =
            QList<QCommandLineOption>{
                QCommandLineOption(QStringLiteral("semicolon"), QStringLiteral("export: separate the fields "
                                                                               "with \";\" as German and "
                                                                               "Italian spreadsheets do")),
                QCommandLineOption(QStringLiteral("ignore-unknown"),
                                   QStringLiteral("leave out the plan's columns "
                                                  "that are no element")),
                QCommandLineOption(QStringLiteral("dry-run"),
                                   QStringLiteral("apply: tell each row's changes, "
                                                  "write nothing")),
                QCommandLineOption(QStringLiteral("keep-going"),
                                   QStringLiteral("apply, build, update: go on "
                                                  "with the other rows after one "
                                                  "fails")),
                Json_Option("the result")} +
            Update_Choice_Options(),
        .Arguments = {QStringLiteral("ACTION")},
        .Repeats = true,
        .Examples = {QStringLiteral("fleet export > plan.csv"), QStringLiteral("fleet check plan.csv"),
                     QStringLiteral("fleet apply --dry-run plan.csv"), QStringLiteral("fleet apply plan.csv"),
                     QStringLiteral("fleet update plan.csv --option 2")},
        .Run = Run_Fleet,
    };
    // The same static command object is returned on every call.
    return Command;
}

} // namespace vo
