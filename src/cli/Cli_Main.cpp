/*
 * Runs the command line. It parses the program's own options, finds the command named by the first
 * positional argument, parses that command's options and arguments with a second parser, sets up
 * the shared state and language, and then calls the command's Run. Parse_Program_Options handles
 * --help, --version and --language, and it gives an exit status when the run ends there.
 * Parse_Problem, As_Typed and Parser_Error turn parser failures into one-line messages. The help
 * printers lay out usage lines and options in columns through Wrapped and Option_Line.
 */
#include "Cli_Main.h"

#include "Console_Device.h"
#include "lang/String_Table.h"
#include "shell/Software_Info.h"
#include "shell/Startup.h"
#include "util/Config_Path.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>

namespace vo {

namespace {

// Help_Width is the length of a help line, and Help_Column is the column where option descriptions
// begin.
constexpr qsizetype Help_Width = 79;
constexpr qsizetype Help_Column = 28;

// Text broken at blanks into lines of Help_Width, each after Indent blanks but the first.
QString Wrapped(const QString& Text, qsizetype Indent, qsizetype First_Width) {
    QString Result;
    qsizetype Width = First_Width;
    qsizetype Used = 0;
    // A new line starts only when the current line already holds a word, so a word longer than the
    // width stays unbroken. For "aa bb cc" with First_Width 5 and Indent 2, "aa bb" fills 5, and
    // "cc" would make 8, so the result is "aa bb\n  cc".
    for (const QString& Word : Text.split(u' ', Qt::SkipEmptyParts)) {
        if (Used > 0 && Used + 1 + Word.size() > Width) {
            Result += u'\n' + QString(Indent, u' ');
            Width = Help_Width - Indent;
            Used = 0;
        }
        if (Used > 0) {
            Result += u' ';
            ++Used;
        }
        Result += Word;
        Used += Word.size();
    }
    return Result;
}

// "  -o, --output FILE   what it does", the description in a column of its own.
QString Option_Line(const QCommandLineOption& Option) {
    QStringList Names;
    for (const QString& Name : Option.names())
        Names.append((Name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + Name);
    QString Head = QStringLiteral("  ") + Names.join(QStringLiteral(", "));
    if (!Option.valueName().isEmpty())
        Head += u' ' + Option.valueName();
    // If the head leaves fewer than two blanks before Help_Column, the description starts on the
    // next line at the column. For example, a 27-character head gives 27+2 > 28.
    if (Head.size() + 2 > Help_Column)
        return Head + u'\n' + QString(Help_Column, u' ') +
               Wrapped(Option.description(), Help_Column, Help_Width - Help_Column);
    return Head.leftJustified(Help_Column) +
           Wrapped(Option.description(), Help_Column, Help_Width - Help_Column);
}

void Print_Program_Help(QTextStream& Out, const Command_List& Commands) {
    Out << "Usage: " << Cli_Name << " [--language NAME] COMMAND [ARGUMENTS]\n"
        << "       " << Cli_Name << " --help | --version\n\n"
        << "The command-line companion of the " << Software_Description_Text << " configurator.\n"
        << "Works on the PROJECTS, LANGUAGE and MASTER folders beside this program.\n\n"
        << "Options:\n"
        << "  --help           show this text\n"
        << "  --version        show the software code and version\n"
        << "  --language NAME  take messages from LANGUAGE/NAME.lng (default: English)\n\n"
        << "Commands:\n";
    for (const Cli_Command* Command : Commands) {
        // A long usage line gets its summary on a line of its own, in the column of the others.
        const QString& Usage = Command->Usage;
        // A usage of up to 40 characters is padded to 40. A longer one is followed by a break and
        // 42 blanks, so after the "  " in front and the blank after, every summary starts at
        // column 43.
        Out << "  " << (Usage.size() <= 40 ? Usage.leftJustified(40) : Usage + u'\n' + QString(42, u' '))
            << ' ' << Wrapped(Command->Summary, 43, Help_Width - 43) << '\n';
    }
    Out << '\n'
        << Cli_Name << " COMMAND --help shows the options and an example of one command.\n"
        << "Exit status: 0 success, 1 failure, 2 usage error.\n";
}

void Print_Command_Help(QTextStream& Out, const Cli_Command& Command) {
    Out << "Usage: " << Cli_Name << " [--language NAME] " << Command.Usage << "\n\n"
        << Wrapped(Command.Summary, 0, Help_Width) << "\n\nOptions:\n";
    for (const QCommandLineOption& Option : Command.Options)
        Out << Option_Line(Option) << '\n';
    // The help option is listed after the command's options although it is not among them, because
    // Run_Cli answers it before parsing.
    Out << Option_Line(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                          QStringLiteral("show this text and do nothing else")))
        << '\n';
    if (!Command.Examples.isEmpty()) {
        Out << "\nExample" << (Command.Examples.size() > 1 ? "s" : "") << ":\n";
        for (const QString& Example : Command.Examples)
            Out << "  " << Cli_Name << ' ' << Example << '\n';
    }
}

// --help or -h anywhere before "--", even where it stands as the value of an option: the help,
// and nothing done with a port or a configuration named "--help".
bool Asks_For_Help(const QStringList& Args) {
    // Stops at "--", after which "--help" is a plain argument.
    for (const QString& Arg : Args) {
        if (Arg == u"--")
            return false;
        if (Arg == u"--help" || Arg == u"-h")
            return true;
    }
    return false;
}

// An unknown option as it was typed ("-x", "--read-back"), from the name the parser gives.
QString As_Typed(const QStringList& Args, const QString& Name) {
    for (const QString& Arg : Args) {
        if (Arg == u"--")
            break;
        // The dashes are stripped and the name is compared up to any "=". For "--read-back=1" and
        // the name "read-back" this gives "--read-back"; if no argument matches, the name gets two
        // dashes.
        const QString Bare = Arg.startsWith(QStringLiteral("--")) ? Arg.mid(2) : Arg.mid(1);
        if (Arg.startsWith(u'-') && Bare.section(u'=', 0, 0) == Name)
            return Arg.section(u'=', 0, 0);
    }
    return QStringLiteral("--") + Name;
}

// The parser's own error in the words of the rest: a valued option at the end without its value,
// a switch given a value ("--json=1").
QString Parser_Error(const QList<QCommandLineOption>& Options, const QStringList& Args,
                     const QCommandLineParser& Parser) {
    // The parser takes the next argument as a value, whatever it is: only the last can lack one.
    const QString Last = Args.isEmpty() ? QString() : Args.last();
    // Every name of every option is tried, and the first match gives the message.
    for (const QCommandLineOption& Option : Options)
        for (const QString& Name : Option.names()) {
            const QString Long = QStringLiteral("--") + Name;
            // A valued option lacks its value only when it is the last argument, for example when
            // the arguments end in "--language".
            if (!Option.valueName().isEmpty() && (Last == Long || Last == QStringLiteral("-") + Name))
                return Last + QStringLiteral(" needs a value");
            if (Option.valueName().isEmpty() &&
                std::any_of(Args.begin(), Args.end(), [&](const QString& Arg) {
                    // Any "--name=..." or "-name=..." for a switch means that a value was given to
                    // an option that takes none.
                    return Arg.startsWith(Long + u'=') || Arg.startsWith(u'-' + Name + u'=');
                }))
                return Long + QStringLiteral(" takes no value");
        }
    // When neither case matches, the parser's own text is used.
    return Parser.errorText();
}

// The options of the program itself, which go before the command.
QList<QCommandLineOption> Program_Options() {
    // Help and version are switches; only language takes a value, shown as NAME.
    return {QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}),
            QCommandLineOption(QStringLiteral("version")),
            QCommandLineOption(QStringLiteral("language"), QString(), QStringLiteral("NAME"))};
}

