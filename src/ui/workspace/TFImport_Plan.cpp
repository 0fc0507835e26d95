/*
 * Shows a plan before it is written. The constructor builds a four-column table, a summary line
 * and Write and Cancel buttons, then Fill_Table runs Apply_Plan as a preview and gives each
 * previewed row its problems or its outcome, and its changes. Write is enabled only when the
 * preview has no problems. Write_Plan applies the plan; when that fails it lists the reasons in
 * one error message and previews again with the dialog still open, and when it succeeds it reports
 * the created, changed and unchanged counts and accepts.
 */
#include "TFImport_Plan.h"

#include "Messages.h"
#include "Services.h"
#include "fleet/Fleet_Apply.h"
#include "shell/Shared_State.h"
#include "widgets/Button_Panel.h"
#include "widgets/Placement.h"
#include "widgets/Title_Panel.h"
#include "widgets/Window_Style.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vo {

namespace {

// Cells can be selected but not edited, because ItemIsEditable is left out of the flags.
QTableWidgetItem* Cell(const QString& Text) {
    auto* Item = new QTableWidgetItem(Text);
    Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return Item;
}

// One line per change, in the list's order; an empty list gives an empty cell.
QString Changes_Text(const QList<Diff_Line>& Changes) {
    QStringList Lines;
    for (const Diff_Line& Line : Changes)
        Lines.append(Diff_Text(Line));
    return Lines.join(u'\n');
}

} // namespace

// Btn_Write stays null until it is taken from the button panel, which has to happen before
// Fill_Table enables or disables it at the end.
TFImport_Plan::TFImport_Plan(const Shared_State& App_State, const Services& Outside, Fleet_Plan Plan,
                             const QString& File, QWidget* Parent)
    : Modal_Dialog(Parent), State(App_State), Svc(Outside), Rows(std::move(Plan)),
      Table(new QTableWidget(this)), L_Summary(new QLabel(this)), Btn_Write(nullptr) {
    setObjectName(QStringLiteral("TFImport_Plan"));
    Apply_Window_Style(this);
    // The plan's file named, as the table does not show where it comes from.
    setWindowTitle(State.Text(Msg_Import_Title) + QStringLiteral(" - ") + QFileInfo(File).fileName());
    auto* Title = new Title_Panel(State.Software_Code, this);
    Set_Caption(Title->L_SW_Desc, State.Text(Msg_Import_Title));
    Table->setObjectName(QStringLiteral("Table"));
    L_Summary->setObjectName(QStringLiteral("L_Summary"));
    L_Summary->setWordWrap(true);
    auto* P_Button = new Button_Panel(this);
    P_Button->Align_Right();
    Btn_Write = P_Button->Btn_OK;
    Btn_Write->setText(State.Text(Msg_Import_Write));
    P_Button->Btn_Cancel->setText(State.Text(204));

    Table->setColumnCount(4);
    Table->setHorizontalHeaderLabels({State.Text(Msg_Import_Row), State.Text(Msg_Import_Configuration),
                                      State.Text(Msg_Import_Checks), State.Text(Msg_Import_Changes)});
    Table->verticalHeader()->hide();
    Table->setWordWrap(true);
    // Columns fit their content, and the last one, the changes, takes the width that is left.
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Table->horizontalHeader()->setStretchLastSection(true);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto* Body = new QVBoxLayout;
    Body->setContentsMargins(16, 8, 16, 8);
    // The stretch of 1 gives the table all the extra height, and the summary keeps only what it
    // needs.
    Body->addWidget(Table, 1);
    Body->addWidget(L_Summary);
    auto* Layout = Band_Layout(this);
    Layout->addWidget(Title);
    Layout->addLayout(Body, 1);
    Layout->addWidget(P_Button);
    connect(Btn_Write, &QPushButton::clicked, this, &TFImport_Plan::Write_Plan);
    connect(P_Button->Btn_Cancel, &QPushButton::clicked, this, &TFImport_Plan::reject);
    resize(820, 480);
    // Fill_Table runs last because it needs the table's columns and Btn_Write set up.
    Fill_Table();
}

