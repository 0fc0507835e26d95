/*
 * Reads, checks and writes the general parameter set as XML. Loading finds the device type first,
 * builds that type's defaults, and then lets each element of the file override its field. The
 * Par_Fields table drives reading, checking and writing alike. Stored_Lists_Read_As_They_Stand
 * reads the same file again to find list values that loading would quietly replace. Par_Gen_Bytes
 * and Save_Par_Gen produce and store the file.
 */
#include "Par_Gen_File.h"

#include "shell/Software_Info.h"
#include "util/Config_Path.h"
#include "util/Text_Convert.h"
#include "util/Xml_Doc.h"

#include <QDir>
#include <QFileInfo>

namespace vo {

namespace {

// Overwrites the field with the element's value; a missing element keeps what Set holds.
void Read_Field(const pugi::xml_node& Root, const Par_Field& Field, Par_Gen& Set) {
    const std::optional<QString> Text = Child_Text(Root, Field.Element);
    switch (Field.Kind) {
    case Par_Kind::List:
        // A list value that is an integer but not an entry for the set's device type becomes
        // Nothing_Chosen; text that is not an integer leaves the field as it was.
        if (const std::optional<int> Index = Text ? Text_To_Int(*Text) : std::nullopt)
            Set.*Field.Index = Is_Chosen(Field.List, Set.Device_Type_Type, *Index) ? *Index : Nothing_Chosen;
        break;
    case Par_Kind::Text:
        if (Text)
            Set.*Field.Text = *Text;
        break;
    case Par_Kind::Switch:
        // A switch is on only for the exact text "1"; any other text, or no element at all, turns
        // it off.
        Set.*Field.Flag = Text == QStringLiteral("1");
        break;
    }
}

Par_Gen Read_Par_Gen(const pugi::xml_node& Root) {
    // The data bits' default depends on the device type, so that is read first on its own.
    Par_Gen Device_Type_Only;
    // Par_Fields().front() is taken as the device type field, so the table must keep that field
    // first.
    Read_Field(Root, Par_Fields().front(), Device_Type_Only);
    Par_Gen Set = Default_Par_Gen(Device_Type_Only.Device_Type_Type);
    // Every field, the device type included, is read again over the type's defaults.
    for (const Par_Field& Field : Par_Fields())
        Read_Field(Root, Field, Set);
    return Set;
}

Result<Par_Gen> Load(const QString& Path, bool Root_First) {
    if (!QFileInfo::exists(Path))
        return Missing_File_Par_Gen();
    pugi::xml_document Doc;
    if (const Status Parsed = Load_Xml_File(Path, Doc); !Parsed)
        return Parsed.Why();
    const pugi::xml_node Root = First_Top_Node(Doc);
    // The root check applies only to Load_Par_Gen_To_Change; plain loading reads from whatever
    // node comes first.
    if (Root_First && Root.type() != pugi::node_element)
        return Failure(Root_Not_First_Text(Path), Failure_Kind::Invalid);
    return Read_Par_Gen(Root);
}

} // namespace

QString Root_Not_First_Text(const QString& Path) {
    return QStringLiteral("\"%1\": the file does not begin with its root element (an XML declaration or a "
                          "comment comes first), so none of its values can be read")
        .arg(QDir::toNativeSeparators(Path));
}

Status Stored_Lists_Read_As_They_Stand(const QString& Path, const QStringList& Replaced) {
    pugi::xml_document Doc;
    if (!QFileInfo::exists(Path) || !Load_Xml_File(Path, Doc))
        return {};
    const pugi::xml_node Root = First_Top_Node(Doc);
    // The device type, read the way loading reads it, decides which list entries are valid.
    const int Device_Type = Read_Par_Gen(Root).Device_Type_Type;
    for (const Par_Field& Field : Par_Fields()) {
        const QString Element = QLatin1String(Field.Element);
        const std::optional<QString> Text = Child_Text(Root, Field.Element);
        if (Field.Kind != Par_Kind::List || !Text || Replaced.contains(Element))
            continue;
        const std::optional<int> Index = Text_To_Int(*Text);
        // The device type decides how an update goes: nothing chosen is no answer there.
        const bool May_Be_Unchosen = Field.List != Par_List::Device_Type;
        // For a list of 8 entries, "-1" and "3" pass, "9" fails as not an entry of 0 to 7, and "x"
        // fails as not an integer. The device type list itself does not take -1.
        if (Index &&
            ((May_Be_Unchosen && *Index == Nothing_Chosen) || Is_Chosen(Field.List, Device_Type, *Index)))
            continue;
        const qsizetype Entries = List_Entries(Field.List, Device_Type).size();
        const QString What = Index ? QStringLiteral("not an entry of its list (0 to %1)").arg(Entries - 1)
                                   : QStringLiteral("not an integer");
        // Only the first offending element is reported.
        return Failure(QStringLiteral("\"%1\": the element %2 holds \"%3\", which is %4")
                           .arg(QDir::toNativeSeparators(Path), Element, Cut_For_Message(*Text), What),
                       Failure_Kind::Invalid);
    }
    return {};
}

Result<Par_Gen> Load_Par_Gen(const QString& Path) {
    return Load(Path, false);
}

Result<Par_Gen> Load_Par_Gen_To_Change(const QString& Path) {
    return Load(Path, true);
}

QByteArray Par_Gen_Bytes(const Par_Gen& Set) {
    pugi::xml_document Doc;
    pugi::xml_node Root = Doc.append_child("Par_Gen");
    const QByteArray Comment = QStringLiteral("SW_VERSION = %1").arg(Software_Version).toUtf8();
    // The comment is appended to the document after the root, so it follows the root element in
    // the file.
    Doc.append_child(pugi::node_comment).set_value(Comment.constData());
    for (const Par_Field& Field : Par_Fields())
        Append_Text_Element(Root, Field.Element, Field_Text(Set, Field));
    return Xml_To_Bytes(Doc);
}

Status Save_Par_Gen(const Par_Gen& Set, const QString& Path) {
    // Save_Configuration_File gets the file's own folder as an absolute path, whatever form Path
    // has.
    return Save_Configuration_File(Path, Par_Gen_Bytes(Set), QFileInfo(Path).absolutePath());
}

} // namespace vo
