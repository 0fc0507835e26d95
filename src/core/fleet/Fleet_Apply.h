#pragma once

#include "Fleet_Plan.h"
#include "history/Config_Diff.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vo {

struct Shared_State;

// What became of a row of a plan.
enum class Row_Outcome {
    Created,   // a new configuration with the row's parameters
    Changed,   // the configuration's parameters were replaced
    Unchanged, // the configuration held these parameters already
    Failed,    // the row could not be applied; Error says why
    Not_Done,  // not applied, or put back, as another row failed
};

struct Applied_Row {
    int Row = 0;
    QString Name;
    Row_Outcome Outcome = Row_Outcome::Not_Done;
    QString Error{};
    QList<Diff_Line> Changes{}; // what the row changes, in the dialog's words
};

struct Plan_Outcome {
    QList<Applied_Row> Rows;
    // The rows' problems found before anything was written.
    QList<Row_Problem> Problems;
    // A row failed while writing and the rows before it were put back as they were.
    bool Put_Back = false;
    // What could not be put back, naming the configuration.
    QStringList Put_Back_Errors;
    // A request to stop came between two rows: the rows after it were not done, and the ones
    // written before it put back unless Keep_Going.
    bool Stopped = false;

    bool Succeeded() const;
};

// "created", "changed", "unchanged", "failed", "not done".
QString Outcome_Name(Row_Outcome Outcome);

// Creates or changes the configuration of each row, each under its lock and saved atomically,
// after checking every row: with any problem nothing is written, unless Keep_Going applies every
// row that passes. Each row is checked again under its lock, as its configuration or the plan may
// have changed since. A row that fails while writing (a lock another writer holds beyond the wait,
// a full disk) puts back the rows written before it, unless Keep_Going goes on with the next.
// Dry_Run checks and tells each row's changes without writing anything. Stop_Asked, looked at
// before each row, stops the plan as a failing row does.
Plan_Outcome Apply_Plan(const Shared_State& State, const Fleet_Plan& Plan, bool Keep_Going, bool Dry_Run,
                        const std::function<bool()>& Stop_Asked = {});

} // namespace vo