void TFImport_Plan::Fill_Table() {
    // What writing would do, nothing written: each row's problems, or its changes.
    const Plan_Outcome Preview = Apply_Plan(State, Rows, false, true);
    // Problems are grouped by the plan's row number, not by table index, so several problems of
    // one row end up in one cell, one per line, each prefixed by its column when it has one, as in
    // "Name: text".
    QHash<int, QStringList> Problems;
    for (const Row_Problem& Problem : Preview.Problems)
        Problems[Problem.Row].append(
            Problem.Column.isEmpty() ? Problem.Text : Problem.Column + QStringLiteral(": ") + Problem.Text);
    Table->setRowCount(static_cast<int>(Preview.Rows.size()));
    for (int Index = 0; Index < Preview.Rows.size(); ++Index) {
        const Applied_Row& Row = Preview.Rows[Index];
        // value gives an empty list for a row without problems, which selects the outcome text
        // below.
        const QStringList Found = Problems.value(Row.Row);
        QString Result = Found.join(u'\n');
        if (Found.isEmpty())
            Result = Row.Outcome == Row_Outcome::Created     ? State.Text(Msg_Import_New)
                     : Row.Outcome == Row_Outcome::Unchanged ? State.Text(Msg_Import_Unchanged)
                                                             : QStringLiteral("OK");
        Table->setItem(Index, 0, Cell(QString::number(Row.Row)));
        Table->setItem(Index, 1, Cell(Row.Name));
        QTableWidgetItem* Checks = Cell(Result);
        if (!Found.isEmpty())
            Checks->setForeground(QColor(0xb0, 0x00, 0x20));
        Table->setItem(Index, 2, Checks);
        Table->setItem(Index, 3, Cell(Changes_Text(Row.Changes)));
    }
    Table->resizeRowsToContents();
    const bool Passes = Preview.Problems.isEmpty();
    L_Summary->setText(Passes ? State.Text(Msg_Import_All_Pass)
                              : State.Text(Msg_Import_Problems).arg(Problems.size()));
    // Write stays off while any row has a problem, so only a plan that passes can be written from
    // here.
    Btn_Write->setEnabled(Passes);
}

void TFImport_Plan::showEvent(QShowEvent* Event) {
    Modal_Dialog::showEvent(Event);
    // The rows' heights again for the columns' widths as laid out: before, the changes' column was
    // narrower and the rows twice as high as their text.
    Table->resizeRowsToContents();
}

void TFImport_Plan::Write_Plan() {
    // This call writes, unlike the preview in Fill_Table.
    const Plan_Outcome Done = Apply_Plan(State, Rows, false, false);
    if (!Done.Succeeded()) {
        QStringList Why;
        for (const Applied_Row& Row : Done.Rows) {
            if (Row.Outcome == Row_Outcome::Failed)
                Why.append(QStringLiteral("row %1, \"%2\": %3").arg(Row.Row).arg(Row.Name, Row.Error));
        }
        for (const Row_Problem& Problem : Done.Problems)
            Why.append(Problem.Line());
        // The put-back errors come after the rows' failures and problems.
        Why += Done.Put_Back_Errors;
        Svc.Msgs.Error(State.Text(Msg_Plan_Not_Written) + Why.join(u'\n'));
        // The table is previewed again after the failed write, and the dialog stays open.
        Fill_Table();
        return;
    }
    // Count gives the number of written rows that ended with the given outcome, in the order the
    // message's three placeholders expect.
    const auto Count = [&Done](Row_Outcome Outcome) {
        return std::count_if(Done.Rows.cbegin(), Done.Rows.cend(),
                             [Outcome](const Applied_Row& Row) { return Row.Outcome == Outcome; });
    };
    Svc.Msgs.Information(State.Text(Msg_Plan_Written)
                             .arg(Count(Row_Outcome::Created))
                             .arg(Count(Row_Outcome::Changed))
                             .arg(Count(Row_Outcome::Unchanged)));
    // The dialog closes only after the user has seen the counts.
    accept();
}

} // namespace vo
