#pragma once
// The dialog templates 101 to 116 as data: the dialogs 101, 102, 103, 105,
// 107, 111 and 116, and the column layouts 104, 106, 108 to 110 and 112 to
// 115 of their grids. Places and sizes are in dialog units.
#include <array>

#include "kit/dialogs.h"
#include "resources/dialog_ids.h"

namespace zv {

// The template of dialog `id` (101, 102, 103, 105, 107, 111 or 116); any
// other id is a fault of the caller (std::out_of_range).
const kit::DialogTemplate& DIALOG_TEMPLATE(int id);
// The column layout `id` (104, 106, 108 to 110, 112 to 115), likewise.
const kit::GridLayout& GRID_LAYOUT(int id);

// The dialogs the main program loads once at start-up, in this order.
inline constexpr std::array<int, 7> STARTUP_DIALOGS{IDD_INPUTTEXT, IDD_ELEMENTNUMBERS, IDD_DIALOG02, IDD_DIALOG03,
                                                    IDD_DIALOG04,  IDD_DIALOG005,      IDD_DIALOG006};

// The templates, one per dialog.
kit::DialogTemplate DIALOG_101();
kit::DialogTemplate DIALOG_102();
kit::DialogTemplate DIALOG_103();
kit::DialogTemplate DIALOG_105();
kit::DialogTemplate DIALOG_107();
kit::DialogTemplate DIALOG_111();
kit::DialogTemplate DIALOG_116();

}  // namespace zv