// Why the arguments do not fit the command, in words; empty when they do.
QString Parse_Problem(const Cli_Command& Command, const QStringList& Args, QCommandLineParser& Parser,
                      bool Parsed) {
    // Unknown options are reported before any other parse failure, and only the first one is
    // named.
    if (!Parser.unknownOptionNames().isEmpty()) {
        const QString Typed = As_Typed(Args, Parser.unknownOptionNames().first());
        QString Problem = QStringLiteral("unknown option ") + Cut_For_Message(Typed);
        const QList<QCommandLineOption> Program = Program_Options();
        // When the unknown name belongs to a program option such as language, the message adds
        // that it goes before the command.
        if (std::any_of(Program.begin(), Program.end(), [&](const QCommandLineOption& Option) {
                return Option.names().contains(Parser.unknownOptionNames().first());
            }))
            Problem += QStringLiteral(" (%1 goes before the command)").arg(Typed);
        // "-x" may be a name rather than an option.
        else if (!Typed.startsWith(QStringLiteral("--")) && !Command.Arguments.isEmpty())
            Problem += QStringLiteral(" (an argument that begins with \"-\" goes after \"--\")");
        return Problem;
    }
    if (!Parsed)
        return Parser_Error(Command.Options, Args, Parser);
    // A valued option that collects more than one value is refused.
    for (const QCommandLineOption& Option : Command.Options)
        if (!Option.valueName().isEmpty() && Parser.values(Option).size() > 1)
            return QStringLiteral("--%1 is given twice").arg(Option.names().last());
    const qsizetype Given = Parser.positionalArguments().size();
    const qsizetype Wanted = Command.Arguments.size();
    // A missing argument is named by its place. With Arguments {"CONFIG", "PORT"} and one argument
    // given, the message is "no PORT given".
    if (Given < Wanted)
        return QStringLiteral("no %1 given").arg(Command.Arguments.at(Given));
    // Extra arguments are refused unless Command.Repeats is set, and the wording depends on
    // whether the command wants one, none or several.
    if (Given > Wanted && !Command.Repeats)
        return Wanted == 1   ? QStringLiteral("one %1 only, not %2").arg(Command.Arguments.first()).arg(Given)
               : Wanted == 0 ? QStringLiteral("%1 takes no arguments, not \"%2\"")
                                   .arg(Command.Name, Cut_For_Message(Parser.positionalArguments().first()))
                             : QStringLiteral("%1 takes %2, not %3 arguments")
                                   .arg(Command.Name, Command.Arguments.join(QStringLiteral(" and ")))
                                   .arg(Given);
    return {};
}

