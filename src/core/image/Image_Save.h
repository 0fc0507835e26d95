#pragma once

#include "Image_Builder.h"

namespace vo {

struct Shared_State;

// Message when a configuration's parameters were never saved (id of Lang_Strings, error): its
// images would carry baud 0 and TimeOuts of 0 ms.
inline constexpr int Msg_Parameters_Never_Saved = 1040;

// Whether the open configuration has its parameters saved (ParGen_File exists); else the message.
Status Parameters_Saved(const Shared_State& State);

// Whether the open configuration's saved parameters are what its images would carry: a file that
// reads as stored (its root first, every list element an entry of its list) whose master TimeOut
// and address bytes, where the device reads them, are in the dialog's ranges. A file edited by hand
// may hold an address byte of 300 that an image would carry as 44, a TimeOut of 65537 ms carried
// as 1 ms, or a parity of 256 carried as NONE. The failure names the element, or is the dialog's
// message for the TimeOut or the address byte.
Status Parameters_Fit(const Shared_State& State);

// What the update step sends: the open configuration's ParGen_File compiled and written as
// bank.bin and bankK.bin in its bin folder. Gives the images the files received, or the error of
// the build (nothing written) or of the write (naming the file). Images no device could use are
// never written, since bin/ is also what a user hands to an updater by hand: without ParGen_File
// Msg_Parameters_Never_Saved, parameters that are not Parameters_Fit their failure, and images
// that fail Check_Sendable_Images Msg_Images_Unfit with the reason. Without an open configuration nothing is
// written: the bin folder would be relative to nowhere. Holds the configuration's lock throughout; another
// holder gives Msg_Configuration_Busy with the holder.
Image_Build Build_And_Save_Images(const Shared_State& State);

} // namespace vo
