#pragma once

#include "Cli_Context.h"

#include <QCommandLineOption>
#include <QList>

namespace vo {

// One command of the command line, declared as data: its options and arguments are parsed, and
// its help printed, from this.
struct Cli_Command {
    QString Name{};
    // The synopsis after the program's name.
    QString Usage{};
    QString Summary{};
    QList<QCommandLineOption> Options{};
    // The positional arguments by name; the last one repeats when Repeats.
    QStringList Arguments{};
    bool Repeats = false;
    QStringList Examples{};
    int (*Run)(Cli_Context& Context) = nullptr;
};

// The commands of a program, in the order its help lists them.
using Command_List = QList<const Cli_Command*>;

// The commands of vo40913-cli.
const Command_List& All_Commands();
const Cli_Command* Find_Command(const Command_List& Commands, const QString& Name);

// The declaration of each command, beside its code.
const Cli_Command& Lang_Command();
const Cli_Command& Check_Version_Command();
const Cli_Command& New_Command();
const Cli_Command& Copy_Command();
const Cli_Command& Rename_Command();
const Cli_Command& Delete_Command();
const Cli_Command& Empty_Trash_Command();
const Cli_Command& Show_Command();
const Cli_Command& Set_Command();
const Cli_Command& Set_Info_Command();
const Cli_Command& Check_Command();
const Cli_Command& Build_Command();
const Cli_Command& Inspect_Command();
const Cli_Command& Ports_Command();
const Cli_Command& Update_Command();
const Cli_Command& History_Command();
const Cli_Command& Diff_Command();
const Cli_Command& Restore_Command();
const Cli_Command& Report_Command();
const Cli_Command& Linktest_Command();
const Cli_Command& Fleet_Command();

// The --json option that several commands share.
QCommandLineOption Json_Option(const char* What);

} // namespace vo