// The program's own options, up to the command's name; an exit status when the run ends there.
std::optional<int> Parse_Program_Options(const Command_List& Commands, QCommandLineParser& Parser,
                                         QTextStream& Out, QTextStream& Err) {
    Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Everything from the command name on becomes positional, so the command's own options reach
    // the second parser untouched.
    Parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    Parser.addOptions(Program_Options());
    const QStringList Args = QCoreApplication::arguments();
    const bool Parsed = Parser.parse(Args);
    // Args.mid(1) leaves out the program path when the typed form is searched for.
    const QString Problem =
        !Parser.unknownOptionNames().isEmpty()
            ? QStringLiteral("unknown option ") + As_Typed(Args.mid(1), Parser.unknownOptionNames().first())
        : !Parsed                                              ? Parser_Error(Program_Options(), Args, Parser)
        : Parser.values(QStringLiteral("language")).size() > 1 ? QStringLiteral("--language is given twice")
                                                               : QString();
    // An unknown option, a parse failure or a repeated --language ends the run with Exit_Usage.
    if (!Problem.isEmpty()) {
        Err << Cli_Name << ": " << Problem << " (see --help)\n";
        return Exit_Usage;
    }
    const QStringList Rest = Parser.positionalArguments();
    const auto Refuse_Arguments = [&](const char* Option, const char* Takes) {
        Err << Cli_Name << ": " << Option << " takes " << Takes << ", not \""
            << Cut_For_Message(Rest.join(u' ')) << "\" (see --help)\n";
        return Exit_Usage;
    };
    // --help is handled before --version and before the --language check.
    if (Parser.isSet(QStringLiteral("help"))) {
        // "--help COMMAND" asks for that command's help, as "COMMAND --help" does.
        if (Rest.isEmpty())
            Print_Program_Help(Out, Commands);
        else if (const Cli_Command* Command =
                     Rest.size() == 1 ? Find_Command(Commands, Rest.first()) : nullptr)
            Print_Command_Help(Out, *Command);
        else
            return Refuse_Arguments("--help", "no arguments or one command");
        return Exit_Ok;
    }
    if (Parser.isSet(QStringLiteral("version"))) {
        if (!Rest.isEmpty())
            return Refuse_Arguments("--version", "no arguments");
        Out << Software_Code_Text << ' ' << Software_Version << '\n';
        return Exit_Ok;
    }
    // A given --language must pass Is_Plain_Name.
    if (const QString Language = Parser.value(QStringLiteral("language"));
        Parser.isSet(QStringLiteral("language")) && !Is_Plain_Name(Language)) {
        Err << Cli_Name << ": --language takes the name of a language file in LANGUAGE, not \""
            << Cut_For_Message(Language) << "\"\n";
        return Exit_Usage;
    }
    // With no command, the program help goes to standard error and the status is Exit_Usage.
    if (Parser.positionalArguments().isEmpty()) {
        Print_Program_Help(Err, Commands);
        return Exit_Usage;
    }
    // nullopt means that a command name stands first among the positional arguments, and the run
    // goes on.
    return std::nullopt;
}

} // namespace

