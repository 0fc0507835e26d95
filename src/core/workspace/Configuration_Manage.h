#pragma once

#include "util/Result.h"

#include <QString>

namespace vo {

struct Shared_State;

// Messages of the configurations' management (ids of Lang_Strings); the reason follows each.
inline constexpr int Msg_Name_Trash = 941;
inline constexpr int Msg_Not_Copied = 942;
inline constexpr int Msg_Not_Renamed = 943;
inline constexpr int Msg_Not_Deleted = 944;
inline constexpr int Msg_Trash_Not_Emptied = 945;
inline constexpr int Msg_No_Configuration = 946; // %1 the name

// The folder under PROJECTS that deleted configurations go to; never a configuration itself.
inline constexpr char Trash_Folder_Name[] = ".trash";

// Makes PROJECTS/New_Name from the configuration Name: its parameters and its two images as they
// stand, read under its lock; neither its history nor its commissioning data, which belong to the
// converter it was written to. New_Name is refused as the new-configuration dialog refuses it.
Status Copy_Configuration(Shared_State& State, const QString& Name, const QString& New_Name);

// Renames the configuration folder Name, history and all, to New_Name (refused as a new name is).
// Refused while another writer holds the configuration, an update of it above all; the open
// configuration follows the new name.
Status Rename_Configuration(Shared_State& State, const QString& Name, const QString& New_Name);

// Moves the configuration Name into PROJECTS/.trash, under its own name or, when the trash holds
// one already, with the time after it; refused while another writer holds it. The open
// configuration, when it is this one, is closed. Nothing is removed from the disk.
Status Delete_Configuration(Shared_State& State, const QString& Name);

// Removes the deleted configurations from the disk for good.
Status Empty_Trash(const Shared_State& State);

// Whether PROJECTS/.trash holds anything to remove.
bool Trash_Holds_Anything(const Shared_State& State);

} // namespace vo
