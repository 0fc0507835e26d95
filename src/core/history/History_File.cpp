/*
 * Keeps the update history as one compact JSON record per line in History/history.jsonl under a
 * project. Reading checks the place, reads at most History_File_Limit bytes and parses each line
 * separately, collecting bad lines as problems instead of failing. Every write reads the whole
 * file, changes the bytes in memory and saves them back through Save_Configuration_File. The
 * change either appends a record or replaces the line with the same id.
 */
#include "History_File.h"

#include "History_Place.h"
#include "util/Path_Join.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <functional>

namespace vo {

namespace {

// The file's bytes; no file gives none and no error.
Result<QByteArray> Read_Bytes(const QString& Path) {
    const QFileInfo Info(Path);
    if (!Info.exists())
        return QByteArray();
    if (!Info.isFile())
        return Failure(QStringLiteral("\"%1\" is not a regular file").arg(Path));
    // Refusing before reading keeps an oversized file out of memory.
    if (Info.size() > History_File_Limit)
        return Failure(QStringLiteral("\"%1\" holds more than %2 bytes").arg(Path).arg(History_File_Limit));
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly))
        return Failure(QStringLiteral("cannot read \"%1\": %2").arg(Path, File.errorString()));
    QByteArray Bytes = File.read(History_File_Limit + 1);
    if (File.error() != QFileDevice::NoError)
        return Failure(QStringLiteral("cannot read \"%1\": %2").arg(Path, File.errorString()));
    return Bytes;
}

QByteArray Record_Line(const Update_Record& Record) {
    // Compact output keeps each record on one line, which the line-by-line parse relies on.
    return QJsonDocument(Record_To_Json(Record)).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

QString History_Folder(const QString& Project_Path) {
    return Join_Path(Project_Path, QStringLiteral("History"));
}

QString History_File_Path(const QString& Project_Path) {
    return Join_Path(History_Folder(Project_Path), QStringLiteral("history.jsonl"));
}

// Returns the first record with the id, or null. The pointer points into Records.
const Update_Record* History::Find(const QString& Id) const {
    for (const Update_Record& Record : Records)
        if (Record.Id == Id)
            return &Record;
    return nullptr;
}

History Parse_History(const QByteArray& Bytes) {
    History Read;
    const QList<QByteArray> Lines = Bytes.split('\n');
    for (qsizetype I = 0; I < Lines.size(); ++I) {
        const QByteArray& Line = Lines[I];
        // Blank lines are skipped, including the empty piece after a final line end.
        if (Line.trimmed().isEmpty())
            continue;
        // Problem line numbers start at 1 and count blank lines too.
        const int Number = static_cast<int>(I + 1);
        QJsonParseError Parse;
        const QJsonDocument Doc = QJsonDocument::fromJson(Line, &Parse);
        // The last line lacks its line end only when a write was cut short.
        const bool Last_Unended = I == Lines.size() - 1;
        if (Parse.error != QJsonParseError::NoError || !Doc.isObject()) {
            // Example: "{…}\n{"id" splits into two pieces. The second is last, so a failed parse
            // there reads "truncated", while a bad line followed by a line end reads "not JSON".
            Read.Problems.append({Number, Last_Unended ? QStringLiteral("truncated")
                                                       : QStringLiteral("not JSON: ") + Parse.errorString()});
            continue;
        }
        // A valid object that is not a valid record is also a problem, and reading goes on with
        // the next line.
        if (Result<Update_Record> Record = Record_From_Json(Doc.object()))
            Read.Records.append(*std::move(Record));
        else
            Read.Problems.append({Number, Record.Error()});
    }
    return Read;
}

QByteArray History_With(QByteArray Bytes, const Update_Record& Record) {
    // Without this, a new record would be glued to a cut-short last line and the parse would lose
    // both.
    if (!Bytes.isEmpty() && !Bytes.endsWith('\n'))
        Bytes.append('\n');
    return Bytes + Record_Line(Record);
}

History Read_History(const QString& Project_Path) {
    // A bad place or an unreadable file gives an empty history with Error_Text set. A missing file
    // gives an empty history and no error.
    if (const Status Sound = Check_History_Place(Project_Path); !Sound) {
        History Read;
        Read.Error_Text = Sound.Error();
        return Read;
    }
    const Result<QByteArray> Bytes = Read_Bytes(History_File_Path(Project_Path));
    if (!Bytes) {
        History Read;
        Read.Error_Text = Bytes.Error();
        return Read;
    }
    return Parse_History(*Bytes);
}

namespace {

// The history file read, changed as a whole and replaced atomically, under the history's rule.
Status Rewrite_History(const QString& Project_Path, const std::function<QByteArray(QByteArray)>& Change) {
    // A missing file reaches Change as empty bytes, so the first append creates the file.
    if (Status Sound = Check_History_Place(Project_Path); !Sound)
        return Sound;
    const QString Path = History_File_Path(Project_Path);
    Result<QByteArray> Read = Read_Bytes(Path);
    if (!Read)
        return Read.Why();
    return Save_Configuration_File(Path, Change(*std::move(Read)), Project_Path);
}

} // namespace

Status Append_Record(const QString& Project_Path, const Update_Record& Record) {
    return Rewrite_History(Project_Path,
                           [&Record](QByteArray Bytes) { return History_With(std::move(Bytes), Record); });
}

Status Replace_Record(const QString& Project_Path, const Update_Record& Record) {
    return Rewrite_History(Project_Path, [&Record](QByteArray Bytes) {
        // Unparseable lines stay as they are, and only the first line whose id matches is
        // replaced.
        QList<QByteArray> Lines = Bytes.split('\n');
        for (QByteArray& Line : Lines) {
            const QJsonDocument Doc = QJsonDocument::fromJson(Line);
            if (Doc.isObject() && Doc.object().value(QStringLiteral("id")).toString() == Record.Id) {
                Line = Record_Line(Record);
                // The line end is dropped because join puts the separators back.
                Line.chop(1);
                return Lines.join('\n');
            }
        }
        // If no line has the id, the record is appended instead.
        return History_With(std::move(Bytes), Record);
    });
}

} // namespace vo
