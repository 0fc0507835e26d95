/*
 * Records device updates in the history in two steps. Capture_Launch reads the files and the time
 * before the updater starts. Launch_Record builds a Launched record from them, and Record_Launch
 * snapshots the files and appends that record. When the run ends, Complete_Record fills in the
 * outcome and rewrites the same line by id, and the lookups scan the history newest first.
 */
#include "Update_History.h"

#include "History_File.h"
#include "platform/Process_Runner.h"

#include <algorithm>

namespace vo {

namespace {

Update_Record::Outcome Outcome_Of(Run_Result::State State) {
    switch (State) {
    case Run_Result::State::Ended:
        return Update_Record::Outcome::Ended;
    case Run_Result::State::Still_Running:
        return Update_Record::Outcome::Still_Running;
    case Run_Result::State::Not_Started:
        break;
    }
    // Not_Started, and any state the switch does not list, become Not_Started.
    return Update_Record::Outcome::Not_Started;
}

} // namespace

Launch_Capture Capture_Launch(const QString& Project_Path) {
    Launch_Capture Capture;
    Capture.Project_Path = Project_Path;
    // A read failure is kept in Files and only reported by Record_Launch, so capturing never
    // fails.
    Capture.Files = Read_Config_Files(Project_Path, false);
    Capture.Start = QDateTime::currentDateTimeUtc();
    return Capture;
}

Update_Record Launch_Record(const Launch_Capture& Capture, const Launch_Info& Info) {
    // A failed capture gives empty sums.
    const File_Sums Sums = Capture.Files ? Capture.Files->Sums() : File_Sums();
    // The id and time come from the capture's start, not from now.
    Update_Record Record = New_Record(Capture.Project_Path, Update_Record::Kind::Update, Capture.Start, Sums);
    Record.Mode = Info.Ethernet ? QStringLiteral("ethernet") : QStringLiteral("serial");
    Record.Target = Info.Target;
    Record.Adapter = Info.Adapter;
    Record.Option_Index = Info.Choice.Option_Index;
    Record.Read_Back = Info.Choice.Read_Back;
    Record.Updater = Info.Updater;
    Record.Result = Update_Record::Outcome::Launched;
    return Record;
}

Status Record_Launch(const Launch_Capture& Capture, const Update_Record& Record) {
    // Nothing is written when the files could not be read.
    if (!Capture.Files)
        return Capture.Files.Why();
    // The snapshot first: a record never names a folder that was not written.
    if (Status Saved = Save_Snapshot(Capture.Project_Path, Record.Id, *Capture.Files); !Saved)
        return Saved;
    if (Status Saved = Append_Record(Capture.Project_Path, Record); !Saved)
        return Saved;
    Prune_Snapshots(Capture.Project_Path);
    return {};
}

Status Complete_Record(const QString& Project_Path, Update_Record& Record, const Run_Result& Result,
                       qint64 Duration_Ms, const QString& Output) {
    Record.Result = Outcome_Of(Result.Outcome);
    Record.Exit_Code = Result.Exit_Code;
    Record.Term_Signal = Result.Term_Signal;
    Record.Process_Id = Result.Process_Id;
    Record.Error_Text = QString::fromStdString(Result.Error_Text);
    Record.Duration_Ms = Duration_Ms;
    Record.Output = Output;
    // The line is matched by Record.Id, so Record must be the one Record_Launch appended. If that
    // line is gone, the record is appended again.
    return Replace_Record(Project_Path, Record);
}

std::optional<Update_Record> Last_Successful_Update(const QString& Project_Path) {
    const History Read = Read_History(Project_Path);
    // Returns the newest record for which Succeeded() holds, or none when the history cannot be
    // read.
    const auto Found = std::find_if(Read.Records.crbegin(), Read.Records.crend(),
                                    [](const Update_Record& R) { return R.Succeeded(); });
    return Found == Read.Records.crend() ? std::nullopt : std::optional<Update_Record>(*Found);
}

std::optional<QString> Last_Update_Address(const QString& Project_Path) {
    const History Read = Read_History(Project_Path);
    const auto Found = std::find_if(Read.Records.crbegin(), Read.Records.crend(), [](const Update_Record& R) {
        // Any ethernet update with a target counts, whatever its result.
        return R.Record_Kind == Update_Record::Kind::Update && R.Mode == QLatin1String("ethernet") &&
               !R.Target.isEmpty();
    });
    return Found == Read.Records.crend() ? std::nullopt : std::optional<QString>(Found->Target);
}

} // namespace vo
