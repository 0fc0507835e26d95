/*
 * Writes a JSON object, indented, to the context's standard output stream.
 */
#include "Cli_Json.h"

#include <QJsonDocument>

namespace vo {

void Print_Json(Cli_Context& Context, const QJsonObject& Object) {
    Context.Out << QString::fromUtf8(QJsonDocument(Object).toJson(QJsonDocument::Indented));
}

} // namespace vo
