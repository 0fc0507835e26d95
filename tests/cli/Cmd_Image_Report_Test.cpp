/*
 * Runs the inspect command on image files and checks its report, exit code, error lines and that
 * the file is left unchanged. Images come from vo::Build_Image on parameter XML written to a
 * temporary folder: either the shared fixture or a small inline one, some then edited byte by
 * byte. A 2048-byte file is read as a bankK image, whose last four bytes hold a byte-sum checksum.
 * A 4- or 19-byte file is read as a bank image, whose first byte must be 4. Each case writes its
 * bytes to a fresh image.bin, so inspect can only go by size.
 */
#include "Cli_Run.h"
#include "Qt_Print.h"
#include "image/Image_Builder.h"

namespace {

using vo_test::Read_All;
using vo_test::Run_Cli;
using vo_test::Run_Result;
using vo_test::Shown;
using vo_test::Test_Data;
using vo_test::Write_All;

// The images the builder makes from Par_Gen; empty: a configuration without parameter file.
vo::Config_Image Built(const QByteArray& Par_Gen) {
    // The folder and the file in it are removed when Built returns; they only need to last through
    // Build_Image. With an empty Par_Gen no file is written, so the builder gets a path with
    // nothing behind it.
    const QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("ParGen.xml"));
    if (!Par_Gen.isEmpty())
        Write_All(Path, Par_Gen);
    const vo::Image_Build Build = vo::Build_Image(Path);
    // A failed build is reported here and an empty Config_Image is returned, so the calling test
    // goes on and fails on its own comparisons.
    EXPECT_TRUE(Build) << Build.Error().toStdString();
    return Build ? *Build : vo::Config_Image{};
}

const vo::Config_Image& Fixture_Image() {
    // A function-local static: the fixture XML is read and built once, on first use, and every
    // test in the binary shares the result.
    static const vo::Config_Image Image = Built(Test_Data("image/ParGen.xml"));
    return Image;
}

// Stores the byte sum of the first 2044 bytes as the checksum, as a tool that edits a block would.
QByteArray With_Checksum(QByteArray Block) {
    // Each byte counts as unsigned 0..255 and the sum wraps modulo 2^32; the block must hold at
    // least 2048 bytes.
    std::uint32_t Sum = 0;
    for (qsizetype I = 0; I < 2044; ++I)
        Sum += static_cast<std::uint8_t>(Block[I]);
    // Stores the sum little-endian in bytes 2044..2047: a sum of 2738, hex 0AB2, gives B2 0A 00
    // 00.
    for (int I = 0; I < 4; ++I)
        Block[2044 + I] = static_cast<char>(Sum >> (8 * I));
    return Block;
}

QByteArray Hand_Edited_BankK() {
    // Starts from the images built without a parameter file, so every byte not set below holds
    // what a build writes.
    QByteArray Block = Built(QByteArray()).BankK_Bytes();
    Block[0] = 0x11;    // a preset
    Block[100] = 0x01;  // reserved
    Block[101] = 0x02;  // reserved
    Block[443] = 0x07;  // the fixed data-bit byte after the slots
    Block[1339] = 0x21; // Mode_1 and a bit a build never sets
    // The checksum is recomputed after the edits, so inspect accepts the block and reports the
    // edited fields instead of failing on the sum.
    return With_Checksum(Block);
}

// Every image file is given the same neutral name: inspect tells them apart by size alone.
struct Image_File {
    // Writes the bytes as soon as the object exists; Path is ready by then because members are
    // initialised in declaration order.
    explicit Image_File(const QByteArray& Bytes) { Write_All(Path, Bytes); }

    QTemporaryDir Dir;
    // Must stay below Dir: its initialiser calls Dir.filePath, which needs Dir already
    // constructed.
    QString Path = Dir.filePath(QStringLiteral("image.bin"));
};

} // namespace

