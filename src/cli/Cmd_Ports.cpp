/*
 * Lists the serial ports through a port probe, either once or, with --watch, for as long as the
 * program runs. Describe_Com_Ports turns the probe's findings into a list of ports; Row gives the
 * four texts that the table shows and Print_Changes compares, while Port_Json and List_Json give
 * the fuller JSON form. Watching keeps one list as the last state printed, describes the ports
 * again on each Changed signal, prints the difference or a whole JSON line, and then takes the new
 * list as the state to compare with next. Outside Windows, --root points the probe at another
 * folder tree.
 */
#include "Cli_Config.h"
#include "Cli_Json.h"
#include "Cli_Main.h"
#include "Commands.h"
#include "platform/Port_Probe.h"
#include "update/Com_Ports.h"
#include "update/Port_List_Watch.h"
#include "util/Config_Path.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <optional>

namespace vo {

namespace {

using Port_List = QList<Com_Port>;

// Each cell goes through Terminal_Text. Print_Changes compares these same four texts, so a port
// that differs only in something outside them prints no "*" line.
QStringList Row(const Com_Port& Port) {
    return {Terminal_Text(Port.Name), Terminal_Text(Port.State), Terminal_Text(Port.Details),
            Terminal_Text(Port.Stable_Name)};
}

// The columns aligned, with a heading; nothing at all when there is no port.
void Print_Table(QTextStream& Out, const Port_List& Ports) {
    if (Ports.isEmpty())
        return;
    // The heading is the first row, so it counts toward the widths. For example, a port named
    // "ttyUSB0" (7 characters) widens the PORT column to 7, and each cell is then padded to 9.
    QList<QStringList> Rows{{QStringLiteral("PORT"), QStringLiteral("STATE"), QStringLiteral("DETAILS"),
                             QStringLiteral("STABLE NAME")}};
    for (const Com_Port& Port : Ports)
        Rows.append(Row(Port));
    // There is one width per heading column, and every data row has the same four cells.
    QList<qsizetype> Widths(Rows.first().size(), 0);
    for (const QStringList& R : Rows)
        for (qsizetype Column = 0; Column < R.size(); ++Column)
            Widths[Column] = std::max(Widths[Column], R[Column].size());
    for (const QStringList& R : Rows) {
        QString Line;
        for (qsizetype Column = 0; Column < R.size(); ++Column)
            Line += R[Column].leftJustified(Widths[Column] + 2);
        // trimmed drops the padding after the last column, and also any leading space when the
        // first cell starts with a blank.
        Out << Line.trimmed() << '\n';
    }
}

QJsonObject Port_Json(const Com_Port& Port) {
    // The port details come first. Keys inserted after them replace any key of the same name in
    // the details.
    QJsonObject Object = Port_Details_Json(Port.Info.Details);
    const Port_Status& Status = Port.Info.Status;
    Object.insert(QStringLiteral("port"), Port.Name);
    Object.insert(QStringLiteral("state"), Port_State_Name(Status.Port_State));
    Object.insert(QStringLiteral("state_text"), Port.State);
    Object.insert(QStringLiteral("holder"), QString::fromStdString(Status.Holder));
    Object.insert(QStringLiteral("holder_process"), static_cast<qint64>(Status.Holder_Id));
    Object.insert(QStringLiteral("fix_group"), QString::fromStdString(Status.Fix_Group));
    Object.insert(QStringLiteral("details"), Port.Details);
    return Object;
}

QJsonObject List_Json(const Port_List& Ports) {
    QJsonArray Names;
    QJsonArray Entries;
    for (const Com_Port& Port : Ports) {
        Names.append(Port.Name);
        Entries.append(Port_Json(Port));
    }
    // "ports" holds just the names and "entries" holds the full objects, both in the same order.
    return {{QStringLiteral("ports"), Names}, {QStringLiteral("entries"), Entries}};
}

// Returns the first port with this name, or null if there is none. The pointer points into Ports,
// so it is valid only while that list stays unchanged.
const Com_Port* Find(const Port_List& Ports, const QString& Name) {
    for (const Com_Port& Port : Ports)
        if (Port.Name == Name)
            return &Port;
    return nullptr;
}

// "+ " a port that came, "- " one that went, "* " one whose state or details changed.
void Print_Changes(QTextStream& Out, const Port_List& Before, const Port_List& After) {
    // Removals are printed before additions and changes, which follow the order of the new list.
    for (const Com_Port& Port : Before)
        if (!Find(After, Port.Name))
            Out << "- " << Terminal_Text(Port.Name) << '\n';
    for (const Com_Port& Port : After) {
        const Com_Port* Was = Find(Before, Port.Name);
        if (!Was || Row(*Was) != Row(Port))
            Out << (Was ? "* " : "+ ") << Row(Port).join(QStringLiteral("  ")).trimmed() << '\n';
    }
}

// ports: the serial ports the update dialog offers, with their state, details and stable name;
// finding none is no failure. --watch prints the changes as ports come and go, until stopped.
int Run_Ports(Cli_Context& Context) {
    const bool Json = Context.Is_Set("json");
    const bool Watch = Context.Is_Set("watch");
#ifdef Q_OS_WIN
    // On Windows the default probe is always used, because there is no --root option there.
    const std::unique_ptr<Port_Probe> Probe = Make_Port_Probe();
#else
    // A root that is not there would list no ports, as if none were plugged in.
    if (const QString Root = Context.Value("root");
        Context.Is_Set("root") && !QFileInfo(Root + QStringLiteral("/dev")).isDir()) {
        Context.Problem() << "--root " << Cut_For_Message(Root) << ": \"" << Cut_For_Message(Root)
                          << "/dev\" is not a folder\n";
        // A bad --root is reported as a usage error, before any port is probed.
        return Usage_Error(Context);
    }
    const std::unique_ptr<Port_Probe> Probe =
        Context.Is_Set("root") ? Make_Port_Probe_At(Context.Value("root").toStdString()) : Make_Port_Probe();
#endif
    // This list is printed once, and in watch mode it is also what the first change is compared
    // against.
    Port_List Ports = Describe_Com_Ports(*Probe, Context.State);
    if (!Watch) {
        if (Json)
            Print_Json(Context, List_Json(Ports));
        else
            Print_Table(Context.Out, Ports);
        return Exit_Ok;
    }
    // Watching, each state of the list is one line of JSON, so that a reader takes it as it comes.
    const auto Print_Json_Line = [&Context](const Port_List& List) {
        // Compact JSON contains no line breaks, so each state of the list takes exactly one line.
        Context.Out << QString::fromUtf8(QJsonDocument(List_Json(List)).toJson(QJsonDocument::Compact))
                    << '\n';
    };
    Port_List_Watch Ports_Watch(*Probe, nullptr);
    // This is checked before anything is printed, so a system without notices gets only the error.
    if (!Ports_Watch.Live()) {
        Context.Problem() << "this system gives no notice of ports that come and go\n";
        return Exit_Failed;
    }
    if (Json)
        Print_Json_Line(Ports);
    else
        Print_Table(Context.Out, Ports);
    // Flushing lets a reader see the starting list before the command begins waiting for changes.
    Context.Out << Qt::flush;
    // The lambda captures locals by reference. They stay valid because exec runs inside this
    // function.
    QObject::connect(&Ports_Watch, &Port_List_Watch::Changed, [&] {
        Port_List Now = Describe_Com_Ports(*Probe, Context.State);
        if (Json)
            Print_Json_Line(Now);
        else
            Print_Changes(Context.Out, Ports, Now);
        Context.Out << Qt::flush;
        // The new list becomes the baseline, so each change is compared with the previous state
        // and not with the first one.
        Ports = std::move(Now);
    });
    // The event loop runs until the program is stopped, and its result becomes the command's exit
    // code.
    return QCoreApplication::exec();
}

} // namespace

const Cli_Command& Ports_Command() {
    static const Cli_Command Command{
        .Name = QStringLiteral("ports"),
#ifdef Q_OS_WIN
        .Usage = QStringLiteral("ports [--json] [--watch]"),
#else
        .Usage = QStringLiteral("ports [--json] [--watch] [--root DIR]"),
#endif
        .Summary =
            QStringLiteral("list the serial ports the update dialog offers with their state, details and "
                           "stable name"),
        .Options =
            {
                Json_Option("the ports with their details"),
                QCommandLineOption(QStringLiteral("watch"),
                                   QStringLiteral("follow the ports as they come and go until stopped: "
                                                  "\"+\" came, \"-\" went, \"*\" changed (with --json, "
                                                  "one JSON line per change)")),
#ifndef Q_OS_WIN
                QCommandLineOption(QStringLiteral("root"),
                                   QStringLiteral("read DIR/dev and DIR/sys instead of /dev and /sys"),
                                   QStringLiteral("DIR")),
#endif
            },
        .Examples = {QStringLiteral("ports"), QStringLiteral("ports --watch")},
        .Run = Run_Ports,
    };
    return Command;
}

} // namespace vo
