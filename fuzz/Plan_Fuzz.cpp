// A plan: any bytes through the table reader and the plan reader. A table that reads writes back
// record by record and reads again the same; each row's values apply or say why not.
#include "Fuzz_Require.h"
#include "fleet/Csv_Table.h"
#include "fleet/Fleet_Plan.h"
#include "lang/String_Table.h"
#include "params/Par_Gen.h"
#include "shell/Shared_State.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const QByteArray Bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    const vo::Result<vo::Csv_Table> Table = vo::Read_Csv(Bytes);
    if (Table) {
        QByteArray Written = vo::Csv_Record(Table->Header, Table->Separator);
        for (const QStringList& Row : Table->Rows)
            Written += vo::Csv_Record(Row, Table->Separator);
        const vo::Result<vo::Csv_Table> Again = vo::Read_Csv(Written);
        vo_fuzz::Require(static_cast<bool>(Again), "a written table reads");
        vo_fuzz::Require(Again->Header == Table->Header && Again->Rows == Table->Rows,
                         "a written table reads back the same");
    }
    const vo::Result<vo::Fleet_Plan> Plan = vo::Read_Plan(Bytes, true);
    if (!Plan)
        return 0;
    vo_fuzz::Require(static_cast<bool>(Table), "a plan is a table");
    static const vo::Shared_State State = [] {
        vo::Shared_State Made;
        vo::Load_Default_Strings(Made.Lang_Strings);
        return Made;
    }();
    for (const vo::Plan_Row& Row : Plan->Rows) {
        vo::Par_Gen Set = vo::Missing_File_Par_Gen();
        const QList<vo::Row_Problem> Problems = vo::Apply_Row_Values(State, Set, Row);
        for (const vo::Row_Problem& Problem : Problems)
            vo_fuzz::Require(Problem.Row == Row.Row && !Problem.Column.isEmpty() && !Problem.Text.isEmpty(),
                             "a value's problem names its row and column");
    }
    return 0;
}
