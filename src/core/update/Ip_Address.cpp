/*
 * Splits a dotted IPv4 text into four trimmed parts, each checked to be 0 to 255, and joins four
 * parts back with full stops.
 */
#include "Ip_Address.h"

#include "util/Text_Convert.h"

#include <algorithm>

namespace vo {

namespace {

// Part := the trimmed text before the first full stop of S, S := the trimmed text after it.
bool Split_Off(QString& S, QString& Part) {
    const qsizetype Stop = S.indexOf(u'.');
    if (Stop < 0)
        return false;
    Part = Trim_Text(S.left(Stop));
    S = Trim_Text(S.mid(Stop + 1));
    return true;
}

bool Is_Byte(const QString& Part) {
    // Text that is not an integer takes 1000, which the range test then refuses.
    const int Value = Text_To_Int_Def(Part, 1000);
    return Value >= 0 && Value <= 255;
}

} // namespace

Result<IP_Parts> Split_IP_Address(const QString& Text) {
    IP_Parts Parts;
    QString S = Trim_Text(Text);
    // " 10 . 0.0.1 " gives "10", "0", "0" and "1"; a text with fewer than three full stops fails
    // at once.
    if (Split_Off(S, Parts[0]) && Split_Off(S, Parts[1]) && Split_Off(S, Parts[2])) {
        Parts[3] = S;
        if (std::all_of(Parts.begin(), Parts.end(), Is_Byte))
            return Parts;
    }
    return Failure(QStringLiteral("\"%1\" is not a dotted IPv4 address").arg(Text), Failure_Kind::Invalid);
}

QString Join_IP_Address(const QString& A, const QString& B, const QString& C, const QString& D) {
    return A + u'.' + B + u'.' + C + u'.' + D;
}

} // namespace vo
