/*
 * Checks the decoders of the two device images built from the fixture ParGen.xml. Decode_BankK
 * turns the 2048-byte bankK.bin into named fields, a checksum verdict and a list of changed fixed
 * bytes. Decode_Bank turns a 4- or 19-byte bank.bin into name and value pairs. Image_Problem turns
 * either kind of image into one line naming what is wrong, or an empty string. Each test starts
 * from the built fixture image and alters copies of its bytes.
 */
#include "Par_Gen_Fixture.h"
#include "Qt_Print.h"
#include "image/Image_Decode.h"

#include <gtest/gtest.h>

namespace {

// Built once on first use and shared by every test here, so tests copy its byte arrays before
// editing them.
const vo::Config_Image& Fixture_Image() {
    static const vo::Config_Image Image = vo_test::Build_Ok(vo_test::Test_Data_Path("image/ParGen.xml"));
    return Image;
}

// Sets one byte and keeps the checksum right, as a file from elsewhere might.
QByteArray With_Byte(QByteArray Bytes, int Offset, std::uint8_t Value) {
    const auto Old = static_cast<std::uint8_t>(Bytes[Offset]);
    Bytes[Offset] = static_cast<char>(Value);
    // The checksum is a 16-bit little-endian value in bytes 2044 and 2045, and swapping Old for
    // Value moves it by their difference: a stored 0x1234 with a byte going from 0x00 to 0x91
    // becomes 0x12C5. Unsigned wrap-around and the char casts keep only the low 16 bits, so a sum
    // that falls below zero or rises past 0xFFFF still comes out right modulo 65536.
    const std::uint32_t Sum =
        static_cast<std::uint8_t>(Bytes[2044]) + 256u * static_cast<std::uint8_t>(Bytes[2045]) - Old + Value;
    Bytes[2044] = static_cast<char>(Sum & 0xFF);
    Bytes[2045] = static_cast<char>(Sum >> 8);
    return Bytes;
}

} // namespace

TEST(Decode_BankK, Reads_Every_Named_Field) {
    const std::optional<vo::BankK_Contents> K = vo::Decode_BankK(Fixture_Image().BankK_Bytes());
    ASSERT_TRUE(K);
    EXPECT_EQ(K->IP_Address, (std::array<std::uint8_t, 4>{10, 1, 2, 3}));
    EXPECT_EQ(K->Subnet_Mask, (std::array<std::uint8_t, 4>{255, 255, 0, 0}));
    EXPECT_EQ(K->Gateway, (std::array<std::uint8_t, 4>{10, 1, 0, 254}));
    EXPECT_EQ(K->Serial[0], (vo::Serial_Slot{9600, 2, 2, 8}));
    EXPECT_EQ(K->Serial[2], (vo::Serial_Slot{57600, 1, 0, 7}));
    EXPECT_EQ(K->Mode_Flags, 0x07);
    EXPECT_EQ(K->RTU_Slot(), 0u);
    EXPECT_EQ(K->ASCII_Slot(), 2u);
    EXPECT_EQ(K->RTU_Timeout, 1000);
    EXPECT_EQ(K->ASCII_Timeout, 2500);
    EXPECT_TRUE(K->Checksum_Matches());
    EXPECT_TRUE(K->Changed_Fixed_Bytes.isEmpty());
}

TEST(Decode_BankK, Slots_In_Use_Follow_The_Mode_Flags) {
    // Writing 0x01 to byte 1339 puts both protocols on RS232_Slot, and With_Byte keeps the
    // checksum matching, so only the slot choice differs from the fixture.
    const QByteArray Both_RS232 = With_Byte(Fixture_Image().BankK_Bytes(), 1339, 0x01);
    const std::optional<vo::BankK_Contents> K = vo::Decode_BankK(Both_RS232);
    ASSERT_TRUE(K);
    EXPECT_EQ(K->RTU_Slot(), vo::RS232_Slot);
    EXPECT_EQ(K->ASCII_Slot(), vo::RS232_Slot);
    EXPECT_TRUE(K->Checksum_Matches());
}

