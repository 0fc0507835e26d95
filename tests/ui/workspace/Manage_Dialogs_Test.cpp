#include "File_Bytes.h"
#include "Tree_Listing.h"
#include "Ui_Fixture.h"
#include "lang/String_Table.h"
#include "params/Par_Gen_File.h"
#include "shell/Startup.h"
#include "workspace/TFImport_Plan.h"
#include "workspace/TFOpenConf.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace vo::test;

namespace {

// The open dialog over PROJECTS with "Plant 1" (parameters saved) and "Plant 2".
class Manage_Dialogs : public testing::Test {
protected:
    void SetUp() override {
        vo::Set_Folders(State, Dir.path());
        vo::Create_Folders(State);
        vo::Load_Default_Strings(State.Lang_Strings);
        State.Software_Code = QStringLiteral("VO40913");
        for (const char* Name : {"Plant 1", "Plant 2"})
            QDir().mkpath(State.Projects_Dir + u'/' + QLatin1String(Name) + QStringLiteral("/bin"));
        ASSERT_TRUE(vo::Save_Par_Gen(vo::Missing_File_Par_Gen(),
                                     State.Projects_Dir + QStringLiteral("/Plant 1/ParGen.xml")));
    }

    // Shows the open dialog with Plant 1 selected and runs Action in it; gives the names listed then.
    QStringList In_Dialog(const std::function<void(QWidget*)>& Action) {
        QStringList Listed;
        On_Next_Modal([&](QWidget* Shown) {
            Action(Shown);
            auto* List = Child<QListWidget>(Shown, "ListBox1");
            for (int Row = 0; Row < List->count(); ++Row)
                Listed.append(List->item(Row)->text());
            Click(Shown, "Btn_Cancel");
        });
        Dialog.exec();
        return Listed;
    }

    QStringList Projects() const { return vo_test::Tree_Listing(State.Projects_Dir); }

    QTemporaryDir Dir;
    vo::Shared_State State;
    Test_Services Outside;
    vo::TFOpenConf Dialog{State, Outside.Svc, nullptr};
    QString Asked;
};

} // namespace

TEST_F(Manage_Dialogs, Copy_Rename_And_Delete_From_The_Open_Dialog) {
    Dialog.Ask_New_Name = [this](const QString& Question, const QString& Name) {
        Asked = Question;
        return Name == u"Plant 1" ? QStringLiteral("Plant 3") : QStringLiteral("Spare");
    };
    EXPECT_EQ(In_Dialog([](QWidget* Shown) { Click(Shown, "Btn_Copy"); }),
              (QStringList{QStringLiteral("Plant 1"), QStringLiteral("Plant 2"), QStringLiteral("Plant 3")}));
    EXPECT_EQ(Asked, QStringLiteral("New name of the configuration \"Plant 1\":"));
    EXPECT_TRUE(QFileInfo::exists(State.Projects_Dir + QStringLiteral("/Plant 3/ParGen.xml")));
    // The copy is selected: renamed next, then deleted with the Delete key after the question.
    EXPECT_EQ(Dialog.Name_Conf, QStringLiteral("Plant 3"));
    EXPECT_EQ(In_Dialog([this](QWidget* Shown) {
                  auto* List = Child<QListWidget>(Shown, "ListBox1");
                  List->setCurrentRow(2);
                  Click(Shown, "Btn_Rename");
                  EXPECT_EQ(Dialog.Name_Conf, QStringLiteral("Spare"));
              }),
              (QStringList{QStringLiteral("Plant 1"), QStringLiteral("Plant 2"), QStringLiteral("Spare")}));
    Outside.Msgs.Answers = {false, true};
    for (int Press = 0; Press < 2; ++Press) {
        In_Dialog([](QWidget* Shown) {
            auto* List = Child<QListWidget>(Shown, "ListBox1");
            List->setCurrentRow(2);
            List->setFocus();
            QTest::keyClick(List, Qt::Key_Delete);
        });
    }
    EXPECT_EQ(Outside.Msgs.Texts(),
              (QStringList{QStringLiteral("Move the configuration \"Spare\" to the trash?"),
                           QStringLiteral("Move the configuration \"Spare\" to the trash?")}));
    EXPECT_TRUE(QFileInfo(State.Projects_Dir + QStringLiteral("/.trash/Spare")).isDir());
    EXPECT_FALSE(QFileInfo::exists(State.Projects_Dir + QStringLiteral("/Spare")));
}

