/*
 * Reads and writes comma- or semicolon-separated tables. Read_Csv bounds and decodes the bytes and
 * drops a leading byte-order mark. Find_Separator then chooses the separator from the first
 * non-blank record. Records are pulled one at a time from a Csv_Parser whose position moves
 * through the shared text. Blank records are skipped, the first real one becomes the header, and
 * each later one must match its width. Csv_Record writes the reverse, quoting only fields that
 * would not read back unchanged.
 */
#include "Csv_Table.h"

#include <QStringDecoder>

namespace vo {

namespace {

bool Is_Blank(QChar C) {
    return C == u' ' || C == u'\t';
}

// The first "," or ";" of the first record that is not blank, outside quotes.
char Find_Separator(const QString& Text) {
    // Each quote toggles the state, so a doubled quote inside a quoted field flips it twice and
    // leaves it as it was.
    bool Quoted = false;
    qsizetype Start = 0;
    // Leading blank lines are passed over, so a table that begins with empty rows still takes its
    // separator from the header.
    while (Start < Text.size() && (Is_Blank(Text[Start]) || Text[Start] == u'\r' || Text[Start] == u'\n'))
        ++Start;
    for (const QChar C : QStringView(Text).mid(Start)) {
        if (C == u'"')
            Quoted = !Quoted;
        else if (!Quoted && (C == u'\n' || C == u'\r'))
            break;
        else if (!Quoted && (C == u',' || C == u';'))
            return static_cast<char>(C.unicode());
    }
    // For example, a header "Name;IP" gives ';', and a header "Name" alone gives ','.
    return ',';
}

class Csv_Parser {
public:
    Csv_Parser(const QString& Of, QChar Between) : Text(Of), Separator(Between) {}

    // The fields of the next record, or none at the end of the text.
    Result<std::optional<QStringList>> Next_Record(int Row) {
        // Checked before any field is read, so text ending in a line break yields no extra empty
        // record: "a,b\n" gives exactly one record.
        if (Pos >= Text.size())
            return std::optional<QStringList>{};
        QStringList Fields;
        while (true) {
            Result<QString> Field = Next_Field(Row);
            if (!Field)
                return Failure(Field.Error(), Failure_Kind::Invalid);
            Fields.append(*Field);
            // Checked after each field, so a row with too many fields stops at the 201st field
            // instead of being read whole.
            if (Fields.size() > Csv_Max_Fields_Per_Row)
                return Failure(
                    QStringLiteral("row %1 has more than %2 fields").arg(Row).arg(Csv_Max_Fields_Per_Row),
                    Failure_Kind::Too_Large);
            if (Pos < Text.size() && Text[Pos] == Separator) {
                ++Pos;
                continue;
            }
            // Here anything other than the separator is a record end, because both field readers
            // stop only at a separator or a record end.
            Skip_Record_End();
            return std::optional<QStringList>(std::move(Fields));
        }
    }

private:
    bool At_Record_End() const { return Pos >= Text.size() || Text[Pos] == u'\n' || Text[Pos] == u'\r'; }

    void Skip_Record_End() {
        if (Pos < Text.size() && Text[Pos] == u'\r')
            ++Pos;
        if (Pos < Text.size() && Text[Pos] == u'\n')
            ++Pos;
    }

    void Skip_Blanks() {
        while (Pos < Text.size() && Is_Blank(Text[Pos]))
            ++Pos;
    }

    Result<QString> Next_Field(int Row) {
        Skip_Blanks();
        if (Pos < Text.size() && Text[Pos] == u'"')
            return Quoted_Field(Row);
        const qsizetype Start = Pos;
        while (!At_Record_End() && Text[Pos] != Separator) {
            if (Text[Pos] == u'"')
                return Failure(
                    QStringLiteral("row %1: a quote inside a field that does not begin with one "
                                   "(a field that holds quotes is written in quotes, each one doubled)")
                        .arg(Row));
            ++Pos;
        }
        // Trailing blanks are trimmed only from unquoted fields. For example, "  a b , c" gives "a
        // b" and then "c".
        qsizetype End = Pos;
        while (End > Start && Is_Blank(Text[End - 1]))
            --End;
        return Text.mid(Start, End - Start);
    }

    Result<QString> Quoted_Field(int Row) {
        ++Pos;
        QString Field;
        while (true) {
            if (Pos >= Text.size())
                return Failure(QStringLiteral("row %1: a quote is never closed").arg(Row));
            if (Text[Pos] != u'"') {
                Field.append(Text[Pos++]);
                continue;
            }
            // Two quotes in a row stand for one quote in the field and do not close it: "say
            // ""hi""" reads as say "hi".
            if (Pos + 1 < Text.size() && Text[Pos + 1] == u'"') {
                Field.append(u'"');
                Pos += 2;
                continue;
            }
            ++Pos;
            break;
        }
        // Blanks after the closing quote are allowed and dropped, while the blanks inside the
        // quotes stay.
        Skip_Blanks();
        if (!At_Record_End() && Text[Pos] != Separator)
            return Failure(QStringLiteral("row %1: a closing quote is followed by \"%2\" instead of \"%3\" "
                                          "or the end of the row")
                               .arg(Row)
                               .arg(Text[Pos])
                               .arg(Separator));
        return Field;
    }

