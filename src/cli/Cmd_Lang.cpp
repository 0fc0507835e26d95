#include "Commands.h"
#include "lang/Lng_File.h"
#include "lang/String_Table.h"

#include <map>

namespace vo {

namespace {

// lang FILE.lng: the entries the file sets, last line winning, in id order and canonical form,
// so the output is itself a clean language file; every ignored "STR" line on standard error. A
// file without entries exits with 1.
int Run_Lang(Cli_Context& Context) {
    const QString& File_Name = Context.Args.first();
    std::map<int, QString> Entries;
    const Status Read = Visit_Lng_File(File_Name, String_Count, [&](qsizetype Number, const Lng_Line& Line) {
        if (Line.Kind == Lng_Line_Kind::Entry)
            Entries[Line.Id] = Line.Text;
        else if (Line.Kind != Lng_Line_Kind::Free)
            Context.Err << File_Name << ':' << Number << ": ignored, " << Ignore_Reason(Line.Kind) << '\n';
    });
    if (!Read) {
        Context.Problem() << Read.Error() << '\n';
        return Exit_Failed;
    }
    // A file of no entries at all is no language file (a PDF, a note) even when nothing in it was
    // refused: the program would show its texts in English.
    if (Entries.empty()) {
        Context.Problem() << File_Name << ": no entries; a language file holds lines such as STR1 = "
                          << QStringLiteral("\u00B6Information\u00B6") << '\n';
        return Exit_Failed;
    }
    const QString Pilcrow = QStringLiteral("\u00B6");
    for (const auto& [Id, Text] : Entries)
        Context.Out << "STR" << Id << " = " << Pilcrow << Text << Pilcrow << '\n';
    return Exit_Ok;
}

} // namespace

const Cli_Command& Lang_Command() {
    static const Cli_Command Command{
        .Name = QStringLiteral("lang"),
        .Usage = QStringLiteral("lang FILE.lng"),
        .Summary = QStringLiteral("check a language file: its entries, as a clean language file, on standard "
                                  "output; each line it ignores, and why, on standard error"),
        .Arguments = {QStringLiteral("FILE.lng")},
        .Examples = {QStringLiteral("lang LANGUAGE/Deutsch.lng")},
        .Run = Run_Lang,
    };
    return Command;
}

} // namespace vo
