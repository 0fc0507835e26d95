/*
 * A fixed-size window that lists the project's update records through History_Model and shows the
 * selected record's details beneath them, including what changed since the record before it. On
 * each show it reloads the model and refreshes the details. View rows and record lines are kept
 * apart: Model->Line_Of and Model->Row_Of map between them, and a negative line stands for the
 * current configuration, which Load reads from the ParGen file. Compare, Restore, the PDF report
 * and the commissioning dialog act on the ticked rows or on the selected row. Selected_Snapshot
 * holds the check of the selected record and gates Restore.
 */
#include "TFHistory.h"

#include "Commissioning_Report.h"
#include "History_Model.h"
#include "Messages.h"
#include "Services.h"
#include "TFCommissioning.h"
#include "Url_Opener.h"
#include "history/Built_Images.h"
#include "history/Config_Diff.h"
#include "history/Record_Words.h"
#include "history/Restore.h"
#include "params/Par_Gen_File.h"
#include "shell/Shared_State.h"
#include "util/Path_Join.h"
#include "widgets/Placement.h"
#include "widgets/Window_Style.h"

#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>
#include <QUrl>

namespace vo {

namespace {

// Message ids of the window.
constexpr int Msg_Title = 70;
constexpr int Msg_Compare = 72;
constexpr int Msg_Restore = 73;
constexpr int Msg_Report = 74;
constexpr int Msg_Close = 75;
constexpr int Msg_Current = 76;
constexpr int Msg_Equal = 77;
constexpr int Msg_Confirm_Restore = 78;
constexpr int Msg_Problems = 80;
constexpr int Msg_Snapshot = 94;
constexpr int Msg_Commissioning = 1150;
constexpr int Msg_Option = 1171;
constexpr int Msg_Duration = 1172;
constexpr int Msg_Compare_Hint = 1181;
constexpr int Msg_Changes_Since = 1182;
constexpr int Msg_No_Changes_Since = 1183;
constexpr int Msg_Adapter = 1184;
constexpr int Msg_Open_Report = 1185;
constexpr int Msg_Compared_With = 1186;
constexpr int Msg_Not_Opened = 1187;
constexpr int Msg_User = 1188;
constexpr int Msg_Commissioning_Hint = 1190;

// Every child is placed at coordinates derived from this fixed size. The details box starts at y
// 320 and is 600 - 320 - 54 = 226 high, and the button row sits at 600 - 42 = 558.
constexpr int Width = 1000;
constexpr int Height = 600;

// A trimmed message text followed by ": ", used as the prefix of each labelled line of the
// details.
QString Label(const Shared_State& State, int Id) {
    return State.Text(Id).trimmed() + QStringLiteral(": ");
}

} // namespace

TFHistory::TFHistory(Shared_State& App_State, const Services& App_Services, QWidget* Parent)
    : Modal_Dialog(Parent), State(App_State), Svc(App_Services) {
    setObjectName(QStringLiteral("TFHistory"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    Apply_Window_Style(this);
    setFixedSize(Width, Height);
    Model = new History_Model(State, this);
    LV_Records = new QTreeView(this);
    LV_Records->setObjectName(QStringLiteral("LV_Records"));
    LV_Records->setGeometry(12, 12, Width - 24, 300);
    LV_Records->setModel(Model);
    LV_Records->setRootIsDecorated(false);
    LV_Records->setUniformRowHeights(true);
    LV_Records->setAllColumnsShowFocus(true);
    // With a single selection, Selected_Row only has to take the first selected row.
    LV_Records->setSelectionMode(QAbstractItemView::SingleSelection);
    LV_Records->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_Records->header()->setStretchLastSection(true);
    // The filter scrolls the current row into view when the list gets focus.
    LV_Records->installEventFilter(this);
    M_Result = new QPlainTextEdit(this);
    M_Result->setObjectName(QStringLiteral("M_Result"));
    M_Result->setReadOnly(true);
    M_Result->setTabChangesFocus(true);
    M_Result->setGeometry(12, 320, Width - 24, Height - 320 - 54);
    const int Button_Top = Height - 42;
    Btn_Compare = Place_Button(this, QStringLiteral("Btn_Compare"), {12, Button_Top, 120, 30});
    Btn_Restore = Place_Button(this, QStringLiteral("Btn_Restore"), {138, Button_Top, 120, 30});
    Btn_Report = Place_Button(this, QStringLiteral("Btn_Report"), {264, Button_Top, 120, 30});
    CB_Open_Report = new QCheckBox(this);
    CB_Open_Report->setObjectName(QStringLiteral("CB_Open_Report"));
    CB_Open_Report->setGeometry(392, Button_Top, 230, 30);
    Btn_Commissioning =
        Place_Button(this, QStringLiteral("Btn_Commissioning"), {Width - 282, Button_Top, 160, 30});
    Btn_Close = Place_Button(this, QStringLiteral("Btn_Close"), {Width - 112, Button_Top, 100, 30});
    setTabOrder(LV_Records, M_Result);
    Chain_Tab_Order(
        {M_Result, Btn_Compare, Btn_Restore, Btn_Report, CB_Open_Report, Btn_Commissioning, Btn_Close});
    // Created once as a child and reused, because Edit_Commissioning loads fresh texts into it
    // before each exec.
    F_Commissioning = new TFCommissioning(State, Svc, this);
    connect(LV_Records->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFHistory::Selection_Changed);
    // A tick changes what Compare compares: the text below goes back to the selection's details.
    connect(Model, &QAbstractItemModel::dataChanged, this, &TFHistory::Selection_Changed);
    connect(Btn_Compare, &QPushButton::clicked, this, &TFHistory::Compare);
    connect(Btn_Restore, &QPushButton::clicked, this, &TFHistory::Restore);
    connect(Btn_Report, &QPushButton::clicked, this, &TFHistory::Save_Report);
    connect(Btn_Commissioning, &QPushButton::clicked, this, &TFHistory::Edit_Commissioning);
    connect(Btn_Close, &QPushButton::clicked, this, [this] { done(Modal_Cancel); });
    // Held in a member and called by Save_Report, with the proposed path as the dialog's starting
    // file.
    Ask_Report_Path = [this](const QString& Default) {
        return QFileDialog::getSaveFileName(this, this->State.Text(Msg_Report), Default,
                                            QStringLiteral("PDF (*.pdf)"));
    };
    Set_Lang();
}

// Runs in the constructor and again on each show, so a language or project change made while the
// window was closed shows on the next opening. The title gets a project suffix only when a project
// name is set.
void TFHistory::Set_Lang() {
    setWindowTitle(State.Text(Msg_Title) +
                   (State.Project_Name.isEmpty() ? QString() : QStringLiteral(" - ") + State.Project_Name));
    Btn_Compare->setText(State.Text(Msg_Compare));
    Btn_Compare->setToolTip(State.Text(Msg_Compare_Hint));
    LV_Records->setToolTip(State.Text(Msg_Compare_Hint));
    Btn_Restore->setText(State.Text(Msg_Restore));
    Btn_Report->setText(State.Text(Msg_Report));
    CB_Open_Report->setText(State.Text(Msg_Open_Report));
    Btn_Commissioning->setText(State.Text(Msg_Commissioning));
    Btn_Commissioning->setToolTip(State.Text(Msg_Commissioning_Hint));
    Btn_Close->setText(State.Text(Msg_Close));
}

// The model is reloaded before the base show, so the window appears with the current records, and
// the focus then goes to the list.
void TFHistory::showEvent(QShowEvent* Event) {
    Set_Lang();
    Reload();
    Modal_Dialog::showEvent(Event);
    LV_Records->setFocus();
}

bool TFHistory::eventFilter(QObject* Watched, QEvent* Event) {
    // Tab wrapping round to the list keeps the chosen row in sight.
    if (Watched == LV_Records && Event->type() == QEvent::FocusIn)
        LV_Records->scrollTo(LV_Records->currentIndex());
    return Modal_Dialog::eventFilter(Watched, Event);
}

// If the configuration files cannot be read, no images problem is given to the model.
void TFHistory::Reload() {
    // The images in bin were built from other parameters (a restore of old, a hand edit): said beside
    // the current configuration rather than left to the checksums.
    QString Images_Problem;
    if (const Result<Config_Files> Files = Read_Config_Files(State.Project_Path, false);
        Files && Images_Differ(Compare_Built_Images(State.ParGen_File, *Files)))
        Images_Problem = State.Text(Msg_Images_Not_Of_Parameters);
    Model->Reload(Images_Problem);
    // Widths of their own, never fitted to the rows, which would read every record of a long history;
    // a heading longer in this language widens its column.
    const int Widths[History_Model::Column_Count] = {64, 150, 130, 95, 140, 150, 60, 100};
    const QFontMetrics Metrics(LV_Records->header()->font());
    // Every time has the same form; now's stands for them, with this zone's name ("CEST", "+05:30").
    const int Time_Width =
        QFontMetrics(LV_Records->font())
            .horizontalAdvance(Local_Time_Text(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)));
    // For example, column 1 defaults to 150, and a heading 180 pixels wide makes it 196. The time
    // column takes at least the width of the present time plus 16.
    for (int Column = 0; Column < History_Model::Column_Count; ++Column)
        LV_Records->setColumnWidth(
            Column, std::max({Widths[Column],
                              Metrics.horizontalAdvance(
                                  Model->headerData(Column, Qt::Horizontal, Qt::DisplayRole).toString()) +
                                  16,
                              Column == History_Model::Time_Column ? Time_Width + 16 : 0}));
    // The check box's column is the current one, so that Space ticks a record.
    LV_Records->setCurrentIndex(Model->index(0, History_Model::Compare_Column));
    // Called directly so that the details and buttons follow the reloaded records even if no
    // selection signal comes.
    Selection_Changed();
}

// Returns -1 when nothing is selected.
int TFHistory::Selected_Row() const {
    const QModelIndexList Rows = LV_Records->selectionModel()->selectedRows();
    return Rows.isEmpty() ? -1 : Rows.first().row();
}

// Reads Selected_Snapshot, so it has to run after Selection_Changed has set it.
void TFHistory::Update_Buttons() {
    const bool Record = Model->Record(Selected_Row()) != nullptr;
    Btn_Compare->setEnabled(Model->Ticked().size() == 2 || Record);
    // A snapshot without its parameters cannot be restored: said in the details, not after a question.
    Btn_Restore->setEnabled(Record && Selected_Snapshot.State != Snapshot_State::Removed &&
                            Selected_Snapshot.State != Snapshot_State::Missing_Files);
}

// Runs on selection changes and on model data changes such as ticks. A row without a record gets
// an empty Snapshot_Check, and no selection clears the details.
void TFHistory::Selection_Changed() {
    const int Row = Selected_Row();
    const Update_Record* Record = Model->Record(Row);
    Selected_Snapshot = Record ? Check_Snapshot(State.Project_Path, *Record) : Snapshot_Check{};
    Update_Buttons();
    M_Result->setPlainText(Row < 0 ? QString() : Record_Details(Row));
}

// A negative line loads the current ParGen file. A line whose row has no record returns the
// model's problem text for that row. Otherwise the snapshot's parameters are loaded, and the Check
// filled during the load is not used.
Result<Par_Gen> TFHistory::Load(qsizetype Line) const {
    const Update_Record* Record = Line < 0 ? nullptr : Model->Record(Model->Row_Of(Line));
    if (Line >= 0 && !Record)
        return Failure(Model->Problem(Model->Row_Of(Line)));
    if (!Record)
        return Load_Par_Gen(State.ParGen_File);
    Par_Gen Set;
    Snapshot_Check Check;
    if (const Status Loaded = Load_Snapshot_Par_Gen(State.Project_Path, *Record, Set, Check); !Loaded)
        return Loaded.Why();
    return Set;
}

// Gives the current configuration's word for a negative line or a row without a record. Otherwise
// it gives the record's kind followed by its local time.
QString TFHistory::Row_Name(qsizetype Line) const {
    const Update_Record* Record = Line < 0 ? nullptr : Model->Record(Model->Row_Of(Line));
    if (!Record)
        return State.Text(Msg_Current).trimmed();
    return Kind_Words(*Record, State) + u' ' + Local_Time_Text(Record->Time);
}

// If Older fails to load, Newer is not loaded and Older's error is returned. Each diff line is
// indented by two spaces, and an empty result means the two sets are equal.
Result<QString> TFHistory::Changes_Text(qsizetype Older, qsizetype Newer) const {
    const Result<Par_Gen> Before = Load(Older);
    const Result<Par_Gen> After = Before ? Load(Newer) : Before;
    if (!After)
        return After.Why();
    const QList<Diff_Line> Lines = Diff_Par_Gen(*Before, *After, State);
    QStringList Text;
    for (const Diff_Line& Line : Lines)
        Text.append(QStringLiteral("  ") + Diff_Text(Line));
    return Text.join(u'\n');
}

QString TFHistory::Record_Details(int Row) const {
    const qsizetype Line = Model->Line_Of(Row);
    QStringList Text;
    const Update_Record* R = Model->Record(Row);
    // A row after the first that has no record is unreadable, and only its problem text is shown.
    // Row 0 without a record is the current configuration and is handled in the else branch.
    if (Row > 0 && !R)
        return Model->Problem(Row);
    Text.append(Row_Name(Line));
    if (R) {
        // The pattern drops a separator left by an empty part: with parts "A" and empty, "A, "
        // becomes "A", and with an empty first part ", B" becomes "B".
        Text.append(QStringLiteral("%1, %2")
                        .arg(Result_Words(*R, State), Detail_Words(*R, State))
                        .remove(QRegularExpression(QStringLiteral("^, |, $"))));
        Text.append(Label(State, Msg_Record_Target) + R->Target);
        if (const QString Adapter = Adapter_Words(R->Adapter); !Adapter.isEmpty())
            Text.append(Label(State, Msg_Adapter) + Adapter);
        if (const QString Option = Option_Words(*R, State); !Option.isEmpty())
            Text.append(Label(State, Msg_Option) + Option);
        if (const QString Duration = Duration_Words(*R); !Duration.isEmpty())
            Text.append(Label(State, Msg_Duration) + Duration);
        Text.append(Label(State, Msg_User) +
                    QStringLiteral("%1@%2, %3").arg(R->User, R->Host, R->Program_Version));
        // The snapshot's state name and detail are trimmed together, so an empty detail leaves no
        // space before the parenthesis.
        Text.append(Label(State, Msg_Snapshot) + R->Id + QStringLiteral(" (") +
                    QStringLiteral("%1 %2")
                        .arg(State_Name(Selected_Snapshot.State), Selected_Snapshot.Detail)
                        .trimmed() +
                    u')');
        Text.append(QStringLiteral("SHA-256: ParGen.xml %1\n         bank.bin   %2\n         bankK.bin  %3")
                        .arg(R->Sums.ParGen, R->Sums.Bank, R->Sums.BankK));
    } else {
        // For the current configuration, the details show the outcome cell of row 0 and any error
        // the model met while reading the index.
        const QString& Problem =
            Model->data(Model->index(0, History_Model::Outcome_Column), Qt::DisplayRole).toString();
        if (!Problem.isEmpty())
            Text.append(Problem);
        QStringList Problems;
        if (!Model->Index().Error_Text.isEmpty())
            Problems.append(Model->Index().Error_Text);
        if (!Problems.isEmpty())
            Text.append(State.Text(Msg_Problems) + Problems.join(u'\n'));
    }
    // The record before this one in the file (the newest for the current configuration).
    qsizetype Before = (Line < 0 ? Model->Index().Count() : Line) - 1;
    while (Before >= 0 && !Model->Record(Model->Row_Of(Before)))
        --Before;
    if (Before >= 0) {
        const Result<QString> Changes = Changes_Text(Before, Line);
        if (!Changes)
            Text.append(Changes.Error());
        else
            Text.append(Changes->isEmpty() ? State.Text(Msg_No_Changes_Since).trimmed()
                                           : State.Text(Msg_Changes_Since).trimmed() + u'\n' + *Changes);
    }
    return Text.join(u'\n');
}

void TFHistory::Compare() {
    const QList<qsizetype> Ticked = Model->Ticked();
    qsizetype Older = -1;
    qsizetype Newer = -1;
    if (Ticked.size() == 2) {
        Older = std::min(Ticked[0], Ticked[1]);
        Newer = std::max(Ticked[0], Ticked[1]);
    } else if (const int Row = Selected_Row(); Model->Record(Row)) {
        Older = Model->Line_Of(Row);
    } else {
        return;
    }
    const Result<QString> Changes = Changes_Text(Older, Newer);
    // The newer side fills %1 and the older side fills %2. A Newer of -1 is named as the current
    // configuration.
    const QString Heading = State.Text(Msg_Compared_With).trimmed().arg(Row_Name(Newer), Row_Name(Older));
    if (!Changes)
        M_Result->setPlainText(Heading + u'\n' + Changes.Error());
    else
        M_Result->setPlainText(
            Heading + u'\n' +
            (Changes->isEmpty() ? QStringLiteral("  ") + State.Text(Msg_Equal).trimmed() : *Changes));
}

// Restores only after the user agrees. On success Reload refreshes the list and details, and on
// failure the error is shown with the list left as it was.
void TFHistory::Restore() {
    const Update_Record* Record = Model->Record(Selected_Row());
    if (!Record || !Svc.Msgs.Confirm(State.Text(Msg_Confirm_Restore)))
        return;
    if (const Result<QString> Restored = Restore_Snapshot(State.Project_Path, State.ParGen_File, Record->Id);
        !Restored) {
        Svc.Msgs.Error(State.Text(Msg_Restore_Failed) + Restored.Error());
        return;
    }
    Reload();
}

// Proposes a file in the project folder named after the project and today's local date, of the
// form Name-yyyyMMdd.pdf.
QString TFHistory::Default_Report_Path() const {
    return Join_Path(State.Project_Path, State.Project_Name + u'-' +
                                             QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                                             QStringLiteral(".pdf"));
}

// An empty path means the file dialog was cancelled. The extension test ignores case, so "report"
// becomes "report.pdf" while "report.PDF" is kept as it is.
void TFHistory::Save_Report() {
    QString Path = Ask_Report_Path(Default_Report_Path());
    if (Path.isEmpty())
        return;
    if (!Path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        Path += QStringLiteral(".pdf");
    if (const Status Written = Write_Report(State, Path); !Written) {
        Svc.Msgs.Error(State.Text(Msg_Report_Not_Written) + Written.Error());
        return;
    }
    // The report is opened only when the box is ticked. If opening fails, the message names the
    // file that was written.
    if (CB_Open_Report->isChecked() && !Svc.Urls.Open_Url(QUrl::fromLocalFile(Path).toString()))
        Svc.Msgs.Error(State.Text(Msg_Not_Opened) + Path);
}

// If Load cannot read the info, it has already shown the error and the dialog is not opened.
void TFHistory::Edit_Commissioning() {
    if (F_Commissioning->Load())
        F_Commissioning->exec();
}

} // namespace vo
