/*
 * Tests the tool's command-line parsing through the fixture's Run: help for every command, refusal
 * of unknown or malformed options, the "--" end of options, and a language that is missing. After
 * each run the tests check through Projects, and where an image or report would appear, that a
 * refused or help-only run created nothing. The examples test takes each help's example lines,
 * splits them with Shell_Words as a shell would, and runs them in order from the installation's
 * folder, so later examples may rely on what earlier ones made.
 */
#include "Cli_Run.h"
#include "Qt_Print.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

using vo_test::Run_Result;

class Cli_Help : public vo_test::Copied_Cli {
protected:
    // Only subfolders of PROJECTS are listed, without . and .., so an empty list means no
    // configuration was made.
    QStringList Projects() const { return QDir(Projects_Dir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }
};

// The help and unknown-option tests loop over these sixteen command names.
const QStringList Commands{
    QStringLiteral("lang"),    QStringLiteral("check-version"), QStringLiteral("new"),
    QStringLiteral("show"),    QStringLiteral("set"),           QStringLiteral("set-info"),
    QStringLiteral("check"),   QStringLiteral("build"),         QStringLiteral("inspect"),
    QStringLiteral("ports"),   QStringLiteral("update"),        QStringLiteral("history"),
    QStringLiteral("diff"),    QStringLiteral("restore"),       QStringLiteral("report"),
    QStringLiteral("linktest")};

} // namespace

// COMMAND --help prints that command's usage and does nothing else: no configuration named
// "--help", no images, no "OK", no updater.
TEST_F(Cli_Help, Every_Command_Shows_Its_Usage_And_Touches_Nothing) {
    // Plant exists first so that "COMMAND Plant -h" names a real configuration and help must still
    // win over running the command.
    ASSERT_EQ(Run({QStringLiteral("new"), QStringLiteral("Plant")}).Exit_Code, 0);
    for (const QString& Command : Commands) {
        // Three spellings: the option after the command, -h after a configuration, and --help
        // before the command.
        for (const QStringList& Args : {QStringList{Command, QStringLiteral("--help")},
                                        QStringList{Command, QStringLiteral("Plant"), QStringLiteral("-h")},
                                        QStringList{QStringLiteral("--help"), Command}}) {
            SCOPED_TRACE(Args.join(u' ').toStdString());
            const Run_Result Help = Run(Args);
            EXPECT_EQ(Help.Exit_Code, 0);
            EXPECT_TRUE(
                Help.Out.startsWith(QStringLiteral("Usage: vo40913-cli [--language NAME] ") + Command + u' '))
                << Help.Out.toStdString();
            EXPECT_TRUE(Help.Out.contains(QStringLiteral("\nOptions:\n")));
            EXPECT_TRUE(Help.Out.contains(QStringLiteral("  -h, --help ")));
            // An example line is indented by two spaces, may set a language with one word, then
            // names the command followed by a blank or the line's end.
            EXPECT_TRUE(Help.Out.contains(QRegularExpression(
                QStringLiteral("\n  vo40913-cli (--language \\w+ )?%1[ \n]").arg(Command))))
                << "an example";
            EXPECT_TRUE(Help.Err_Lines.isEmpty());
        }
    }
    // Only Plant is there, so no run made a folder called --help, and no image file was written
    // into Plant's bin.
    EXPECT_EQ(Projects(), QStringList{QStringLiteral("Plant")});
    EXPECT_FALSE(QFile::exists(Projects_Dir() + QStringLiteral("/Plant/bin/bankK.bin")));
}

// A name that begins with "-" is taken for a mistyped option, unless it follows "--".
TEST_F(Cli_Help, New_Takes_A_Dash_Name_Only_After_Dashes) {
    // Exit code 2 marks a usage error, and no folder may be made.
    const Run_Result Refused = Run({QStringLiteral("new"), QStringLiteral("-x")});
    EXPECT_EQ(Refused.Exit_Code, 2);
    EXPECT_TRUE(Refused.Err_Lines.join(u'\n').contains(QStringLiteral("unknown option -x")));
    EXPECT_TRUE(Projects().isEmpty());
    // After "--" the same argument is a name, and a folder "-x" is made.
    const Run_Result Made = Run({QStringLiteral("new"), QStringLiteral("--"), QStringLiteral("-x")});
    EXPECT_EQ(Made.Exit_Code, 0) << Made.Err_Lines.join(u'\n').toStdString();
    EXPECT_EQ(Projects(), QStringList{QStringLiteral("-x")});
}

