/*
 * Checks how a Par_Gen set travels to and from ParGen.xml. Par_Gen_Bytes renders a set as the
 * exact document, and Save_Par_Gen writes that document and reports failures. Load_Par_Gen starts
 * from Default_Par_Gen of the device type it finds and lets each valid element replace its own
 * default. A missing file yields Missing_File_Par_Gen, while an unparsable file, a folder or an
 * unreadable file yields an error of a named Failure_Kind.
 */
#include "File_Bytes.h"
#include "Private_Mounts.h"
#include "Qt_Print.h"
#include "params/Par_Gen_File.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using vo_test::Read_All;
using vo_test::Write_All;

namespace {

// A parameter file holding Bytes, loaded into a set that holds no default at all.
vo::Par_Gen Load_Bytes(const QByteArray& Bytes) {
    // The temporary folder lives only while loading. A failed load is recorded as a test failure,
    // and a default-constructed Par_Gen comes back so the caller's comparison still runs.
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("ParGen.xml"));
    Write_All(Path, Bytes);
    const vo::Result<vo::Par_Gen> Loaded = vo::Load_Par_Gen(Path);
    EXPECT_TRUE(Loaded) << Loaded.Error().toStdString();
    return Loaded ? *Loaded : vo::Par_Gen();
}

vo::Par_Gen Load_Fixture(const char* Name) {
    const vo::Result<vo::Par_Gen> Set = vo::Load_Par_Gen(vo_test::Test_Data_Path(Name));
    EXPECT_TRUE(Set) << Name;
    return Set ? *Set : vo::Par_Gen();
}

// The set of ParGen_Varied.xml: every field off its default, lists with nothing chosen, texts
// that are empty, blank, escaped or not ASCII.
vo::Par_Gen Varied_Set() {
    // The address and timeout fields hold texts, so values such as "300", "-1" or " 1" are kept as
    // written. List fields use Nothing_Chosen when no entry is chosen.
    vo::Par_Gen Set;
    Set.Device_Type_Type = 0;
    Set.MODE_DEV = 1;
    Set.SER_RTU = 0;
    Set.BAUD_RTU = vo::Nothing_Chosen;
    Set.PAR_RTU = 2;
    Set.DATA_RTU = 1;
    Set.STOP_RTU = 1;
    Set.TO_RTU = QString();
    Set.SER_ASCII = 1;
    Set.BAUD_ASCII = 3;
    Set.PAR_ASCII = 1;
    Set.DATA_ASCII = 0;
    Set.STOP_ASCII = vo::Nothing_Chosen;
    Set.TO_ASCII = QStringLiteral("abc & <x>");
    Set.Ethernet_IP1 = QStringLiteral("010");
    Set.Ethernet_IP2 = QStringLiteral("300");
    Set.Ethernet_IP3 = QStringLiteral(" 1");
    Set.Ethernet_IP4 = QStringLiteral("-1");
    Set.Ethernet_SM3 = QStringLiteral("0");
    Set.Ethernet_SM4 = QString::fromUtf8("\xc3\x9c");
    Set.Ethernet_GAT1 = QStringLiteral("a b");
    Set.Ethernet_GAT2 = QString();
    Set.Ethernet_GAT3 = QStringLiteral("9");
    Set.Ethernet_GAT4 = QStringLiteral("  ");
    Set.Ethernet_EN_GAT = true;
    return Set;
}

QByteArray Root_With(const char* Inner) {
    return QByteArray("<Par_Gen>") + Inner + "</Par_Gen>";
}

} // namespace

TEST(Save_Par_Gen, Writes_The_Exact_Document) {
    // Both comparisons are byte for byte, so spacing, element order and escaping must match the
    // stored files exactly.
    EXPECT_EQ(vo::Par_Gen_Bytes(vo::Missing_File_Par_Gen()),
              Read_All(vo_test::Test_Data_Path("params/ParGen_No_File_Defaults.xml")));
    EXPECT_EQ(vo::Par_Gen_Bytes(Varied_Set()), Read_All(vo_test::Test_Data_Path("params/ParGen_Varied.xml")));
}

