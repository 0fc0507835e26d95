#pragma once

#include "util/Result.h"

#include <QString>
#include <array>

namespace vo {

// The four parts of a dotted IPv4 text, each trimmed, when all four convert to integers from 0 to
// 255; the fourth part is everything after the third full stop. Else an Invalid failure.
using IP_Parts = std::array<QString, 4>;
Result<IP_Parts> Split_IP_Address(const QString& Text);

// The device address text: the four address fields joined with "." exactly as typed.
QString Join_IP_Address(const QString& A, const QString& B, const QString& C, const QString& D);

} // namespace vo