// Each report is compared byte for byte with a stored text under the test data folder.
TEST(Cli_Inspect, Prints_Every_Field_Of_An_Image) {
    const struct {
        QByteArray Bytes;
        const char* Expected;
    } Cases[] = {
        {Fixture_Image().BankK_Bytes(), "cli/Report_BankK.txt"},
        // Both sides share the RS232 slot.
        {Built(QByteArray()).BankK_Bytes(), "cli/Report_BankK_Default.txt"},
        // RTU on RS232, a baud index that is no rate, codes outside their lists, no gateway.
        {Built("<Par_Gen><MODE_DEV>0</MODE_DEV><SER_RTU>0</SER_RTU><BAUD_RTU>7</BAUD_RTU><PAR_RTU>0</PAR_RTU>"
               "<TO_RTU>70000</TO_RTU><SER_ASCII>1</SER_ASCII><BAUD_ASCII>9</BAUD_ASCII><PAR_ASCII>-1</"
               "PAR_ASCII>"
               "<TO_ASCII>300</TO_ASCII><STOP_ASCII>3</STOP_ASCII><Ethernet_IP1>300</Ethernet_IP1>"
               "<Ethernet_EN_GAT>0</Ethernet_EN_GAT></Par_Gen>")
             .BankK_Bytes(),
         "cli/Report_BankK_Odd_Values.txt"},
        {Hand_Edited_BankK(), "cli/Report_BankK_Hand_Edited.txt"},
        {Fixture_Image().Bank_Bytes(), "cli/Report_Bank.txt"},
        {Built(QByteArray()).Bank_Bytes(), "cli/Report_Bank_Header.txt"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Expected);
        // A fresh folder per case, removed at the end of the iteration.
        const Image_File File(Case.Bytes);
        const Run_Result Result = Run_Cli({QStringLiteral("inspect"), File.Path});
        EXPECT_EQ(Result.Exit_Code, 0);
        EXPECT_EQ(Result.Out.toUtf8(), Test_Data(Case.Expected));
        EXPECT_EQ(Result.Err_Lines, QStringList());
        // inspect only reads: the file must hold the same bytes afterwards.
        EXPECT_EQ(Read_All(File.Path), Case.Bytes);
    }
}

// Flipping the low bit of one byte moves either the byte sum or the stored checksum by one, so the
// two differ. inspect then exits with 1 while still printing the full report.
TEST(Cli_Inspect, One_Changed_Byte_Fails_The_Checksum) {
    // The fixture's checksum is 2738; each case flips the low bit of one byte.
    const struct {
        const char* Name;
        int Offset;
        std::uint32_t Stored;
        std::uint32_t Byte_Sum;
    } Cases[] = {
        {"IP_Address", 40, 2738, 2739},   // 10 -> 11
        {"Mode_Flags", 1339, 2738, 2737}, // 7 -> 6
        {"reserved", 100, 2738, 2739},
        {"checksum", 2044, 2739, 2738},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        QByteArray Bytes = Fixture_Image().BankK_Bytes();
        // XOR with 0x01 flips the low bit. At offset 2044 the low byte of the stored 2738 (hex B2)
        // becomes B3, so the stored value reads 2739 while the sum over bytes 0..2043 stays 2738.
        Bytes[Case.Offset] = static_cast<char>(Bytes[Case.Offset] ^ 0x01);
        const Image_File File(Bytes);

        const Run_Result Result = Run_Cli({QStringLiteral("inspect"), File.Path});
        EXPECT_EQ(Result.Exit_Code, 1);
        // The report names the kind and size first and ends with the checksum line giving both
        // numbers.
        EXPECT_TRUE(Result.Out.startsWith(QStringLiteral("bankK.bin, 2048 bytes\nIP_Address ")));
        EXPECT_TRUE(Result.Out.endsWith(QStringLiteral("\nChecksum           %1, the byte sum is %2\n")
                                            .arg(Case.Stored)
                                            .arg(Case.Byte_Sum)))
            << Result.Out.toStdString();
        EXPECT_EQ(Result.Err_Lines,
                  QStringList{QStringLiteral("vo40913-cli: \"%1\": the checksum %2 does not "
                                             "match the byte sum %3")
                                  .arg(Shown(File.Path))
                                  .arg(Case.Stored)
                                  .arg(Case.Byte_Sum)});
    }
}