TEST(Save_Par_Gen, Round_Trip_Gives_The_Same_Set_And_The_Same_Bytes) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("ParGen.xml"));
    // The second save of the loaded set must reproduce the first file, so loading loses nothing
    // that saving writes.
    for (const vo::Par_Gen& Set : {vo::Missing_File_Par_Gen(), vo::Default_Par_Gen(0), Varied_Set()}) {
        ASSERT_TRUE(vo::Save_Par_Gen(Set, Path));
        const QByteArray First = Read_All(Path);
        const vo::Result<vo::Par_Gen> Loaded = vo::Load_Par_Gen(Path);
        ASSERT_TRUE(Loaded);
        EXPECT_EQ(*Loaded, Set);
        ASSERT_TRUE(vo::Save_Par_Gen(*Loaded, Path));
        EXPECT_EQ(Read_All(Path), First);
    }
}

TEST(Save_Par_Gen, A_Carriage_Return_In_A_Text_Survives_Save_And_Load) {
    // Found by fuzzing: a text holding "&#13;" was saved with a bare CR, which reads back as LF.
    const vo::Par_Gen Set =
        Load_Bytes("<Par_Gen><Ethernet_SM1>&#13;255</Ethernet_SM1><TO_RTU>1&#13;&#10;</TO_RTU></Par_Gen>");
    ASSERT_EQ(Set.Ethernet_SM1, QStringLiteral("\r255"));
    ASSERT_EQ(Set.TO_RTU, QStringLiteral("1\r\n"));
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("ParGen.xml"));
    // An XML parser turns a bare CR in text into LF, so the CR has to be written escaped for the
    // loaded text to equal Set.
    ASSERT_TRUE(vo::Save_Par_Gen(Set, Path));
    const vo::Result<vo::Par_Gen> Loaded = vo::Load_Par_Gen(Path);
    ASSERT_TRUE(Loaded);
    EXPECT_EQ(*Loaded, Set);
}

TEST(Save_Par_Gen, An_Index_Outside_Its_List_Is_Written_As_Nothing_Chosen) {
    vo::Par_Gen Set = vo::Default_Par_Gen(1);
    // 9 and -7 also fall outside their lists, and each of the three is written as -1 rather than
    // as the bad index.
    Set.BAUD_RTU = 9;
    Set.DATA_RTU = 3; // "8" without Ethernet port, outside the two-entry list of this type
    Set.STOP_ASCII = -7;
    const QByteArray Bytes = vo::Par_Gen_Bytes(Set);
    EXPECT_TRUE(Bytes.contains("<BAUD_RTU>-1</BAUD_RTU>"));
    EXPECT_TRUE(Bytes.contains("<DATA_RTU>-1</DATA_RTU>"));
    EXPECT_TRUE(Bytes.contains("<STOP_ASCII>-1</STOP_ASCII>"));
}

TEST(Save_Par_Gen, Starts_From_A_New_Document) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("ParGen.xml"));
    Write_All(Path, Read_All(vo_test::Test_Data_Path("params/ParGen_Hand_Written.xml")));
    const vo::Result<vo::Par_Gen> Set = vo::Load_Par_Gen(Path);
    ASSERT_TRUE(Set);
    // Saving over a hand-written file writes only Par_Gen_Bytes of the set, so elements the set
    // has no field for are not carried over.
    ASSERT_TRUE(vo::Save_Par_Gen(*Set, Path));
    EXPECT_EQ(Read_All(Path), vo::Par_Gen_Bytes(*Set));
    EXPECT_FALSE(Read_All(Path).contains("Unknown"));
}

