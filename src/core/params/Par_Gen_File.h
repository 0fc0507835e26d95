#pragma once

#include "Par_Gen.h"
#include "util/File_Save.h"
#include "util/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vo {

// The parameter set at Path. No file at the path: the defaults for a missing file, silently. A
// file that cannot be read or is not well-formed XML: a failure. Otherwise every field missing
// from the file falls back on its own default.
Result<Par_Gen> Load_Par_Gen(const QString& Path);

// The error of a parameter file at Path whose first node is not its root element (an XML
// declaration or a comment comes first): every value would read as its default.
QString Root_Not_First_Text(const QString& Path);

// As Load_Par_Gen, for a writer that saves what it read: a file whose first node is not its root
// element is an error (Root_Not_First_Text), never a set of defaults saved over the user's values.
Result<Par_Gen> Load_Par_Gen_To_Change(const QString& Path);

// Whether every list element the file at Path holds reads as it stands: an integer that is an
// entry of its list for the file's device type, or -1 for nothing chosen. Anything else ("256",
// "x", 9 data bits) reads as nothing chosen or as a default, while the images would carry it cut
// to a byte: a failure that names the element. Elements named in Replaced are not looked at, their
// stored values being about to go. No file, or one that cannot be read: no failure here.
Status Stored_Lists_Read_As_They_Stand(const QString& Path, const QStringList& Replaced = {});

// The file's bytes: root Par_Gen with the 27 elements in table order, then the version comment
// at document level; no declaration, no indentation.
QByteArray Par_Gen_Bytes(const Par_Gen& Set);

// Replaces the file at Path with Set in one step; a link leading outside the file's folder is not
// written through.
Status Save_Par_Gen(const Par_Gen& Set, const QString& Path);

} // namespace vo