// Two bank files whose first byte is not 4: a 4-byte file holding 5, and the fixture's bank image
// with its first byte set to 0.
TEST(Cli_Inspect, A_Bank_Header_Other_Than_4_Fails) {
    QByteArray Stream = Fixture_Image().Bank_Bytes();
    Stream[0] = 0;
    for (const QByteArray& Bytes : {QByteArray::fromHex("05000000"), Stream}) {
        SCOPED_TRACE(Bytes.toHex().toStdString());
        const Image_File File(Bytes);
        const Run_Result Result = Run_Cli({QStringLiteral("inspect"), File.Path});
        EXPECT_EQ(Result.Exit_Code, 1);
        // The report is still printed, with the file's own size in its first line.
        EXPECT_TRUE(Result.Out.startsWith(QStringLiteral("bank.bin, %1 bytes\nHeader ").arg(Bytes.size())));
        EXPECT_EQ(Result.Err_Lines,
                  QStringList{QStringLiteral("vo40913-cli: \"%1\": the header holds %2, not 4")
                                  .arg(Shown(File.Path))
                                  .arg(static_cast<int>(Bytes[0]))});
    }
}

// Size is checked first, so nothing goes to stdout; above 2048 the message gives no exact size, as
// both 2049 and 100000 show.
TEST(Cli_Inspect, A_File_Of_Another_Size_Is_Neither_Image) {
    const struct {
        int Size;
        const char* Told;
    } Cases[] = {{0, "0"},
                 {3, "3"},
                 {5, "5"},
                 {18, "18"},
                 {20, "20"},
                 {2047, "2047"},
                 {2049, "more than 2048"},
                 {100000, "more than 2048"}};
    // leftJustified with truncation cuts the 2048-byte fixture down to Size, or pads it with zero
    // bytes up to Size.
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Size);
        // Sizes next to a valid one, cut from or padded onto a good image.
        const Image_File File(Fixture_Image().BankK_Bytes().leftJustified(Case.Size, '\0', true));
        const Run_Result Result = Run_Cli({QStringLiteral("inspect"), File.Path});
        EXPECT_EQ(Result.Exit_Code, 1);
        EXPECT_TRUE(Result.Out.isEmpty());
        EXPECT_EQ(Result.Err_Lines,
                  QStringList{
                      QStringLiteral("vo40913-cli: \"%1\" holds %2 bytes; a bankK.bin holds 2048, a bank.bin "
                                     "4 or 19")
                          .arg(Shown(File.Path), QLatin1String(Case.Told))});
    }
}

TEST(Cli_Inspect, A_File_That_Cannot_Be_Read_Is_Named) {
    const QTemporaryDir Dir;
    // A path with nothing behind it and a directory both fail to read.
    for (const QString& Path : {Dir.filePath(QStringLiteral("bankK.bin")), Dir.path()}) {
        const Run_Result Result = Run_Cli({QStringLiteral("inspect"), Path});
        EXPECT_EQ(Result.Exit_Code, 1) << Path.toStdString();
        EXPECT_TRUE(Result.Out.isEmpty());
        ASSERT_EQ(Result.Err_Lines.size(), 1);
        // Only the start of the line is compared; the read error after the colon is not checked.
        EXPECT_TRUE(Result.Err_Lines.first().startsWith(
            QStringLiteral("vo40913-cli: Cannot read \"%1\": ").arg(Shown(Path))))
            << Result.Err_Lines.first().toStdString();
    }
}

// A wrong number of operands is a usage error: exit code 2, the reason, then the usage line.
TEST(Cli_Inspect, Wants_Exactly_One_File) {
    const Image_File File(Fixture_Image().BankK_Bytes());
    const struct {
        QStringList Args;
        const char* Reason;
    } Cases[] = {{{QStringLiteral("inspect")}, "vo40913-cli: no FILE given"},
                 {{QStringLiteral("inspect"), File.Path, File.Path}, "vo40913-cli: one FILE only, not 2"}};
    for (const auto& Case : Cases) {
        const Run_Result Result = Run_Cli(Case.Args);
        EXPECT_EQ(Result.Exit_Code, 2);
        EXPECT_TRUE(Result.Out.isEmpty());
        EXPECT_EQ(Result.Err_Lines,
                  (QStringList{QString::fromUtf8(Case.Reason),
                               QStringLiteral("Usage: vo40913-cli inspect [--json] FILE")}));
    }
}
