/*
 * Turns the update command's parsed options into an Update_Request. Parse_Update_Args chooses the
 * serial or Ethernet target, then calls Parse_Update_Choices for the option index, read-back, wait
 * limit and forced port. Each refusal prints its reason followed by the usage through Usage_Error,
 * and yields false or no request. Update_Choice_Options declares the options that the choice
 * parser reads.
 */
#include "Update_Args.h"

#include "Cli_Main.h"
#include "update/Device_Type.h"
#include "update/Updater_Launch.h"

namespace vo {

namespace {

// A day is far beyond any update, and keeps the limit a plain number of milliseconds.
constexpr int Max_Wait_Seconds = 86400;

// Digits only: no sign, blank or fraction that a script might pass by mistake.
std::optional<int> Whole_Seconds(const QString& Text) {
    // More than five digits would pass the limit anyway, and the length check keeps toInt within
    // int. For example, "86400" passes, "86401" fails on the limit below, and "100000" fails here.
    if (Text.isEmpty() || Text.size() > 5)
        return std::nullopt;
    for (const QChar C : Text) {
        if (C < u'0' || C > u'9')
            return std::nullopt;
    }
    const int Seconds = Text.toInt();
    return Seconds <= Max_Wait_Seconds ? std::optional<int>(Seconds) : std::nullopt;
}

// Always returns false, so a caller can return its result directly.
bool Refuse(Cli_Context& Context, const QString& Reason) {
    Context.Problem() << Reason << '\n';
    Usage_Error(Context);
    return false;
}

} // namespace

bool Parse_Update_Choices(Cli_Context& Context, Update_Request& Request) {
    // The defaults are set before any option is read. A request without --wait-limit keeps
    // Updater_Wait_Limit, and one without --no-read-back reads the device back.
    Request.Wait_Limit = Updater_Wait_Limit;
    Request.Choice.Read_Back = !Context.Is_Set("no-read-back");
    Request.Force_Port = Context.Is_Set("force-port");
    if (Context.Is_Set("option")) {
        const QString Value = Context.Value("option");
        // Matching exact strings refuses "01", " 1" or "+1", which a numeric conversion would
        // accept. The index found equals the number given.
        const int Index =
            QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}.indexOf(Value);
        if (Index < 0)
            return Refuse(Context, QStringLiteral("--option takes 0, 1 or 2, not \"%1\"").arg(Value));
        Request.Choice.Option_Index = Index;
    }
    if (Context.Is_Set("wait-limit")) {
        const QString Value = Context.Value("wait-limit");
        const std::optional<int> Seconds = Whole_Seconds(Value);
        if (!Seconds)
            return Refuse(Context,
                          QStringLiteral("--wait-limit takes a whole number of seconds from 0 to %1, "
                                         "not \"%2\"")
                              .arg(Max_Wait_Seconds)
                              .arg(Value));
        // For example, "90" becomes 90 seconds, held as 90000 ms in Wait_Limit; "0" is accepted.
        Request.Wait_Limit = std::chrono::seconds(*Seconds);
    }
    return true;
}

QList<QCommandLineOption> Update_Choice_Options() {
    return {QCommandLineOption(QStringLiteral("option"),
                               QStringLiteral("0 firmware and configuration (the default), 1 firmware, 2 "
                                              "configuration"),
                               QStringLiteral("0|1|2")),
            QCommandLineOption(QStringLiteral("no-read-back"),
                               QStringLiteral("do not have the updater read the device back")),
            QCommandLineOption(QStringLiteral("wait-limit"),
                               QStringLiteral("wait this long for the updater's end; it is never killed, "
                                              "only left running"),
                               QStringLiteral("SECONDS")),
            QCommandLineOption(QStringLiteral("force-port"),
                               QStringLiteral("start the updater on a port another program holds"))};
}

std::optional<Update_Request> Parse_Update_Args(Cli_Context& Context) {
    Update_Request Request;
    Request.Config = Context.Args.first();
    // Both options set, or neither set, are refused alike: exactly one target must be given.
    if (Context.Is_Set("port") == Context.Is_Set("ip")) {
        Refuse(Context, QStringLiteral("give either --port DEVICE or --ip A.B.C.D"));
        return std::nullopt;
    }
    Request.Form_Type = Context.Is_Set("port") ? Form_Serial : Form_Ethernet;
    Request.Target = Context.Value(Context.Is_Set("port") ? "port" : "ip");
    // An empty device is an unset variable in a script, never a port.
    if (Request.Form_Type == Form_Serial && Request.Target.isEmpty()) {
        Refuse(Context, QStringLiteral("--port needs a device"));
        return std::nullopt;
    }
    // The choices are parsed only after the target is accepted, so a bad target is reported before
    // a bad choice.
    if (!Parse_Update_Choices(Context, Request))
        return std::nullopt;
    return Request;
}

} // namespace vo
