/*
 * Holds four 65536-entry tables of 16-bit values and answers Modbus request PDUs against them.
 * Answer decodes a request, checks it in a fixed order, and then either reads through Get or
 * writes through Set. Both pick their table with Table_Of, from the function code.
 */
#include "Register_Table.h"

namespace vo {

namespace {

constexpr std::size_t Table_Size = 0x10000;

} // namespace

Register_Table::Register_Table()
    : Coils(Table_Size), Inputs(Table_Size), Holding(Table_Size), Input_Registers(Table_Size) {}

std::vector<std::uint16_t>& Register_Table::Table_Of(int Function) {
    // The non-const overload reuses the const switch, so the two cannot pick different tables.
    return const_cast<std::vector<std::uint16_t>&>(std::as_const(*this).Table_Of(Function));
}

const std::vector<std::uint16_t>& Register_Table::Table_Of(int Function) const {
    using namespace Modbus_Function;
    switch (Function) {
    case Read_Coils:
    case Write_Single_Coil:
    case Write_Multiple_Coils:
        return Coils;
    case Read_Discrete_Inputs:
        return Inputs;
    case Read_Input_Registers:
        return Input_Registers;
    // Any other function lands in the holding registers, the register reads and writes among them.
    default:
        return Holding;
    }
}

// Bit functions store each value as 0 or 1: a coil written with 5 holds 1.
void Register_Table::Set(int Function, int Start, const QList<std::uint16_t>& Values) {
    std::vector<std::uint16_t>& Table = Table_Of(Function);
    // The loop stops at the table's end, so values past entry 65535 are dropped rather than
    // written.
    for (int I = 0; I < Values.size() && Start + I < static_cast<int>(Table_Size); ++I)
        Table[static_cast<std::size_t>(Start) + static_cast<std::size_t>(I)] =
            Is_Bit_Function(Function) ? Values[I] != 0 : Values[I];
}

QList<std::uint16_t> Register_Table::Get(int Function, int Start, int Count) const {
    const std::vector<std::uint16_t>& Table = Table_Of(Function);
    QList<std::uint16_t> Values;
    for (int I = 0; I < Count && Start + I < static_cast<int>(Table_Size); ++I)
        Values.append(Table[static_cast<std::size_t>(Start) + static_cast<std::size_t>(I)]);
    return Values;
}

QByteArray Register_Table::Answer(const QByteArray& Pdu) {
    const Pdu_Meaning Request = Decode_Request(Pdu);
    if (!Is_Known_Function(Request.Function))
        return Exception_Pdu(Request.Function, Modbus_Exception::Illegal_Function);
    // Checks run in order: an unknown function first, then the count, then the range. For example,
    // Start 65530 with Count 10 reaches 65540 and gives Illegal_Data_Address.
    if (!Request.Valid || Request.Count < 1 || Request.Count > Max_Count(Request.Function))
        return Exception_Pdu(Request.Function, Modbus_Exception::Illegal_Data_Value);
    if (Request.Start + Request.Count > static_cast<int>(Table_Size))
        return Exception_Pdu(Request.Function, Modbus_Exception::Illegal_Data_Address);
    if (!Is_Write_Function(Request.Function))
        return Read_Response_Pdu(Request.Function, Get(Request.Function, Request.Start, Request.Count));
    Set(Request.Function, Request.Start, Request.Values);
    // The reply echoes the request's own values, not what the table now holds.
    return Write_Response_Pdu({Request.Function, Request.Start, Request.Count, Request.Values});
}

} // namespace vo