TEST(Decode_BankK, Finds_A_Bad_Checksum_And_Changed_Fixed_Bytes) {
    QByteArray Bytes = Fixture_Image().BankK_Bytes();
    // This raises only the stored low checksum byte. Byte_Sum stays where it was, which shows the
    // sum is taken without the checksum bytes.
    Bytes[2044] = static_cast<char>(Bytes[2044] + 1);
    std::optional<vo::BankK_Contents> K = vo::Decode_BankK(Bytes);
    ASSERT_TRUE(K);
    EXPECT_FALSE(K->Checksum_Matches());
    EXPECT_EQ(K->Byte_Sum + 1, K->Checksum);

    // A preset, a reserved byte and the fixed data-bit byte after the slots, checksum kept right.
    Bytes = With_Byte(With_Byte(With_Byte(Fixture_Image().BankK_Bytes(), 0, 0x91), 1000, 1), 443, 7);
    K = vo::Decode_BankK(Bytes);
    ASSERT_TRUE(K);
    EXPECT_TRUE(K->Checksum_Matches());
    // The offsets come back in ascending order, not in the order the edits were made.
    EXPECT_EQ(K->Changed_Fixed_Bytes, (QList<int>{0, 443, 1000}));
}

TEST(Decode_BankK, Refuses_A_Wrong_Size) {
    // 2048 is the only size accepted. The bank.bin sizes 4 and 19, and the sizes one either side
    // of 2048, are refused alike.
    for (const int Size : {0, 4, 19, 2047, 2049}) {
        EXPECT_FALSE(vo::Decode_BankK(QByteArray(Size, '\0'))) << Size;
    }
}

TEST(Decode_Bank, Names_Each_Field) {
    const std::optional<QList<vo::Bank_Value>> Values = vo::Decode_Bank(Fixture_Image().Bank_Bytes());
    ASSERT_TRUE(Values);
    QStringList Lines;
    for (const vo::Bank_Value& V : *Values)
        Lines.append(QStringLiteral("%1=%2").arg(V.Name).arg(V.Value));
    // Joining the pairs checks names, values and their order in a single comparison.
    EXPECT_EQ(Lines.join(u' '),
              QStringLiteral("Header=4 MODE_DEV=1 SER_RTU=1 BAUD_RTU=3 PAR_RTU=2 TO_RTU=1000 "
                             "SER_ASCII=1 BAUD_ASCII=6 PAR_ASCII=1 TO_ASCII=2500 "
                             "DATA_RTU=1 STOP_RTU=2 DATA_ASCII=0 STOP_ASCII=0"));

    const std::optional<QList<vo::Bank_Value>> Header = vo::Decode_Bank(QByteArray::fromHex("04000000"));
    ASSERT_TRUE(Header);
    ASSERT_EQ(Header->size(), 1);
    EXPECT_EQ(Header->front().Name, QStringLiteral("Header"));

    // Only 4 and 19 bytes pass; the sizes next to them and the bankK.bin size are refused.
    for (const int Size : {0, 3, 5, 18, 20, 2048})
        EXPECT_FALSE(vo::Decode_Bank(QByteArray(Size, '\0'))) << Size;
}

// What makes an image one a device takes: the byte sum of a bankK.bin, the header of a bank.bin,
// and a size of one of the two.
TEST(Image_Problem, Names_What_Is_Wrong_And_Nothing_For_A_Good_Image) {
    QByteArray Bad_Sum = Fixture_Image().BankK_Bytes();
    Bad_Sum[2044] = static_cast<char>(Bad_Sum[2044] + 1);
    QByteArray Bad_Header = Fixture_Image().Bank_Bytes();
    Bad_Header[0] = 5;
    // Good images of either kind, including a header-only bank.bin, give an empty problem. The
    // checksum case takes its numbers from Decode_BankK, so no sum is hard-coded, and 20 bytes fit
    // neither file.
    const struct {
        QByteArray Bytes;
        QString Problem;
    } Cases[] = {
        {Fixture_Image().BankK_Bytes(), QString()},
        {Fixture_Image().Bank_Bytes(), QString()},
        {QByteArray::fromHex("04000000"), QString()},
        {Bad_Sum, QStringLiteral("the checksum %1 does not match the byte sum %2")
                      .arg(vo::Decode_BankK(Bad_Sum)->Checksum)
                      .arg(vo::Decode_BankK(Bad_Sum)->Byte_Sum)},
        {Bad_Header, QStringLiteral("the header holds 5, not 4")},
        {QByteArray(20, '\0'),
         QStringLiteral("it holds 20 bytes; a bankK.bin holds 2048, a bank.bin 4 or 19")},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(vo::Image_Problem(Case.Bytes), Case.Problem) << Case.Bytes.size();
}
