/*
 * Entry point of vo40913-cli. It lists every command in the order its help shows them and hands
 * that list to Run_Cli while a QCoreApplication exists.
 */
#include "Cli_Main.h"

#include <QCoreApplication>

namespace vo {

const Command_List& All_Commands() {
    static const Command_List Commands{
        &Lang_Command(),    &Check_Version_Command(), &New_Command(),         &Copy_Command(),
        &Rename_Command(),  &Delete_Command(),        &Empty_Trash_Command(), &Show_Command(),
        &Set_Command(),     &Set_Info_Command(),      &Check_Command(),       &Build_Command(),
        &Inspect_Command(), &Ports_Command(),         &Update_Command(),      &History_Command(),
        &Diff_Command(),    &Restore_Command(),       &Report_Command(),      &Linktest_Command(),
        &Fleet_Command(),
    };
    return Commands;
}

} // namespace vo

int main(int argc, char** argv) {
    // Built before Run_Cli and kept until main returns, as Qt's core classes expect.
    const QCoreApplication App(argc, argv);
    return vo::Run_Cli(vo::All_Commands());
}
