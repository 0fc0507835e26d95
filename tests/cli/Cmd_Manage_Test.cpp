/*
 * Tests the commands that copy, rename and delete configurations and empty the trash. Each runs on
 * a copied CLI with the configuration "Plant 1" set to BAUD_RTU=3. Success prints nothing; delete
 * moves a configuration into .trash under the projects folder, and empty-trash removes that
 * folder. Failures exit with 1, leave the folders as they were, and give their messages in the
 * language chosen with --language.
 */
#include "Cli_Run.h"
#include "Qt_Print.h"

#include <QFileInfo>

namespace {

using vo_test::Run_Result;

class Cli_Manage : public vo_test::Copied_Cli {
protected:
    void SetUp() override {
        Copied_Cli::SetUp();
        ASSERT_EQ(Run({QStringLiteral("new"), QStringLiteral("Plant 1")}).Exit_Code, 0);
        ASSERT_EQ(
            Run({QStringLiteral("set"), QStringLiteral("Plant 1"), QStringLiteral("BAUD_RTU=3")}).Exit_Code,
            0);
    }

    // True only for a folder; a file of that name does not count.
    bool Exists(const QString& Name) const { return QFileInfo(Projects_Dir() + u'/' + Name).isDir(); }
};

} // namespace

TEST_F(Cli_Manage, Copies_Renames_Deletes_And_Empties_The_Trash) {
    // Checks a command that succeeds silently: exit code 0, no stdout, no stderr.
    const auto Runs = [this](const QStringList& Args) {
        const Run_Result Ran = Run(Args);
        EXPECT_EQ(Ran.Exit_Code, 0) << Args.join(u' ').toStdString();
        EXPECT_EQ(Ran.Out, QString());
        EXPECT_EQ(Ran.Err_Lines, QStringList());
    };
    Runs({QStringLiteral("copy"), QStringLiteral("Plant 1"), QStringLiteral("Plant 2")});
    // The copy carries the parameters of the original.
    EXPECT_TRUE(Run({QStringLiteral("show"), QStringLiteral("Plant 2")})
                    .Out.contains(QStringLiteral("BAUD_RTU=3\n")));
    Runs({QStringLiteral("rename"), QStringLiteral("Plant 2"), QStringLiteral("Spare")});
    EXPECT_FALSE(Exists(QStringLiteral("Plant 2")));
    Runs({QStringLiteral("delete"), QStringLiteral("Spare")});
    EXPECT_TRUE(Exists(QStringLiteral(".trash/Spare")));
    Runs({QStringLiteral("empty-trash")});
    EXPECT_FALSE(Exists(QStringLiteral(".trash")));
    EXPECT_TRUE(Exists(QStringLiteral("Plant 1")));
}

TEST_F(Cli_Manage, Failures_Say_Why_In_The_Chosen_Language) {
    // The German file is installed, yet only runs given --language Deutsch print German; the
    // others stay English.
    Install_Language(QStringLiteral("Deutsch"));
    const struct {
        QStringList Args;
        QStringList Err_Lines;
    } Cases[] = {
        {{QStringLiteral("copy"), QStringLiteral("Plant 1"), QStringLiteral(".trash")},
         {QStringLiteral("Error! Name project is not valid"),
          QStringLiteral("vo40913-cli: the name is kept for the folder of deleted configurations")}},
        {{QStringLiteral("rename"), QStringLiteral("Plant 1"), QStringLiteral("Plant 1")},
         {QStringLiteral("Error! Name project is not valid because directory already exists")}},
        {{QStringLiteral("delete"), QStringLiteral("Nowhere")},
         {QStringLiteral(
             "Error! The configuration could not be deleted: there is no configuration \"Nowhere\"")}},
        {{QStringLiteral("--language"), QStringLiteral("Deutsch"), QStringLiteral("copy"),
          QStringLiteral("Nowhere"), QStringLiteral("New")},
         {QStringLiteral("Fehler! Die Konfiguration konnte nicht kopiert werden: es gibt keine Konfiguration "
                         "„Nowhere“")}},
        {{QStringLiteral("--language"), QStringLiteral("Deutsch"), QStringLiteral("rename"),
          QStringLiteral("Plant 1"), QStringLiteral(".trash")},
         {QStringLiteral("Fehler! Der Projektname ist ungültig"),
          QStringLiteral("vo40913-cli: der Name ist dem Ordner der gelöschten Konfigurationen vorbehalten")}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Args.join(u' ').toStdString());
        const Run_Result Ran = Run(Case.Args);
        EXPECT_EQ(Ran.Exit_Code, 1);
        EXPECT_EQ(Ran.Err_Lines, Case.Err_Lines);
    }
    // No failing command touched Plant 1 or created the reserved .trash folder.
    EXPECT_TRUE(Exists(QStringLiteral("Plant 1")));
    EXPECT_FALSE(Exists(QStringLiteral(".trash")));
}
