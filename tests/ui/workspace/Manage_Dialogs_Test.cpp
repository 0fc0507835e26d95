/*
 * Exercises the configuration-open dialog against a temporary PROJECTS tree. Each test drives the
 * real dialog through the In_Dialog helper. The dialog's name and plan-file questions are replaced
 * by lambdas, and Outside records message boxes and feeds scripted answers. Results are checked
 * through the listed names, the dialog's Name_Conf, the message texts and the files on disk. The
 * tests cover copying, renaming, moving to the trash, emptying the trash, refused names and
 * importing a CSV plan.
 */
#include "File_Bytes.h"
#include "Messages.h"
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
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace vo::test;

namespace {

// The open dialog over PROJECTS with "Plant 1" (parameters saved) and "Plant 2".
class Manage_Dialogs : public testing::Test {
protected:
    // Only Plant 1 gets a ParGen.xml, so copying the selected configuration has a parameter file
    // to carry over; each project also gets a bin subfolder.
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
        // The callback is registered before exec because exec blocks until the dialog closes. The
        // list is read after Action so it shows the action's result, and the cancel click is what
        // lets exec return.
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

    // A full listing of PROJECTS taken before and after an action, used to prove that nothing was
    // written.
    QStringList Projects() const { return vo_test::Tree_Listing(State.Projects_Dir); }

    // Members are built in declaration order, so Dir, State and Outside exist before Dialog takes
    // references to them.
    QTemporaryDir Dir;
    vo::Shared_State State;
    Test_Services Outside;
    vo::TFOpenConf Dialog{State, Outside.Svc, nullptr};
    // Holds the last question passed to Ask_New_Name.
    QString Asked;
};

} // namespace

TEST_F(Manage_Dialogs, Copy_Rename_And_Delete_From_The_Open_Dialog) {
    QStringList Offered;
    // The dialog first proposes "Plant 1 (2)" for the copy, and the stub answers "Plant 3". Any
    // other proposal, here the rename of "Plant 3", is answered "Spare".
    Dialog.Ask_New_Name = [this, &Offered](const QString& Question, const QString& Name) {
        Asked = Question;
        Offered.append(Name);
        return Name == u"Plant 1 (2)" ? QStringLiteral("Plant 3") : QStringLiteral("Spare");
    };
    EXPECT_EQ(In_Dialog([](QWidget* Shown) { Click(Shown, "Btn_Copy"); }),
              (QStringList{QStringLiteral("Plant 1"), QStringLiteral("Plant 2"), QStringLiteral("Plant 3")}));
    EXPECT_EQ(Asked, QStringLiteral("Name of the copy of the configuration \"Plant 1\":"));
    EXPECT_TRUE(QFileInfo::exists(State.Projects_Dir + QStringLiteral("/Plant 3/ParGen.xml")));
    // The copy is selected: renamed next, then deleted with the Delete key after the question.
    EXPECT_EQ(Dialog.Name_Conf, QStringLiteral("Plant 3"));
    // Row 2 is Plant 3 in the sorted list. The rename already updates Name_Conf while the dialog
    // is still open.
    EXPECT_EQ(In_Dialog([this](QWidget* Shown) {
                  auto* List = Child<QListWidget>(Shown, "ListBox1");
                  List->setCurrentRow(2);
                  Click(Shown, "Btn_Rename");
                  EXPECT_EQ(Dialog.Name_Conf, QStringLiteral("Spare"));
              }),
              (QStringList{QStringLiteral("Plant 1"), QStringLiteral("Plant 2"), QStringLiteral("Spare")}));
    EXPECT_EQ(Asked, QStringLiteral("New name of the configuration \"Plant 3\":"));
    // A rename offers the current name as its starting text, unlike a copy, which offers the name
    // with " (2)" appended.
    EXPECT_EQ(Offered, (QStringList{QStringLiteral("Plant 1 (2)"), QStringLiteral("Plant 3")}));
    // Answers are used in order. The first Delete press is refused, so Spare stays; the second is
    // accepted and Spare moves to .trash. Both questions therefore read the same.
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
    // The selection moved to the neighbour, not to the top of the list.
    EXPECT_EQ(Dialog.Name_Conf, QStringLiteral("Plant 2"));

    // Emptied after the question for good, then said to be empty without a question.
    Outside.Msgs.Shown.clear();
    Outside.Msgs.Answers = {true};
    for (int Press = 0; Press < 2; ++Press)
        In_Dialog([](QWidget* Shown) { Click(Shown, "Btn_Empty_Trash"); });
    ASSERT_EQ(Outside.Msgs.Shown.size(), 2);
    EXPECT_EQ(Outside.Msgs.Shown[0].Kind, QStringLiteral("confirm for good"));
    EXPECT_EQ(Outside.Msgs.Shown[0].Text,
              QStringLiteral("Remove the deleted configurations from the disk for good?"));
    EXPECT_EQ(Outside.Msgs.Shown[1].Kind, QStringLiteral("information"));
    EXPECT_EQ(Outside.Msgs.Shown[1].Text, QStringLiteral("The trash is empty."));
    EXPECT_FALSE(QFileInfo::exists(State.Projects_Dir + QStringLiteral("/.trash/Spare")));
}