    // Held by reference, so the parser must not outlive the text it was given; here that is
    // Read_Csv's local Text.
    const QString& Text;
    const QChar Separator;
    qsizetype Pos = 0;
};

// An empty line parses as one empty field. A line of separators only gives several empty fields
// and is kept as a row.
bool Is_Blank_Record(const QStringList& Fields) {
    return Fields.size() == 1 && Fields.first().isEmpty();
}

// Fields that would not read back as they are. Either separator counts, as an unquoted one in
// the first row would decide the separator when the table is read again.
bool Needs_Quotes(const QString& Field) {
    if (Field.isEmpty())
        return false;
    // A byte-order mark at the start of the table would be taken for the table's own.
    if (Is_Blank(Field.front()) || Is_Blank(Field.back()) || Field.front() == QChar(0xFEFF))
        return true;
    for (const QChar C : Field) {
        if (C == u',' || C == u';' || C == u'"' || C == u'\n' || C == u'\r')
            return true;
    }
    return false;
}

} // namespace

Result<Csv_Table> Read_Csv(const QByteArray& Bytes) {
    // Checked before decoding, so an oversized file is refused without being converted.
    if (Bytes.size() > Csv_Max_Bytes)
        return Failure(QStringLiteral("the table is larger than %1 MiB").arg(Csv_Max_Bytes / (1024 * 1024)),
                       Failure_Kind::Too_Large);
    // Invalid bytes set hasError, and the table is then refused instead of being read with
    // replacement characters.
    QStringDecoder Decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString Text = Decode(Bytes);
    if (Decode.hasError())
        return Failure(QStringLiteral("the table is not UTF-8 text (save it as \"CSV UTF-8\")"),
                       Failure_Kind::Invalid);
    if (Text.startsWith(QChar(0xFEFF)))
        Text.remove(0, 1);

    Csv_Table Table;
    Table.Separator = Find_Separator(Text);
    Csv_Parser Parser(Text, QChar::fromLatin1(Table.Separator));
    qsizetype Fields_Read = 0;
    // Row counts every record, blank ones included. The header is therefore row 1, and a skipped
    // blank line still uses up a number.
    for (int Row = 1;; ++Row) {
        Result<std::optional<QStringList>> Record = Parser.Next_Record(Row);
        if (!Record)
            return Failure(Record.Error(), Failure_Kind::Invalid);
        if (!*Record)
            break;
        QStringList& Fields = **Record;
        // Counted before blank records are skipped, so blank lines also count toward
        // Csv_Max_Fields.
        Fields_Read += Fields.size();
        if (Fields_Read > Csv_Max_Fields)
            return Failure(QStringLiteral("the table has more than %1 fields").arg(Csv_Max_Fields),
                           Failure_Kind::Too_Large);
        if (Is_Blank_Record(Fields))
            continue;
        if (Table.Header.isEmpty()) {
            Table.Header = std::move(Fields);
            continue;
        }
        // For example, a header "a,b,c" followed by the row "1,2" fails, naming that row, with 2
        // fields against 3.
        if (Fields.size() != Table.Header.size())
            return Failure(QStringLiteral("row %1 has %2 fields, the first row %3")
                               .arg(Row)
                               .arg(Fields.size())
                               .arg(Table.Header.size()),
                           Failure_Kind::Invalid);
        Table.Rows.append(std::move(Fields));
        Table.Row_Numbers.append(Row);
    }
    // This also covers empty input and input made only of blank lines.
    if (Table.Header.isEmpty())
        return Failure(QStringLiteral("the table is empty"), Failure_Kind::Invalid);
    return Table;
}

QByteArray Csv_Record(const QStringList& Fields, char Separator) {
    const QChar Sep = QChar::fromLatin1(Separator);
    QString Line;
    for (qsizetype Index = 0; Index < Fields.size(); ++Index) {
        if (Index > 0)
            Line.append(Sep);
        const QString& Field = Fields[Index];
        if (Needs_Quotes(Field))
            Line.append(u'"' + QString(Field).replace(u'"', QStringLiteral("\"\"")) + u'"');
        else
            Line.append(Field);
    }
    // Every record ends in CR LF, which Skip_Record_End reads back as a single record end.
    Line.append(QStringLiteral("\r\n"));
    return Line.toUtf8();
}

} // namespace vo
