#pragma once

#include "util/Result.h"

#include <QString>
#include <QStringList>

namespace vo {

struct Shared_State;

// Messages of the new-configuration dialog (ids of Lang_Strings).
inline constexpr int Msg_Name_Refused = 105;
inline constexpr int Msg_Name_Exists = 106;
inline constexpr int Msg_Name_Empty = 107;
inline constexpr int Msg_Bin_Not_Created = 111;

// Why a name was refused, in words for the command line (ids of Lang_Strings).
inline constexpr int Msg_Name_Is_Empty = 1060;
inline constexpr int Msg_Name_Not_Utf8 = 1061;
inline constexpr int Msg_Name_Separator = 1062;
inline constexpr int Msg_Name_Control = 1063;
inline constexpr int Msg_Name_Windows_Device = 1064;    // %1 the device name
inline constexpr int Msg_Name_Windows_Character = 1065; // %1 the character
inline constexpr int Msg_Name_Windows_End = 1066;
inline constexpr int Msg_Name_Not_Folder = 1067;  // %1 the path
inline constexpr int Msg_Name_Too_Long = 1068;    // %1 its bytes, %2 the most a folder name holds
inline constexpr int Msg_Name_Not_Created = 1069; // %1 the path

// A name that stays one folder inside PROJECTS: no separator, not "." or "..", not blanks only,
// no control character, valid in the file system's encoding; on Windows also a name Windows can give a folder
// as it is (no device name, no : * ? " < > |, no trailing full stop or blank).
bool Is_Safe_Configuration_Name(const QString& Name);

// Why Create_Configuration refused Name with Msg_Name_Refused or Msg_Name_Empty, in the state's
// language, for the command line: the dialog's message does not say.
QString Name_Refusal_Reason(const Shared_State& State, const QString& Name);
// Opens PROJECTS/Name: Project_Name, Project_Path and ParGen_File follow it. An empty Name opens
// none. The folder is not looked at.
void Open_Configuration(Shared_State& State, const QString& Name);

// Opens the configuration folder at Path, wherever it lies; its folder name becomes Project_Name.
void Open_Configuration_Folder(Shared_State& State, const QString& Path);

// Whether Name may name a new configuration: a failure holds the message the dialog shows, of kind
// Invalid for a name refused (Name_Refusal_Reason says why).
Status Check_New_Configuration_Name(const Shared_State& State, const QString& Name);

// Creates PROJECTS/Name with its bin folder and gives its folder; fails as Create_Configuration.
Result<QString> Make_Configuration_Folder(const Shared_State& State, const QString& Name);

// Creates PROJECTS/Name with its bin folder and opens it (Project_Name, Project_Path,
// ParGen_File); gives its folder. A failure holds the message the dialog shows, in the state's
// language: Invalid for a name refused (Name_Refusal_Reason says why), Other for one that exists
// or a bin folder that could not be made. Then nothing was created and the state is unchanged.
Result<QString> Create_Configuration(Shared_State& State, const QString& Name);

// Names of the configuration folders under Projects_Dir, sorted without regard to case; a
// missing or unreadable folder gives an empty list, and a name not valid in the file system's
// encoding is left out.
QStringList Load_Existing_Configuration(const QString& Projects_Dir);

// Index of the entry equal to Name; else of the first entry equal to it when ASCII letters are
// folded to upper case; else -1.
int Search_Open_Conf(const QStringList& SL, const QString& Name);

// The open configuration's folder name as it stands in Project_Path, "" when none is open.
QString Open_Configuration_Name(const Shared_State& State);

} // namespace vo
