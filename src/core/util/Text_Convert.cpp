/*
 * Converts text to int, either in decimal or in hexadecimal read as a 32-bit pattern, and trims
 * blanks and control characters. Text_To_Int returns no value for a stray character, a missing
 * digit or an overflow, and Text_To_Int_Def puts a default in its place.
 */
#include "Text_Convert.h"

#include <cstdint>
#include <limits>

namespace vo {

namespace {

int Digit_Value(QChar C, int Base) {
    const char16_t U = C.unicode();
    int Value = -1;
    if (U >= u'0' && U <= u'9')
        Value = U - u'0';
    else if (U >= u'a' && U <= u'f')
        Value = U - u'a' + 10;
    else if (U >= u'A' && U <= u'F')
        Value = U - u'A' + 10;
    // A letter beyond the base, such as 'a' (10) in base 10, is refused like any non-digit.
    return Value < Base ? Value : -1;
}

} // namespace

std::optional<int> Text_To_Int(const QString& Text) {
    qsizetype Pos = 0;
    const qsizetype Length = Text.size();
    while (Pos < Length && Text[Pos] == u' ')
        ++Pos;
    bool Negative = false;
    if (Pos < Length && (Text[Pos] == u'+' || Text[Pos] == u'-')) {
        Negative = Text[Pos] == u'-';
        ++Pos;
    }
    int Base = 10;
    // A single '$', 'x' or 'X', or a leading "0x", selects base 16. The sign comes first, so
    // "-$10" gives -16.
    if (Pos < Length && (Text[Pos] == u'$' || Text[Pos] == u'x' || Text[Pos] == u'X')) {
        Base = 16;
        ++Pos;
    } else if (Pos + 1 < Length && Text[Pos] == u'0' && (Text[Pos + 1] == u'x' || Text[Pos + 1] == u'X')) {
        Base = 16;
        Pos += 2;
    }
    // Empty text, blanks alone, or a sign or prefix with no digits after it gives no value.
    if (Pos >= Length)
        return std::nullopt;

    // Hexadecimal digits spell a 32-bit pattern, as in "$FFFFFFFF" for -1; decimal ones a value.
    const std::uint64_t Limit =
        Base == 16 ? 0xFFFFFFFFull
                   : static_cast<std::uint64_t>(std::numeric_limits<int>::max()) + (Negative ? 1 : 0);
    std::uint64_t Value = 0;
    for (; Pos < Length; ++Pos) {
        const int Digit = Digit_Value(Text[Pos], Base);
        if (Digit < 0)
            return std::nullopt;
        Value = Value * static_cast<std::uint64_t>(Base) + static_cast<std::uint64_t>(Digit);
        if (Value > Limit)
            return std::nullopt;
    }
    if (Base == 16) {
        // "$FFFFFFFF" reinterprets as -1, and "-$FFFFFFFF" then gives 1.
        const auto Pattern = static_cast<std::int32_t>(static_cast<std::uint32_t>(Value));
        return Negative ? static_cast<int>(-static_cast<std::int64_t>(Pattern)) : Pattern;
    }
    const auto Signed = static_cast<std::int64_t>(Value);
    // For "-2147483648", Value 2147483648 passes the limit raised by one, and negating it in 64
    // bits before the cast gives INT_MIN.
    return static_cast<int>(Negative ? -Signed : Signed);
}

int Text_To_Int_Def(const QString& Text, int Default) {
    return Text_To_Int(Text).value_or(Default);
}

QString Trim_Text(const QString& Text) {
    return Trim_Text(QStringView(Text)).toString();
}

QStringView Trim_Text(QStringView Text) {
    qsizetype First = 0;
    qsizetype Last = Text.size();
    while (First < Last && Text[First].unicode() <= 32)
        ++First;
    while (Last > First && Text[Last - 1].unicode() <= 32)
        --Last;
    return Text.sliced(First, Last - First);
}

} // namespace vo
