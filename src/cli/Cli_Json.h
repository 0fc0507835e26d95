#pragma once

#include "Cli_Context.h"

#include <QJsonObject>

namespace vo {

// Prints Object as one indented JSON document (UTF-8) on standard output.
void Print_Json(Cli_Context& Context, const QJsonObject& Object);

} // namespace vo