// Every command refuses an option it does not know, naming it, and does nothing; so does one given
// twice or missing its value. "--" ends the options.
TEST_F(Cli_Help, Unknown_Options_Are_Usage_Errors_That_Name_Them) {
    ASSERT_EQ(Run({QStringLiteral("new"), QStringLiteral("Plant")}).Exit_Code, 0);
    for (const QString& Command : Commands) {
        SCOPED_TRACE(Command.toStdString());
        // --colour comes after a real configuration, so only the option can be the reason to
        // refuse.
        const Run_Result Refused = Run({Command, QStringLiteral("Plant"), QStringLiteral("--colour")});
        EXPECT_EQ(Refused.Exit_Code, 2);
        EXPECT_TRUE(Refused.Out.isEmpty());
        // The error line is followed by exactly one usage line for that command.
        ASSERT_EQ(Refused.Err_Lines.size(), 2);
        EXPECT_EQ(Refused.Err_Lines.first(), QStringLiteral("vo40913-cli: unknown option --colour"));
        EXPECT_TRUE(Refused.Err_Lines.last().startsWith(QStringLiteral("Usage: vo40913-cli ") + Command));
    }
    // Only the first error line's beginning is compared, since some messages go on, as after "show
    // -- --json", where --json is taken as the configuration name and its path follows the quote.
    const struct {
        QStringList Args;
        const char* Reason;
    } Cases[] = {
        {{QStringLiteral("show"), QStringLiteral("--json=yes"), QStringLiteral("Plant")},
         "vo40913-cli: --json takes no value"},
        {{QStringLiteral("show"), QStringLiteral("Plant"), QStringLiteral("--language"),
          QStringLiteral("Deutsch")},
         "vo40913-cli: unknown option --language (--language goes before the command)"},
        {{QStringLiteral("--language"), QStringLiteral("Deutsch"), QStringLiteral("--language"),
          QStringLiteral("English"), QStringLiteral("show"), QStringLiteral("Plant")},
         "vo40913-cli: --language is given twice (see --help)"},
        {{QStringLiteral("--language")}, "vo40913-cli: --language needs a value (see --help)"},
        {{QStringLiteral("--version=1")}, "vo40913-cli: --version takes no value (see --help)"},
        {{QStringLiteral("--version"), QStringLiteral("extra")},
         "vo40913-cli: --version takes no arguments, not \"extra\" (see --help)"},
        {{QStringLiteral("--help"), QStringLiteral("paint")},
         "vo40913-cli: --help takes no arguments or one command, not \"paint\" (see --help)"},
        {{QStringLiteral("report"), QStringLiteral("Plant"), QStringLiteral("-o")},
         "vo40913-cli: -o needs a value"},
        {{QStringLiteral("report"), QStringLiteral("Plant"), QStringLiteral("-o"), QStringLiteral("a.pdf"),
          QStringLiteral("--output"), QStringLiteral("b.pdf")},
         "vo40913-cli: --output is given twice"},
        {{QStringLiteral("show"), QStringLiteral("--"), QStringLiteral("--json")},
         "vo40913-cli: no configuration folder \""},
        {{QStringLiteral("diff"), QStringLiteral("Plant")}, "vo40913-cli: no B given"},
        {{QStringLiteral("build"), QStringLiteral("-x")},
         "vo40913-cli: unknown option -x (an argument that begins with \"-\" goes after \"--\")"},
        {{QStringLiteral("--colour"), QStringLiteral("show")},
         "vo40913-cli: unknown option --colour (see --help)"},
        {{QStringLiteral("paint")}, "vo40913-cli: unknown command paint (see --help)"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Args.join(u' ').toStdString());
        const Run_Result Refused = Run(Case.Args);
        // Only a nonzero exit code is required here, whatever the case's kind of error.
        EXPECT_NE(Refused.Exit_Code, 0);
        ASSERT_FALSE(Refused.Err_Lines.isEmpty());
        EXPECT_TRUE(Refused.Err_Lines.first().startsWith(QString::fromUtf8(Case.Reason)))
            << Refused.Err_Lines.first().toStdString();
    }
    // Nothing may have been created: no folder beyond Plant, and no a.pdf from the report case
    // that gives -o and then --output.
    EXPECT_EQ(Projects(), QStringList{QStringLiteral("Plant")});
    EXPECT_FALSE(QFile::exists(Root.filePath(QStringLiteral("a.pdf"))));
}