TEST(Save_Par_Gen, A_Failed_Write_Is_Reported_And_Leaves_No_Torn_File) {
    QTemporaryDir Dir;
    const vo::Par_Gen Set = Varied_Set();

    // The parent folder does not exist, so the write fails. The message must name the path with
    // native separators, and no file may appear.
    const QString Vanished = Dir.filePath(QStringLiteral("gone/ParGen.xml"));
    const vo::Status Gone = vo::Save_Par_Gen(Set, Vanished);
    EXPECT_FALSE(Gone);
    EXPECT_TRUE(Gone.Error().contains(QDir::toNativeSeparators(Vanished))) << Gone.Error().toStdString();
    EXPECT_FALSE(QFile::exists(Vanished));

    const QString Folder_In_The_Way = Dir.filePath(QStringLiteral("ParGen.xml"));
    ASSERT_TRUE(QDir().mkdir(Folder_In_The_Way));
    EXPECT_FALSE(vo::Save_Par_Gen(Set, Folder_In_The_Way));
    // After the failed save over a folder, no file of any name is left behind.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList());
}

TEST(Save_Par_Gen, A_Read_Only_File_Keeps_Its_Content) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("ParGen.xml"));
    ASSERT_TRUE(vo::Save_Par_Gen(vo::Missing_File_Par_Gen(), Path));
    const QByteArray Before = Read_All(Path);
    // With_Read_Only returns a non-empty reason when this check cannot run here, and the test is
    // then skipped.
    const std::string Skip =
        vo_test::With_Read_Only(Path, [&] { EXPECT_FALSE(vo::Save_Par_Gen(Varied_Set(), Path)); });
    if (!Skip.empty())
        GTEST_SKIP() << Skip;
    EXPECT_EQ(Read_All(Path), Before);
    // The refused save must leave the file as it was, with no second file beside it.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ParGen.xml")});
}

TEST(Load_Par_Gen, No_File_Gives_The_Variant_With_Ethernet_Port) {
    QTemporaryDir Dir;
    const vo::Result<vo::Par_Gen> Set = vo::Load_Par_Gen(Dir.filePath(QStringLiteral("ParGen.xml")));
    ASSERT_TRUE(Set);
    EXPECT_EQ(*Set, vo::Missing_File_Par_Gen());
    EXPECT_EQ(Set->Device_Type_Type, 1);
    // Without a file the set has device type 1, whose default DATA_RTU index names 8 data bits.
    EXPECT_EQ(vo::Entry_Text(vo::Par_List::Data_Bits, 1, Set->DATA_RTU), QStringLiteral("8"));
}

TEST(Load_Par_Gen, An_Empty_Root_Gives_The_Defaults_Without_Ethernet_Port) {
    const vo::Par_Gen Set = Load_Bytes("<Par_Gen/>");
    EXPECT_EQ(Set, vo::Default_Par_Gen(0));
    EXPECT_EQ(Set.Device_Type_Type, 0);
    EXPECT_EQ(Set.SER_RTU, 1);    // RS485
    EXPECT_EQ(Set.BAUD_ASCII, 7); // 115200
    EXPECT_EQ(vo::Entry_Text(vo::Par_List::Data_Bits, 0, Set.DATA_ASCII), QStringLiteral("8"));
    EXPECT_EQ(Set.TO_RTU, QStringLiteral("1000"));
    EXPECT_EQ(Set.Ethernet_IP4, QStringLiteral("10"));
    EXPECT_FALSE(Set.Ethernet_EN_GAT);
}