// Prints the command's usage line on standard error and gives Exit_Usage for the caller to return.
int Usage_Error(Cli_Context& Context) {
    Context.Err << "Usage: " << Cli_Name << ' ' << Context.Command.Usage << '\n';
    return Exit_Usage;
}

int Run_Cli(const Command_List& Commands) {
    const std::unique_ptr<QIODevice> Out_Device = Open_Standard_Stream(Standard_Stream::Output);
    const std::unique_ptr<QIODevice> Err_Device = Open_Standard_Stream(Standard_Stream::Error);
    // The unique_ptrs keep both devices alive for as long as the text streams that write to them.
    QTextStream Out(Out_Device.get());
    QTextStream Err(Err_Device.get());
    QCommandLineParser Program;
    if (const std::optional<int> Ended = Parse_Program_Options(Commands, Program, Out, Err))
        return *Ended;
    // Parse_Program_Options gives nullopt only when a positional argument exists, so first() has
    // an element.
    const QString Name = Program.positionalArguments().first();
    const Cli_Command* Command = Find_Command(Commands, Name);
    if (!Command) {
        Err << Cli_Name << ": unknown command " << Cut_For_Message(Name) << " (see --help)\n";
        return Exit_Usage;
    }
    const QStringList Args = Program.positionalArguments().mid(1);
    // Help is answered before the command's parser runs, so arguments that would fail to parse do
    // not hide it.
    if (Asks_For_Help(Args)) {
        Print_Command_Help(Out, *Command);
        return Exit_Ok;
    }

    QCommandLineParser Parser;
    Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    Parser.addOptions(Command->Options);
    // The command name goes in front because parse takes the first entry as the program's name.
    const bool Parsed = Parser.parse(QStringList{Name} + Args);
    // Context.State starts empty and gets its folders and language only after the arguments pass,
    // so a usage error returns before any of that work.
    Cli_Context Context{{}, *Command, Parser.positionalArguments(), Parser, Out, Err};
    if (const QString Problem = Parse_Problem(*Command, Args, Parser, Parsed); !Problem.isEmpty()) {
        Context.Problem() << Problem << '\n';
        return Usage_Error(Context);
    }
    Set_Folders(Context.State, QCoreApplication::applicationDirPath());
    Context.State.Software_Code = Software_Code_Text;
    const QString Language = Program.value(QStringLiteral("language"));
    if (!Language.isEmpty())
        Context.State.Language_Name = Language;
    Load_Language(Context.State);
    // A mistyped language would otherwise pass unseen, its messages in English.
    if (!Language.isEmpty() && Context.State.Language_Name != Language)
        Err << Cli_Name << ": no language \"" << Language << "\" in "
            << QDir::toNativeSeparators(Context.State.Language_Dir) << "; the messages are in "
            << Context.State.Language_Name << '\n';
    // The command's own return value becomes the exit status.
    return Command->Run(Context);
}

} // namespace vo
