#pragma once

#include "util/Result.h"
#include "widgets/Modal_Dialog.h"

#include <QStringList>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace vo {

struct Shared_State;
struct Services;
class Title_Panel;

// Messages of the open dialog's management buttons (ids of Lang_Strings).
inline constexpr int Msg_Copy = 947;
inline constexpr int Msg_Rename = 948;
inline constexpr int Msg_Delete = 949;
inline constexpr int Msg_Empty_Trash = 950;
inline constexpr int Msg_Import_Plan = 951;
inline constexpr int Msg_Copy_Hint = 952; // the four hints follow in the buttons' order
inline constexpr int Msg_New_Name = 957;  // %1 the configuration
inline constexpr int Msg_Delete_Question = 958;
inline constexpr int Msg_Empty_Trash_Question = 959;
inline constexpr int Msg_Copy_Name = 981; // %1 the configuration copied
inline constexpr int Msg_Trash_Empty = 982;

// Lists the configuration folders and lets the user choose one, which the main window opens; copies,
// renames and deletes them (into PROJECTS/.trash, after a question), and imports plans.
class TFOpenConf final : public Modal_Dialog {
    Q_OBJECT
public:
    TFOpenConf(Shared_State& App_State, const Services& Outside, QWidget* Parent);
    void Set_Lang();

    // The folder names found at the last showing.
    QStringList SL;
    // The chosen configuration; "" when the list was empty.
    QString Name_Conf;

    // Asks for a configuration's new name, given the question and the present name; "" is no answer.
    std::function<QString(const QString& Question, const QString& Name)> Ask_New_Name;
    // Asks for the plan to import; "" is no answer.
    std::function<QString()> Ask_Plan_File;

protected:
    void showEvent(QShowEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void ListBox1Click(int Row);
    // Lists the folders again with Name chosen (or the open configuration, or the first).
    void Reload(const QString& Name);
    void Copy_Clicked();
    void Rename_Clicked();
    void Delete_Clicked();
    void Empty_Trash_Clicked();
    void Import_Clicked();
    // Asks with the question Question until a name the new-configuration dialog takes is given
    // (Typed offered first); "" when none is, or the name stays as it is.
    QString Ask_Free_Name(int Question, QString Typed);
    // A failure's message, and for a refused new name why.
    void Tell(int Message, const Status& Done, const QString& New_Name = QString());

    Shared_State& State;
    const Services& Svc;
    Title_Panel* P_Title;
    QLabel* Label1;
    QListWidget* ListBox1;
    QPushButton* Btn_Copy;
    QPushButton* Btn_Rename;
    QPushButton* Btn_Delete;
    QPushButton* Btn_Empty_Trash;
    QPushButton* Btn_Import;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
};

} // namespace vo