// Uses real message boxes. Rejecting the box makes Confirm_For_Good return false, and the default
// button must be No, so a stray Enter keeps the data.
TEST(Box_Messages, A_Question_For_Good_Has_No_As_Its_Default) {
    vo::Box_Messages Boxes(QStringLiteral("Configurator"));
    QString Default;
    On_Next_Modal([&Default](QWidget* Shown) {
        auto* Box = qobject_cast<QMessageBox*>(Shown);
        ASSERT_NE(Box, nullptr);
        // With no default button this stores an empty string, so the check below fails instead of
        // dereferencing null.
        Default = Box->defaultButton() ? Box->defaultButton()->text() : QString();
        Box->reject();
    });
    EXPECT_FALSE(Boxes.Confirm_For_Good(QStringLiteral("Remove for good?")));
    EXPECT_EQ(Default, QStringLiteral("&No"));
}

TEST_F(Manage_Dialogs, A_Name_The_New_Configuration_Dialog_Refuses_Is_Refused_With_Its_Reason) {
    // Refused, the question comes again with what was typed; given up, nothing is made.
    QStringList Offered;
    // The first answer is the trash folder's own name, which must be refused. The second call is
    // offered ".trash" again, as typed, and the empty answer gives up.
    Dialog.Ask_New_Name = [&Offered](const QString&, const QString& Name) {
        Offered.append(Name);
        return Offered.size() == 1 ? QStringLiteral(".trash") : QString();
    };
    const QStringList Before = Projects();
    In_Dialog([](QWidget* Shown) { Click(Shown, "Btn_Copy"); });
    EXPECT_EQ(
        Outside.Msgs.Texts(),
        QStringList{QStringLiteral("Error! Name project is not valid\nthe name is kept for the folder of "
                                   "deleted configurations")});
    EXPECT_EQ(Offered, (QStringList{QStringLiteral("Plant 1 (2)"), QStringLiteral(".trash")}));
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
        // Registered inside the open dialog before Btn_Import is clicked, so it catches the import
        // window opened from there.
        On_Next_Modal([&](QWidget* Import) {
            auto* Table = Child<QTableWidget>(Import, "Table");
            for (int Row = 0; Row < Table->rowCount(); ++Row)
                for (int Column = 0; Column < Table->columnCount(); ++Column)
                    Cells.append(Table->item(Row, Column)->text());
            Write_Enabled = Child<QPushButton>(Import, "Btn_OK")->isEnabled();
            Summary = Child<QLabel>(Import, "L_Summary")->text();
            EXPECT_EQ(Import->windowTitle(), QStringLiteral("Import Plan - plan.csv"));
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
    // A single problem row is enough to disable writing.
    EXPECT_FALSE(Write_Enabled);
    EXPECT_EQ(Summary,
              QStringLiteral("Rows with problems: 1. Nothing can be written until the plan is corrected"));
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
              QStringList{QStringLiteral(
                  "The plan was written. Configurations created: 2, changed: 1, unchanged: 0")});
    // The list is sorted, so the new "Line" entries come before "Plant".
    EXPECT_EQ(Listed, (QStringList{QStringLiteral("Line 2"), QStringLiteral("Line 3"),
                                   QStringLiteral("Plant 1"), QStringLiteral("Plant 2")}));
    // The parameter file holds 4 for the 19200 written in the plan.
    EXPECT_EQ(vo::Load_Par_Gen(State.Projects_Dir + QStringLiteral("/Line 2/ParGen.xml"))->BAUD_RTU, 4);
}

TEST_F(Manage_Dialogs, A_File_That_Is_No_Plan_Is_Said_And_Nothing_Opens) {
    const QString Plan = Dir.filePath(QStringLiteral("plan.csv"));
    // The only column is unknown, and these lines end in LF alone. Reading stops with an error, so
    // no import window opens and no nested On_Next_Modal is needed.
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
