/*
 * Runs the "inspect" command: it reads a file no longer than BankK_Size and tells a bankK.bin from
 * a bank.bin by size. Fields print either as aligned label/value lines or, with --json, as the
 * list from Image_Fields. The text path tries Decode_BankK, then Decode_Bank, and refuses any
 * other size with a message naming the valid sizes. Image_Problem is checked only after the fields
 * are printed, so a damaged image still shows its contents before the command fails. The
 * formatting helpers turn raw codes into words from the parameter lists and mark values those
 * lists do not know.
 */
#include "Cli_Config.h"
#include "Cli_Json.h"
#include "Commands.h"
#include "image/Bank_Layout.h"
#include "image/Image_Decode.h"
#include "image/Image_Fields.h"
#include "params/Par_Gen.h"
#include "util/File_Read.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <algorithm>

namespace vo {

namespace {

// The baud rate, parity and operation mode lists are the same for both device types.
constexpr int Any_Device_Type = 1;

// Labels line up, so that two outputs compare line by line.
void Line(QTextStream& Out, const QString& Label, const QString& Value) {
    // leftJustified pads to 18 characters without cutting, so a longer label pushes its value to
    // the right instead of being truncated.
    Out << Label.leftJustified(18) << ' ' << Value << '\n';
}

// The four bytes print as decimals in array order, index 0 first.
QString Dotted(const std::array<std::uint8_t, 4>& Address) {
    return QStringLiteral("%1.%2.%3.%4").arg(Address[0]).arg(Address[1]).arg(Address[2]).arg(Address[3]);
}

// Pairs a single-bit mask with the name Flags_Text prints for it.
struct Flag_Name {
    std::uint8_t Bit;
    const char* Name;
};

constexpr Flag_Name Flag_Names[] = {
    {Mode_Bit_Mode_1, "Mode_1"},
    {Mode_Bit_RTU_RS485, "RTU_RS485"},
    {Mode_Bit_ASCII_RS485, "ASCII_RS485"},
};

// "0x07 Mode_1 RTU_RS485 ASCII_RS485"; a bit that a build never sets is shown as such.
QString Flags_Text(std::uint8_t Flags) {
    // Two hex digits, zero padded: a value of 7 gives "0x07".
    QString Text = QStringLiteral("0x%1").arg(Flags, 2, 16, QLatin1Char('0'));
    // Bits are tested from low to high, so names appear in bit order.
    for (int Bit = 0; Bit < 8; ++Bit) {
        const auto Mask = static_cast<std::uint8_t>(1u << Bit);
        if (!(Flags & Mask))
            continue;
        const auto Known = std::find_if(std::begin(Flag_Names), std::end(Flag_Names),
                                        [Mask](const Flag_Name& F) { return F.Bit == Mask; });
        // A set bit whose mask matches no Flag_Names entry is shown as " Bit_N(never set)", with N
        // its bit position.
        Text += Known != std::end(Flag_Names) ? QStringLiteral(" ") + QLatin1String(Known->Name)
                                              : QStringLiteral(" Bit_%1(never set)").arg(Bit);
    }
    // Zero flags print as "0x00 (none)"; otherwise the hex value and the names stand alone.
    return Flags == 0 ? Text + QStringLiteral(" (none)") : Text;
}

// A code with its meaning, or marked when it has none.
QString Coded(unsigned Code, const QString& Meaning) {
    // Coded(2, "2 stop bits") gives "2 (2 stop bits)"; an empty meaning gives, for example, "5
    // (unknown code)".
    return QStringLiteral("%1 (%2)").arg(Code).arg(Meaning.isEmpty() ? QStringLiteral("unknown code")
                                                                     : Meaning);
}

QString Baud_Text(std::uint32_t Baud) {
    const QString Rate = QString::number(Baud);
    // The decimal text is looked up among the baud list entries; a rate missing from that list is
    // still printed, followed by " (not a baud rate)".
    const bool Known = List_Entries(Par_List::Baudrate, Any_Device_Type).contains(Rate);
    return Known ? Rate : Rate + QStringLiteral(" (not a baud rate)");
}

QString Stop_Bits_Text(std::uint8_t Code) {
    // Only codes 0 and 2 have a meaning here; code 1, for example, prints as "1 (unknown code)".
    switch (Code) {
    case 0:
        return Coded(Code, QStringLiteral("1 stop bit"));
    case 2:
        return Coded(Code, QStringLiteral("2 stop bits"));
    default:
        return Coded(Code, QString());
    }
}

// Offsets as runs: "0-3, 12, 58-399".
QString Offset_Runs(const QList<int>& Offsets) {
    // Runs are built only from neighbours in the list order: [0,1,2,3,12] gives "0-3, 12". An
    // unsorted list produces more, shorter runs, and an empty list gives "".
    QStringList Runs;
    for (qsizetype I = 0; I < Offsets.size();) {
        qsizetype Last = I;
        // Last moves on while the next offset is exactly one more than the current one.
        while (Last + 1 < Offsets.size() && Offsets[Last + 1] == Offsets[Last] + 1)
            ++Last;
        Runs.append(Last == I ? QString::number(Offsets[I])
                              : QStringLiteral("%1-%2").arg(Offsets[I]).arg(Offsets[Last]));
        // Scanning resumes after the run, so each offset lands in exactly one run.
        I = Last + 1;
    }
    return Runs.join(QStringLiteral(", "));
}

void Print_Slots(QTextStream& Out, const BankK_Contents& K) {
    // Every slot is visited, but one that neither the RTU nor the ASCII side uses is skipped.
    for (std::size_t Slot = 0; Slot < Serial_Slot_Count; ++Slot) {
        QStringList Sides;
        // Both checks can hit the same slot, and then both side names are listed.
        if (K.RTU_Slot() == Slot)
            Sides.append(QStringLiteral("Modbus RTU"));
        if (K.ASCII_Slot() == Slot)
            Sides.append(QStringLiteral("Modbus ASCII"));
        if (Sides.isEmpty())
            continue;
        // Only RS232_Slot is labelled RS232; every other slot index is labelled RS485.
        QString Users = Sides.join(QStringLiteral(" and ")) +
                        (Slot == RS232_Slot ? QStringLiteral(" on RS232") : QStringLiteral(" on RS485"));
        // Both sides share the RS232 slot; the Modbus ASCII values are written last.
        if (Sides.size() > 1)
            Users += QStringLiteral(", the Modbus ASCII values");
        const Serial_Slot& S = K.Serial[Slot];
        Line(Out, QStringLiteral("Slot %1").arg(Slot), Users);
        Line(Out, QStringLiteral("  Serial_Baud"), Baud_Text(S.Baud));
        Line(Out, QStringLiteral("  Serial_Parity"),
             Coded(S.Parity, Entry_Text(Par_List::Parity, Any_Device_Type, S.Parity)));
        Line(Out, QStringLiteral("  Serial_Stop_Bits"), Stop_Bits_Text(S.Stop_Bits));
        Line(Out, QStringLiteral("  Serial_Data_Bits"), QString::number(S.Data_Bits));
    }
}

void Report_BankK(Cli_Context& Context, const BankK_Contents& K) {
    QTextStream& Out = Context.Out;
    Out << "bankK.bin, " << BankK_Size << " bytes\n";
    Line(Out, QStringLiteral("IP_Address"), Dotted(K.IP_Address));
    Line(Out, QStringLiteral("Subnet_Mask"), Dotted(K.Subnet_Mask));
    Line(Out, QStringLiteral("Gateway"), Dotted(K.Gateway));
    Line(Out, QStringLiteral("Mode_Flags"), Flags_Text(K.Mode_Flags));
    // The operation mode is derived from one bit: with Mode_Bit_Mode_1 set, entry 1 of the list is
    // shown, otherwise entry 0.
    Line(Out, QStringLiteral("Operation mode"),
         Entry_Text(Par_List::Operation_Mode, Any_Device_Type, K.Mode_Flags & Mode_Bit_Mode_1 ? 1 : 0));
    Line(Out, QStringLiteral("RTU_Timeout"), QStringLiteral("%1 ms").arg(K.RTU_Timeout));
    Line(Out, QStringLiteral("ASCII_Timeout"), QStringLiteral("%1 ms").arg(K.ASCII_Timeout));
    Print_Slots(Out, K);
    // Offsets of fixed bytes that differ from the layout are grouped into runs; none means the
    // layout is intact.
    Line(Out, QStringLiteral("Fixed bytes"),
         K.Changed_Fixed_Bytes.isEmpty()
             ? QStringLiteral("as laid out")
             : QStringLiteral("changed at ") + Offset_Runs(K.Changed_Fixed_Bytes));
    // The stored checksum is shown against the computed byte sum, so a mismatch shows both
    // numbers.
    Line(Out, QStringLiteral("Checksum"),
         K.Checksum_Matches() ? QStringLiteral("%1, matches the byte sum").arg(K.Checksum)
                              : QStringLiteral("%1, the byte sum is %2").arg(K.Checksum).arg(K.Byte_Sum));
}

void Report_Bank(Cli_Context& Context, qsizetype Size, const QList<Bank_Value>& Values) {
    // Size is the byte count actually read, which tells the two bank.bin lengths apart in the
    // output.
    Context.Out << "bank.bin, " << Size << " bytes\n";
    for (const Bank_Value& Value : Values)
        Line(Context.Out, Value.Name, QString::number(Value.Value));
}

// The fields as JSON; valid is false (and the exit status 1) where the text report fails.
int Inspect_Json(Cli_Context& Context, const QString& File_Name, const QByteArray& Bytes,
                 const QList<Image_Field>& Fields) {
    // The kind is decided by size alone: exactly BankK_Size is bankK.bin, and every other size is
    // labelled bank.bin.
    const bool BankK = static_cast<std::size_t>(Bytes.size()) == BankK_Size;
    // Uses the same Image_Problem test that ends the text path, so "valid" and the exit status
    // agree with the text report.
    const bool Valid = Image_Problem(Bytes).isEmpty();
    QJsonArray Array;
    for (const Image_Field& Field : Fields)
        Array.append(
            QJsonObject{{QStringLiteral("name"), Field.Name}, {QStringLiteral("value"), Field.Value}});
    Print_Json(Context,
               {{QStringLiteral("file"), File_Name},
                {QStringLiteral("kind"), BankK ? QStringLiteral("bankK.bin") : QStringLiteral("bank.bin")},
                {QStringLiteral("size"), Bytes.size()},
                {QStringLiteral("valid"), Valid},
                {QStringLiteral("fields"), Array}});
    return Valid ? Exit_Ok : Exit_Failed;
}

// inspect FILE: a bankK.bin or a bank.bin, told apart by size, field by field. A bankK.bin whose
// checksum does not match, or a bank.bin whose header is not 4, fails after the fields are shown.
int Run_Inspect(Cli_Context& Context) {
    const bool Json = Context.Is_Set("json");
    // Native separators are used only for display; the file is read using the argument exactly as
    // given.
    const QString File_Name = QDir::toNativeSeparators(Context.Args.first());
    // The largest image is the bound: a longer file is no image, whatever it holds.
    const File_Bytes Read = Read_File_Bounded(Context.Args.first(), BankK_Size);
    // Too_Large is not fatal here: the command carries on with no bytes, so the size message below
    // can say "more than" the bound.
    if (!Read && Read.Kind() != Failure_Kind::Too_Large) {
        Context.Problem() << Read.Error() << '\n';
        return Exit_Failed;
    }
    // On Too_Large the bytes are empty, so neither decoder accepts them and the size message is
    // printed.
    const QByteArray Bytes = Read ? *Read : QByteArray();
    // In JSON mode Image_Fields decides; when it gives no fields, the command carries on down the
    // text path below.
    if (const std::optional<QList<Image_Field>> Fields = Json ? Image_Fields(Bytes) : std::nullopt)
        return Inspect_Json(Context, File_Name, Bytes, *Fields);
    if (const std::optional<BankK_Contents> K = Decode_BankK(Bytes)) {
        Report_BankK(Context, *K);
    } else if (const std::optional<QList<Bank_Value>> Values = Decode_Bank(Bytes)) {
        Report_Bank(Context, Bytes.size(), *Values);
    } else {
        // A file that was too large has no exact size to report, so the bound is named instead.
        const QString Size = Read.Kind() == Failure_Kind::Too_Large
                                 ? QStringLiteral("more than %1").arg(BankK_Size)
                                 : QString::number(Bytes.size());
        Context.Problem() << '"' << File_Name << "\" holds " << Size << " bytes; a bankK.bin holds "
                          << BankK_Size << ", a bank.bin " << Bank_Header_Size << " or " << Bank_Stream_Size
                          << '\n';
        return Exit_Failed;
    }
    // The image problem is checked after the report, so a damaged image shows its fields before
    // the command fails.
    if (const QString Problem = Image_Problem(Bytes); !Problem.isEmpty()) {
        Context.Problem() << '"' << File_Name << "\": " << Problem << '\n';
        return Exit_Failed;
    }
    return Exit_Ok;
}

} // namespace

const Cli_Command& Inspect_Command() {
    // Built once on first call; the returned reference stays valid for the rest of the program.
    static const Cli_Command Command{
        .Name = QStringLiteral("inspect"),
        .Usage = QStringLiteral("inspect [--json] FILE"),
        .Summary = QStringLiteral("show the fields of a bankK.bin or bank.bin (told apart by size)"),
        .Options = {Json_Option("the fields and whether the image is valid")},
        .Arguments = {QStringLiteral("FILE")},
        .Examples = {QStringLiteral("inspect \"PROJECTS/Plant 1/bin/bankK.bin\"")},
        .Run = Run_Inspect,
    };
    return Command;
}

} // namespace vo
