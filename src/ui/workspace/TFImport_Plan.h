#pragma once

#include "fleet/Fleet_Plan.h"
#include "widgets/Modal_Dialog.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace vo {

struct Shared_State;
struct Services;

// Messages of the configurations' management in the window (ids of Lang_Strings).
inline constexpr int Msg_Import_Title = 960;
inline constexpr int Msg_Import_Row = 961;
inline constexpr int Msg_Import_Configuration = 962;
inline constexpr int Msg_Import_Checks = 963;
inline constexpr int Msg_Import_Changes = 964;
inline constexpr int Msg_Import_New = 965;
inline constexpr int Msg_Import_Write = 966;
inline constexpr int Msg_Import_All_Pass = 967;
inline constexpr int Msg_Import_Problems = 968; // %1 the rows with problems
inline constexpr int Msg_Plan_Not_Read = 969;
inline constexpr int Msg_Plan_Not_Written = 970;
inline constexpr int Msg_Import_Unchanged = 971;
inline constexpr int Msg_Plan_Files = 972;
inline constexpr int Msg_Plan_Written = 973; // %1 created, %2 changed, %3 unchanged

// Shows a plan's rows with the results of their checks and the changes each would make, before
// anything is written; Write writes the whole plan (only when every row passes), Cancel nothing.
class TFImport_Plan final : public Modal_Dialog {
    Q_OBJECT
public:
    TFImport_Plan(const Shared_State& App_State, const Services& Outside, Fleet_Plan Plan,
                  const QString& File, QWidget* Parent);

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void Fill_Table();
    void Write_Plan();

    const Shared_State& State;
    const Services& Svc;
    const Fleet_Plan Rows;
    QTableWidget* Table;
    QLabel* L_Summary;
    QPushButton* Btn_Write;
};

} // namespace vo