TEST(Load_Par_Gen, A_File_That_Cannot_Be_Parsed_Is_An_Invalid_File_Named) {
    const std::vector<QByteArray> Broken = {
        QByteArray(),
        QByteArray("\x00\x01\x02\xff\xfe\x80", 6),
        QByteArray("<Par_Gen><MODE_DEV>1</MODE_DEV>"),
        QByteArray("<Par_Gen></Par_gen>"),
        QByteArray("just text"),
        QByteArray("<!-- only a comment -->"),
        QByteArray("<Par_Gen><MODE_DEV>1</MODE_DEV></Par_Ge"),
    };
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("ParGen.xml"));
    for (const QByteArray& Bytes : Broken) {
        Write_All(Path, Bytes);
        const vo::Result<vo::Par_Gen> Loaded = vo::Load_Par_Gen(Path);
        ASSERT_FALSE(Loaded) << Bytes.toStdString();
        EXPECT_EQ(Loaded.Kind(), vo::Failure_Kind::Invalid) << Bytes.toStdString();
        // Each broken input is Invalid rather than a fallback to defaults, and the error carries
        // the path with native separators.
        EXPECT_TRUE(Loaded.Error().contains(QDir::toNativeSeparators(Path))) << Loaded.Error().toStdString();
    }
}

TEST(Load_Par_Gen, A_Folder_In_Place_Of_The_File_Is_An_Error) {
    QTemporaryDir Dir;
    const QString Folder = Dir.filePath(QStringLiteral("ParGen.xml"));
    ASSERT_TRUE(QDir().mkdir(Folder));
    EXPECT_EQ(vo::Load_Par_Gen(Folder).Kind(), vo::Failure_Kind::Invalid);
}