namespace {

// The words of an example line as a shell would pass them: blanks part them, double quotes join.
QStringList Shell_Words(const QString& Line) {
    // Quotes toggle Quoted and are dropped; Started marks that a word has begun, so "" gives an
    // empty word while runs of blanks give none. For set "Plant 1" A=1 the words are set, Plant 1
    // and A=1. Backslashes and single quotes have no special meaning here.
    QStringList Words;
    QString Word;
    bool Quoted = false;
    bool Started = false;
    for (const QChar Letter : Line) {
        if (Letter == u'"') {
            Quoted = !Quoted;
            Started = true;
        } else if (Letter == u' ' && !Quoted) {
            if (Started)
                Words.append(Word);
            Word.clear();
            Started = false;
        } else {
            Word += Letter;
            Started = true;
        }
    }
    if (Started)
        Words.append(Word);
    return Words;
}

} // namespace

// The examples of the help work as printed, one after the other in a new installation, run from
// its folder as a user would copy them.
TEST_F(Cli_Help, The_Examples_Of_The_Help_Work_As_Printed) {
    // Both languages are installed because an example may pass --language with either name.
    Install_Language(QStringLiteral("English"));
    Install_Language(QStringLiteral("Deutsch"));
    // A build without Qt Gui has no report program, and says so in a test of its own.
    const bool Has_Report = QFile::exists(Root.filePath(vo_test::Report_File_Name()));
    // The examples run in this order against one installation, so each command's examples may rely
    // on what earlier ones made.
    for (const QString& Command :
         {QStringLiteral("new"), QStringLiteral("set"), QStringLiteral("set-info"), QStringLiteral("check"),
          QStringLiteral("build"), QStringLiteral("show"), QStringLiteral("inspect"),
          QStringLiteral("history"), QStringLiteral("lang"), QStringLiteral("report")}) {
        if (Command == u"report" && !Has_Report)
            continue;
        const QString Help = Run({Command, QStringLiteral("--help")}).Out;
        for (const QString& Line : Help.split(u'\n')) {
            // Only lines that begin with two spaces and the program name are examples.
            if (!Line.startsWith(QStringLiteral("  vo40913-cli ")))
                continue;
            SCOPED_TRACE(Line.toStdString());
            QProcess Process;
            // The example runs from the installation's folder, as a user copying the line would;
            // mid(1) drops the program name, since the copied Program is started in its place.
            Process.setWorkingDirectory(Root.path());
            Process.start(Program, Shell_Words(Line).mid(1));
            // Each example gets 30 seconds; running past that fails the test and stops it.
            ASSERT_TRUE(Process.waitForFinished(30000));
            EXPECT_EQ(Process.exitCode(), 0) << Process.readAllStandardError().toStdString();
        }
    }
    // The report example must have written Anlage1.pdf into that folder exactly when the report
    // program exists.
    EXPECT_EQ(QFile::exists(Root.filePath(QStringLiteral("Anlage1.pdf"))), Has_Report);
}

// A language that is not there is said, and the messages come in English.
TEST_F(Cli_Help, A_Language_Not_There_Is_Named) {
    const Run_Result Ran = Run({QStringLiteral("--language"), QStringLiteral("Klingon"),
                                QStringLiteral("new"), QStringLiteral("P")});
    // An unknown language is only a warning: the command still runs and exits 0, with the warning
    // as its first error line.
    EXPECT_EQ(Ran.Exit_Code, 0);
    ASSERT_FALSE(Ran.Err_Lines.isEmpty());
    EXPECT_TRUE(Ran.Err_Lines.first().startsWith(QStringLiteral("vo40913-cli: no language \"Klingon\" in ")));
    EXPECT_TRUE(Ran.Err_Lines.first().endsWith(QStringLiteral("; the messages are in English")));
}
