/*
 * Checks that Split_IP_Address turns text into four fields and that Join_IP_Address puts four
 * fields back together. A split succeeds only for four dot-separated fields and trims the white
 * space around each. The text of each field is kept as typed, so leading zeros, a sign or a prefix
 * survive. Any other text fails with Failure_Kind::Invalid and a message that quotes the input.
 */
#include "Qt_Print.h"
#include "update/Ip_Address.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(Split_IP_Address, Valid_Texts_Give_Four_Trimmed_Parts) {
    const struct {
        const char* Text;
        const char* Parts[4];
    } Cases[] = {
        {"192.168.2.205", {"192", "168", "2", "205"}},
        {"  192 . 168 .\t2 . 205 \n", {"192", "168", "2", "205"}},
        {" 10 . 0 . 0 . 7 ", {"10", "0", "0", "7"}},
        {"0.0.0.0", {"0", "0", "0", "0"}},
        {"255.255.255.255", {"255", "255", "255", "255"}},
        {"010.001.000.007", {"010", "001", "000", "007"}},
        {"0xFF.$10.+1.-0", {"0xFF", "$10", "+1", "-0"}},
    };
    for (const auto& Case : Cases) {
        const vo::Result<vo::IP_Parts> Parts = vo::Split_IP_Address(QString::fromUtf8(Case.Text));
        // ASSERT ends the test at the first failed split, so the part checks below never
        // dereference a failed Result.
        ASSERT_TRUE(Parts) << Case.Text;
        for (std::size_t I = 0; I < 4; ++I)
            EXPECT_EQ((*Parts)[I], QLatin1String(Case.Parts[I])) << Case.Text;
    }
}

TEST(Split_IP_Address, Everything_Else_Fails) {
    for (const char* Text :
         {"", "   ", "10", "10.0.0", "10.0.0.", "10.0.0.999", "10.0.0.7.1", "256.1.1.1", "1.1.1.-1", "1..1.1",
          "...", "x.1.1.1", "1.1.1.1x", "1.1.1.0x100", "1e2.1.1.1", "1 1.1.1.1", "99999999999.1.1.1"}) {
        const vo::Result<vo::IP_Parts> Parts = vo::Split_IP_Address(QString::fromUtf8(Text));
        EXPECT_EQ(Parts.Kind(), vo::Failure_Kind::Invalid) << Text;
        // The message quotes the text untouched, so "   " is quoted with all three of its spaces.
        EXPECT_EQ(Parts.Error(),
                  QStringLiteral("\"%1\" is not a dotted IPv4 address").arg(QString::fromUtf8(Text)));
    }
}

TEST(Split_IP_Address, Join_Keeps_The_Fields_As_Typed) {
    EXPECT_EQ(vo::Join_IP_Address(QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("2"),
                                  QStringLiteral("205")),
              QStringLiteral("192.168.2.205"));
    // Join trims and checks nothing: " 010", an empty field, "x" and "7 " give " 010..x.7 ".
    EXPECT_EQ(
        vo::Join_IP_Address(QStringLiteral(" 010"), QString(), QStringLiteral("x"), QStringLiteral("7 ")),
        QStringLiteral(" 010..x.7 "));
}