TEST(Load_Par_Gen, An_Unreadable_File_Is_An_Error) {
    QTemporaryDir Dir;
    const QString Locked = Dir.filePath(QStringLiteral("ParGen.xml"));
    Write_All(Locked, Read_All(vo_test::Test_Data_Path("params/ParGen_No_File_Defaults.xml")));
    QFile::setPermissions(Locked, QFile::WriteOwner);
    // If the process can still open the file with only write permission set, the check cannot run
    // and is skipped.
    if (QFile(Locked).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that ignore file permissions";
    EXPECT_EQ(vo::Load_Par_Gen(Locked).Kind(), vo::Failure_Kind::Not_Permitted);
}

TEST(Load_Par_Gen, Only_The_First_Node_Counts_As_Root) {
    // The declaration-first fixture, and a comment or processing instruction ahead of Par_Gen, all
    // give the type-0 defaults with the MODE_DEV 1 inside ignored, since only the first node may
    // serve as root.
    EXPECT_EQ(Load_Fixture("params/ParGen_Declaration_First.xml"), vo::Default_Par_Gen(0));
    EXPECT_EQ(Load_Bytes("<!-- note --><Par_Gen><MODE_DEV>1</MODE_DEV></Par_Gen>"), vo::Default_Par_Gen(0));
    EXPECT_EQ(Load_Bytes("<?pi x?><Par_Gen><MODE_DEV>1</MODE_DEV></Par_Gen>"), vo::Default_Par_Gen(0));

    vo::Par_Gen Other_Root = vo::Default_Par_Gen(0);
    Other_Root.MODE_DEV = 1;
    // The root's name is not checked: a first element with another name is read like Par_Gen, and
    // a comment after it changes nothing.
    EXPECT_EQ(Load_Bytes("<Settings><MODE_DEV>1</MODE_DEV></Settings><!-- after -->"), Other_Root);
}

TEST(Load_Par_Gen, A_Hand_Written_File_Is_Read_Element_By_Element) {
    // Reordered, duplicated, unknown, nested and miscased elements, comments and a processing
    // instruction in the root, CDATA, attributes and indentation.
    vo::Par_Gen Expected = vo::Default_Par_Gen(1);
    Expected.Ethernet_EN_GAT = true;
    Expected.TO_ASCII = QStringLiteral("250");
    Expected.STOP_RTU = 1;
    Expected.TO_RTU = QStringLiteral("<500>");
    Expected.DATA_ASCII = 0;
    Expected.Ethernet_IP1 = QStringLiteral("10");
    EXPECT_EQ(Load_Fixture("params/ParGen_Hand_Written.xml"), Expected);
}

TEST(Load_Par_Gen, Each_Value_Falls_Back_On_Its_Own_Default) {
    // 5000 digits overflow any integer field, so as a list value they keep the default, while as
    // TO_RTU text they are kept whole.
    const QByteArray Long_Digits(5000, '1');
    const QByteArray Long_Text = QByteArray("<TO_RTU>") + Long_Digits + "</TO_RTU>";
    struct Case {
        QByteArray Inner;
        std::function<void(vo::Par_Gen&)> Expect;
    };
    // Each case starts from Default_Par_Gen(0) and states only what changes. An empty lambda means
    // the element was ignored and the default stays.
    const std::vector<Case> Cases = {
        {"<BAUD_RTU>abc</BAUD_RTU>",
         [](vo::Par_Gen&) {
         }},
        {"<BAUD_RTU>9</BAUD_RTU>",
         [](vo::Par_Gen& S) {
             // A whole number outside the list (9 here, and -1 and 300 below) becomes
             // Nothing_Chosen rather than the default.
             S.BAUD_RTU = vo::Nothing_Chosen;
         }},
        {"<BAUD_RTU>-1</BAUD_RTU>",
         [](vo::Par_Gen& S) {
             S.BAUD_RTU = vo::Nothing_Chosen;
         }},
        {"<BAUD_RTU>300</BAUD_RTU>",
         [](vo::Par_Gen& S) {
             S.BAUD_RTU = vo::Nothing_Chosen;
         }},
        {"<BAUD_RTU>01</BAUD_RTU>",
         [](vo::Par_Gen& S) {
             // A leading zero or a leading space still reads as 1. A trailing space, no text or an
             // overflowing number keep the default.
             S.BAUD_RTU = 1;
         }},
        {"<BAUD_RTU> 1</BAUD_RTU>",
         [](vo::Par_Gen& S) {
             S.BAUD_RTU = 1;
         }},
        {"<BAUD_RTU>1 </BAUD_RTU>",
         [](vo::Par_Gen&) {
         }},
        {"<BAUD_RTU></BAUD_RTU>",
         [](vo::Par_Gen&) {
         }},
        {"<BAUD_RTU>" + Long_Digits + "</BAUD_RTU>",
         [](vo::Par_Gen&) {
         }},
        {"<MODE_DEV>1</MODE_DEV><MODE_DEV>0</MODE_DEV>",
         [](vo::Par_Gen& S) {
             // When an element is repeated, the first one counts.
             S.MODE_DEV = 1;
         }},
        {"<TO_RTU></TO_RTU>",
         [](vo::Par_Gen& S) {
             // Timeouts are texts and are kept as written, whether empty, padded or not numeric.
             S.TO_RTU = QString();
         }},
        {"<TO_RTU> 01 </TO_RTU>",
         [](vo::Par_Gen& S) {
             S.TO_RTU = QStringLiteral(" 01 ");
         }},
        {"<TO_RTU>abc</TO_RTU>",
         [](vo::Par_Gen& S) {
             S.TO_RTU = QStringLiteral("abc");
         }},
        {Long_Text,
         [&](vo::Par_Gen& S) {
             S.TO_RTU = QString::fromLatin1(Long_Digits);
         }},
        {"<Ethernet_IP1>300</Ethernet_IP1>",
         [](vo::Par_Gen& S) {
             S.Ethernet_IP1 = QStringLiteral("300");
         }},
        {"<Ethernet_EN_GAT>1</Ethernet_EN_GAT>",
         [](vo::Par_Gen& S) {
             // Only the exact text 1 switches the gateway on. "true", a padded or zero-led 1, or
             // content with a child element all leave the default false.
             S.Ethernet_EN_GAT = true;
         }},
        {"<Ethernet_EN_GAT>true</Ethernet_EN_GAT>",
         [](vo::Par_Gen&) {
         }},
        {"<Ethernet_EN_GAT> 1</Ethernet_EN_GAT>",
         [](vo::Par_Gen&) {
         }},
        {"<Ethernet_EN_GAT>01</Ethernet_EN_GAT>",
         [](vo::Par_Gen&) {
         }},
        {"<Ethernet_EN_GAT>1<x/></Ethernet_EN_GAT>",
         [](vo::Par_Gen&) {
         }},
    };
    for (const Case& C : Cases) {
        vo::Par_Gen Expected = vo::Default_Par_Gen(0);
        C.Expect(Expected);
        // Only the first 80 bytes of the markup are printed on failure, which keeps the 5000-digit
        // cases readable.
        EXPECT_EQ(Load_Bytes(Root_With(C.Inner.constData())), Expected) << C.Inner.left(80).toStdString();
    }
}

TEST(Load_Par_Gen, Data_Bits_Follow_The_Device_Type_Read_First) {
    struct Case {
        const char* Inner;
        int Device_Type;
        int Data_RTU;
        const char* Data_Text;
    };
    // The device type decides which data-bit list DATA_RTU indexes, even when DATA_RTU comes first
    // in the file. Index 0 names 5 bits for type 0 but 7 for type 1, and index 3 lies outside type
    // 1's two entries. A type of 9 becomes Nothing_Chosen and leaves DATA_RTU at 1, but a given
    // DATA_RTU of 2 then becomes Nothing_Chosen.
    const Case Cases[] = {
        {"<DATA_RTU>0</DATA_RTU><Device_Type_Type>0</Device_Type_Type>", 0, 0, "5"},
        {"<DATA_RTU>0</DATA_RTU><Device_Type_Type>1</Device_Type_Type>", 1, 0, "7"},
        {"<DATA_RTU>1</DATA_RTU><Device_Type_Type>0</Device_Type_Type>", 0, 1, "6"},
        {"<DATA_RTU>3</DATA_RTU><Device_Type_Type>1</Device_Type_Type>", 1, vo::Nothing_Chosen, ""},
        {"<Device_Type_Type>1</Device_Type_Type>", 1, 1, "8"},
        {"<Device_Type_Type>0</Device_Type_Type>", 0, 3, "8"},
        {"<Device_Type_Type>abc</Device_Type_Type>", 0, 3, "8"},
        {"<Device_Type_Type>9</Device_Type_Type>", vo::Nothing_Chosen, 1, "8"},
        {"<Device_Type_Type>9</Device_Type_Type><DATA_RTU>2</DATA_RTU>", vo::Nothing_Chosen,
         vo::Nothing_Chosen, ""},
    };
    for (const Case& C : Cases) {
        const vo::Par_Gen Set = Load_Bytes(Root_With(C.Inner));
        EXPECT_EQ(Set.Device_Type_Type, C.Device_Type) << C.Inner;
        EXPECT_EQ(Set.DATA_RTU, C.Data_RTU) << C.Inner;
        EXPECT_EQ(vo::Entry_Text(vo::Par_List::Data_Bits, Set.Device_Type_Type, Set.DATA_RTU),
                  QString::fromLatin1(C.Data_Text))
            << C.Inner;
        // In every case here DATA_ASCII defaults to the last index of the type's list, for example
        // 1 in the two-entry list of type 1.
        EXPECT_EQ(Set.DATA_ASCII, vo::Data_Bits_List(Set.Device_Type_Type).size() - 1) << C.Inner;
    }
}

TEST(Load_Par_Gen, A_Value_With_Nothing_Chosen_Is_Saved_As_Minus_One) {
    // A loaded index outside its list is saved as -1, not as the 9 read from the file.
    const vo::Par_Gen Set = Load_Bytes(Root_With("<BAUD_RTU>9</BAUD_RTU>"));
    EXPECT_TRUE(vo::Par_Gen_Bytes(Set).contains("<BAUD_RTU>-1</BAUD_RTU>"));
}