TEST_F(Manage_Dialogs, A_Name_The_New_Configuration_Dialog_Refuses_Is_Refused_With_Its_Reason) {
    Dialog.Ask_New_Name = [](const QString&, const QString&) {
        return QStringLiteral(".trash");
    };
    const QStringList Before = Projects();
    In_Dialog([](QWidget* Shown) { Click(Shown, "Btn_Copy"); });
    EXPECT_EQ(
        Outside.Msgs.Texts(),
        QStringList{QStringLiteral("Error! Name project is not valid\nthe name is kept for the folder of "
                                   "deleted configurations")});
    EXPECT_EQ(Projects(), Before);
}

TEST_F(Manage_Dialogs, The_Import_Window_Shows_Each_Rows_Checks_And_Writes_Nothing_On_Cancel) {
    const QString Plan = Dir.filePath(QStringLiteral("plan.csv"));
    vo_test::Write_All(Plan,
                       "name;BAUD_RTU;Ethernet_IP4\r\nPlant 1;9600;21\r\nLine 2;19200;300\r\nLine 3;;23\r\n");
    Dialog.Ask_Plan_File = [&Plan] {
        return Plan;
    };
    const QStringList Before = Projects();
    QStringList Cells;
    bool Write_Enabled = true;
    QString Summary;
    In_Dialog([&](QWidget* Shown) {
        On_Next_Modal([&](QWidget* Import) {
            auto* Table = Child<QTableWidget>(Import, "Table");
            for (int Row = 0; Row < Table->rowCount(); ++Row)
                for (int Column = 0; Column < Table->columnCount(); ++Column)
                    Cells.append(Table->item(Row, Column)->text());
            Write_Enabled = Child<QPushButton>(Import, "Btn_OK")->isEnabled();
            Summary = Child<QLabel>(Import, "L_Summary")->text();
            Click(Import, "Btn_Cancel");
        });
        Click(Shown, "Btn_Import");
    });
    EXPECT_EQ(
        Cells,
        (QStringList{QStringLiteral("2"), QStringLiteral("Plant 1"), QStringLiteral("OK"),
                     QStringLiteral("Modbus RTU - Baudrate: 115200 → 9600\nEthernet - IP Address: "
                                    "192.168.0.10 → 192.168.0.21"),
                     QStringLiteral("3"), QStringLiteral("Line 2"),
                     QStringLiteral("Ethernet_IP4: Error Ethernet!! IP Address 4 must be between 0 and 255"),
                     QString(), QStringLiteral("4"), QStringLiteral("Line 3"), QStringLiteral("new"),
                     QStringLiteral("Ethernet - IP Address: 192.168.0.10 → 192.168.0.23")}));
    EXPECT_FALSE(Write_Enabled);
    EXPECT_EQ(Summary,
              QStringLiteral("1 rows have problems: nothing can be written until the plan is corrected"));
    EXPECT_EQ(Projects(), Before);

    // Corrected, Write writes the plan and says so.
    vo_test::Write_All(Plan,
                       "name;BAUD_RTU;Ethernet_IP4\r\nPlant 1;9600;21\r\nLine 2;19200;22\r\nLine 3;;23\r\n");
    const QStringList Listed = In_Dialog([&](QWidget* Shown) {
        On_Next_Modal([](QWidget* Import) {
            EXPECT_TRUE(Child<QPushButton>(Import, "Btn_OK")->isEnabled());
            Click(Import, "Btn_OK");
        });
        Click(Shown, "Btn_Import");
    });
    EXPECT_EQ(Outside.Msgs.Texts(),
              QStringList{
                  QStringLiteral("The plan was written: 2 configurations created, 1 changed, 0 unchanged")});
    EXPECT_EQ(Listed, (QStringList{QStringLiteral("Line 2"), QStringLiteral("Line 3"),
                                   QStringLiteral("Plant 1"), QStringLiteral("Plant 2")}));
    EXPECT_EQ(vo::Load_Par_Gen(State.Projects_Dir + QStringLiteral("/Line 2/ParGen.xml"))->BAUD_RTU, 4);
}

TEST_F(Manage_Dialogs, A_File_That_Is_No_Plan_Is_Said_And_Nothing_Opens) {
    const QString Plan = Dir.filePath(QStringLiteral("plan.csv"));
    vo_test::Write_All(Plan, "colour\nred\n");
    Dialog.Ask_Plan_File = [&Plan] {
        return Plan;
    };
    In_Dialog([](QWidget* Shown) { Click(Shown, "Btn_Import"); });
    EXPECT_EQ(Outside.Msgs.Texts(),
              QStringList{
                  QStringLiteral("Error! The plan could not be read: unknown columns: \"colour\" (a plan has "
                                 "the columns name, port, ip and the element names of ParGen.xml)")});
}
