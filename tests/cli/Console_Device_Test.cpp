#include "Console_Device.h"
#include "Qt_Print.h"

#include <QTextStream>
#include <gtest/gtest.h>

// A console takes whole characters: one whose UTF-8 bytes come in two writes reaches it whole,
// whatever the cut.
TEST(Console_Device, Hands_On_Whole_Characters_However_The_Bytes_Are_Cut) {
    const QString Text = QStringLiteral("J\u00fcrgen: 9600 \u2192 19200 \U0001F50C\n");
    const QByteArray Bytes = Text.toUtf8();
    for (qsizetype Piece = 1; Piece <= 4; ++Piece) {
        SCOPED_TRACE(Piece);
        std::u16string Received;
        vo::Console_Device Console([&Received](std::u16string_view Wide) {
            Received.append(Wide);
            return true;
        });
        ASSERT_TRUE(Console.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        for (qsizetype At = 0; At < Bytes.size(); At += Piece)
            EXPECT_EQ(Console.write(Bytes.mid(At, Piece)), std::min(Piece, Bytes.size() - At));
        EXPECT_EQ(QString::fromStdU16String(Received), Text);
    }
}

// Written through a QTextStream as the commands write, and a console that refuses the text is a
// failed write, not a lost line.
TEST(Console_Device, Takes_A_Text_Stream_And_Reports_A_Refusal) {
    std::u16string Received;
    bool Accept = true;
    vo::Console_Device Console([&](std::u16string_view Wide) {
        Received.append(Wide);
        return Accept;
    });
    ASSERT_TRUE(Console.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    {
        QTextStream Out(&Console);
        Out << "Fehler! Die Parameter \u201eKommunikation einstellen\u201c\n";
    }
    EXPECT_EQ(QString::fromStdU16String(Received),
              QStringLiteral("Fehler! Die Parameter \u201eKommunikation einstellen\u201c\n"));
    Accept = false;
    EXPECT_EQ(Console.write("x"), -1);
}
