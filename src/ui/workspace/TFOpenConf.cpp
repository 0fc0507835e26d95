/*
 * Builds the modal dialog that lists the configuration folders under State.Projects_Dir and keeps
 * Name_Conf on the chosen one, and runs the side buttons that copy, rename, delete, empty the
 * trash and import a plan. Every showing and every successful change refills the list through
 * Reload, which reads the folders again into SL and sets Name_Conf itself, while a move in the
 * list only updates Name_Conf from SL. Copy and rename go through Ask_Free_Name, which asks
 * through the replaceable Ask_New_Name until the name checks free, and each failure reaches the
 * user through Tell. Set_Lang reads texts from State.Text by message id and needs Btn_OK and
 * Btn_Cancel already taken from the button panel.
 */
#include "TFOpenConf.h"

#include "Messages.h"
#include "Services.h"
#include "TFImport_Plan.h"
#include "fleet/Csv_Table.h"
#include "shell/Shared_State.h"
#include "util/File_Read.h"
#include "widgets/Button_Panel.h"
#include "widgets/Placement.h"
#include "widgets/Title_Panel.h"
#include "widgets/Window_Style.h"
#include "workspace/Configuration_Manage.h"
#include "workspace/Workspace.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vo {

namespace {

// Each side button is built here with its object name and a 28-pixel minimum height, parented to
// the dialog so Qt deletes it with the dialog.
QPushButton* Side_Button(QWidget* Parent, const char* Name) {
    auto* Button = new QPushButton(Parent);
    Button->setObjectName(QLatin1String(Name));
    Button->setMinimumHeight(28);
    return Button;
}

} // namespace

// Btn_OK and Btn_Cancel start null and are taken from the Button_Panel in the body; Set_Lang,
// called last, writes their texts, so it must stay after that.
TFOpenConf::TFOpenConf(Shared_State& App_State, const Services& Outside, QWidget* Parent)
    : Modal_Dialog(Parent), State(App_State), Svc(Outside),
      P_Title(new Title_Panel(App_State.Software_Code, this)), Label1(new QLabel(this)),
      ListBox1(new QListWidget(this)), Btn_Copy(Side_Button(this, "Btn_Copy")),
      Btn_Rename(Side_Button(this, "Btn_Rename")), Btn_Delete(Side_Button(this, "Btn_Delete")),
      Btn_Empty_Trash(Side_Button(this, "Btn_Empty_Trash")), Btn_Import(Side_Button(this, "Btn_Import")),
      Btn_OK(nullptr), Btn_Cancel(nullptr) {
    setObjectName(QStringLiteral("TFOpenConf"));
    Apply_Window_Style(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    auto* P_Button = new Button_Panel(this);
    Btn_OK = P_Button->Btn_OK;
    Btn_Cancel = P_Button->Btn_Cancel;

    // The side column holds the four list buttons together, a 16-pixel gap, Import apart, then a
    // stretch that keeps them all at the top.
    auto* Side = new QVBoxLayout;
    for (QPushButton* Button : {Btn_Copy, Btn_Rename, Btn_Delete, Btn_Empty_Trash})
        Side->addWidget(Button);
    Side->addSpacing(16);
    Side->addWidget(Btn_Import);
    Side->addStretch(1);
    auto* List_And_Side = new QHBoxLayout;
    // Stretch 1 gives the list all the width the side column does not need.
    List_And_Side->addWidget(ListBox1, 1);
    List_And_Side->addLayout(Side);
    auto* Body = new QVBoxLayout;
    Body->setContentsMargins(16, 8, 16, 8);
    Body->addWidget(Label1);
    Body->addLayout(List_And_Side, 1);
    auto* Layout = Band_Layout(this);
    Layout->addWidget(P_Title);
    Layout->addLayout(Body, 1);
    Layout->addWidget(P_Button);

    // currentRowChanged keeps Name_Conf on the row the user moves to; a double click or OK then
    // accepts with that name.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFOpenConf::ListBox1Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TFOpenConf::accept);
    connect(Btn_OK, &QPushButton::clicked, this, &TFOpenConf::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFOpenConf::reject);
    connect(Btn_Copy, &QPushButton::clicked, this, &TFOpenConf::Copy_Clicked);
    connect(Btn_Rename, &QPushButton::clicked, this, &TFOpenConf::Rename_Clicked);
    connect(Btn_Delete, &QPushButton::clicked, this, &TFOpenConf::Delete_Clicked);
    connect(Btn_Empty_Trash, &QPushButton::clicked, this, &TFOpenConf::Empty_Trash_Clicked);
    connect(Btn_Import, &QPushButton::clicked, this, &TFOpenConf::Import_Clicked);
    // Both questions are public std::function members, so they can be replaced after construction;
    // every name question and the plan-file choice goes through them, never straight through a Qt
    // dialog.
    Ask_New_Name = [this](const QString& Question, const QString& Name) {
        return QInputDialog::getText(this, windowTitle(), Question, QLineEdit::Normal, Name);
    };
    Ask_Plan_File = [this] {
        return QFileDialog::getOpenFileName(this, State.Text(Msg_Import_Title), QString(),
                                            State.Text(Msg_Plan_Files) + QStringLiteral(" (*.csv *.txt)"));
    };
    resize(520, 380);
    Set_Lang();
}

void TFOpenConf::Set_Lang() {
    setWindowTitle(State.Text(200));
    Set_Caption(P_Title->L_SW_Desc, State.Text(201));
    Label1->setText(State.Text(202));
    Btn_OK->setText(State.Text(203));
    Btn_Cancel->setText(State.Text(204));
    ListBox1->setToolTip(State.Text(205));
    Btn_OK->setToolTip(State.Text(206));
    Btn_Cancel->setToolTip(State.Text(207));
    // The buttons' texts and hints are read at consecutive ids from Msg_Copy and Msg_Copy_Hint in
    // this list's order: Btn_Import, Index 4, takes Msg_Copy + 4 = 951, which is Msg_Import_Plan,
    // and hint 952 + 4 = 956. Reordering the list changes which message each button shows.
    const QList<QPushButton*> Buttons{Btn_Copy, Btn_Rename, Btn_Delete, Btn_Empty_Trash, Btn_Import};
    for (int Index = 0; Index < Buttons.size(); ++Index) {
        Buttons[Index]->setText(State.Text(Msg_Copy + Index));
        Buttons[Index]->setToolTip(State.Text(Msg_Copy_Hint + Index));
    }
}

void TFOpenConf::showEvent(QShowEvent* Event) {
    // An empty name makes Reload choose the open configuration, so each showing starts on it and
    // reads the folders afresh.
    Reload(QString());
    Modal_Dialog::showEvent(Event);
}

void TFOpenConf::keyPressEvent(QKeyEvent* Event) {
    // The Delete key deletes the chosen configuration only while the list has focus, and is
    // consumed; other keys keep the base dialog's handling.
    if (Event->key() == Qt::Key_Delete && ListBox1->hasFocus()) {
        Delete_Clicked();
        return;
    }
    Modal_Dialog::keyPressEvent(Event);
}

void TFOpenConf::Reload(const QString& Name) {
    SL = Load_Existing_Configuration(State.Projects_Dir);
    // The blocker keeps currentRowChanged from reaching ListBox1Click while the list is cleared
    // and refilled; Name_Conf is set below from the final row instead.
    const QSignalBlocker Quiet(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(SL);
    // A name not in SL (a negative row) falls back to the first folder; with no folders Row stays
    // negative, nothing is chosen and Name_Conf becomes empty.
    int Row = Search_Open_Conf(SL, Name.isEmpty() ? Open_Configuration_Name(State) : Name);
    if (Row < 0 && !SL.isEmpty())
        Row = 0;
    ListBox1->setCurrentRow(Row);
    Name_Conf = Row < 0 ? QString() : SL[Row];
    // Copy, rename and delete need a chosen configuration; Empty trash and Import stay enabled
    // even with an empty list.
    for (QPushButton* Button : {Btn_Copy, Btn_Rename, Btn_Delete})
        Button->setEnabled(Row >= 0);
}

void TFOpenConf::ListBox1Click(int Row) {
    // The bounds check ignores the -1 the list reports when it has no current row.
    if (Row >= 0 && Row < SL.size())
        Name_Conf = SL[Row];
}

void TFOpenConf::Tell(int Message, const Status& Done, const QString& New_Name) {
    // A refused new name (Invalid with a name given) shows the error with the reason the name is
    // refused, and the Message prefix is not used; Message 0 shows the error alone.
    if (Done.Kind() == Failure_Kind::Invalid && !New_Name.isNull()) {
        Svc.Msgs.Error(Done.Error() + u'\n' + Name_Refusal_Reason(State, New_Name));
        return;
    }
    Svc.Msgs.Error(Message == 0 ? Done.Error() : State.Text(Message) + Done.Error());
}

QString TFOpenConf::Ask_Free_Name(int Question, QString Typed) {
    for (;;) {
        // The question's %1 is the present name; Typed fills the field, first the offer, then
        // after a refusal what was typed.
        QString New_Name = Ask_New_Name(State.Text(Question).arg(Name_Conf), Typed);
        // An empty answer, as from a cancelled dialog, or the unchanged name ends the loop with an
        // empty result, which callers take as nothing to do.
        if (New_Name.isEmpty() || New_Name == Name_Conf)
            return QString();
        // The new-configuration dialog's messages for a name it would refuse; then the question
        // again with what was typed, to be mended rather than typed anew.
        const Status Free = Check_New_Configuration_Name(State, New_Name);
        if (Free)
            return New_Name;
        Tell(0, Free, New_Name);
        Typed = New_Name;
    }
}

void TFOpenConf::Copy_Clicked() {
    if (Name_Conf.isEmpty())
        return;
    // Offered: the first free "Name (2)", "Name (3)", ...
    QString Offered = Name_Conf;
    // The loop stops at the first free candidate because Offered then differs from Name_Conf; for
    // "Plant" with "Plant (2)" taken it offers "Plant (3)". If none from 2 to 99 is free, Offered
    // stays Name_Conf, and accepting it unchanged counts as no answer.
    for (int Number = 2; Number < 100 && Offered == Name_Conf; ++Number) {
        const QString Candidate = QStringLiteral("%1 (%2)").arg(Name_Conf).arg(Number);
        if (Check_New_Configuration_Name(State, Candidate))
            Offered = Candidate;
    }
    const QString New_Name = Ask_Free_Name(Msg_Copy_Name, Offered);
    if (New_Name.isEmpty())
        return;
    // On failure the list is left as it was; on success it is read again with the copy chosen.
    if (const Status Copied = Copy_Configuration(State, Name_Conf, New_Name); !Copied)
        return Tell(Msg_Not_Copied, Copied);
    Reload(New_Name);
}

void TFOpenConf::Rename_Clicked() {
    if (Name_Conf.isEmpty())
        return;
    const QString New_Name = Ask_Free_Name(Msg_New_Name, Name_Conf);
    if (New_Name.isEmpty())
        return;
    if (const Status Renamed = Rename_Configuration(State, Name_Conf, New_Name); !Renamed)
        return Tell(Msg_Not_Renamed, Renamed);
    // Reloading with the new name keeps the renamed configuration chosen.
    Reload(New_Name);
}

void TFOpenConf::Delete_Clicked() {
    // The question comes before anything is deleted; a refusal leaves everything untouched.
    if (Name_Conf.isEmpty() || !Svc.Msgs.Confirm(State.Text(Msg_Delete_Question).arg(Name_Conf)))
        return;
    // The selection stays where it was: on the next configuration, or the one before the last.
    const int Row = std::max(0, ListBox1->currentRow());
    if (const Status Deleted = Delete_Configuration(State, Name_Conf); !Deleted)
        return Tell(Msg_Not_Deleted, Deleted);
    // The folders are read here, not taken from SL, so the index matches the list after the
    // deletion; an empty list reloads with no name, choosing the open configuration or nothing.
    const QStringList Left = Load_Existing_Configuration(State.Projects_Dir);
    Reload(Left.isEmpty() ? QString() : Left[std::min<qsizetype>(Row, Left.size() - 1)]);
}

void TFOpenConf::Empty_Trash_Clicked() {
    // Nothing to empty is told as information, not as an error, and no question is asked.
    if (!Trash_Holds_Anything(State)) {
        Svc.Msgs.Information(State.Text(Msg_Trash_Empty));
        return;
    }
    if (!Svc.Msgs.Confirm_For_Good(State.Text(Msg_Empty_Trash_Question)))
        return;
    if (const Status Emptied = Empty_Trash(State); !Emptied)
        Tell(Msg_Trash_Not_Emptied, Emptied);
}

void TFOpenConf::Import_Clicked() {
    const QString File = Ask_Plan_File();
    if (File.isEmpty())
        return;
    // The read is capped at Csv_Max_Bytes; a read failure becomes a failed Result carrying its
    // reason, so both kinds of failure reach the one error message below.
    const File_Bytes Bytes = Read_File_Bounded(File, Csv_Max_Bytes);
    Result<Fleet_Plan> Plan = Bytes ? Read_Plan(*Bytes, false) : Result<Fleet_Plan>(Bytes.Why());
    if (!Plan)
        return Svc.Msgs.Error(State.Text(Msg_Plan_Not_Read) + Plan.Error());
    // The parsed plan is moved into the import dialog together with the file's name.
    TFImport_Plan Import(State, Svc, *std::move(Plan), File, this);
    // Only an accepted import reloads, keeping Name_Conf chosen if it is still listed, else the
    // first folder.
    if (Import.exec() == Modal_Ok)
        Reload(Name_Conf);
}

} // namespace vo
