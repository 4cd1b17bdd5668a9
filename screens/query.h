#pragma once
// The element query and mini help, dialog 105: an element of the beam line
// shown with its type and its parameters (units and meanings) and edited in
// place, or the help for a type when the element number names no element.
#include <string>

#include "plot/plot_context.h"
#include "resources/element_types.h"
#include "text/format_data.h"

namespace zv {

// Shows the query where the kit places it and waits for its events until OK
// or its close box. A new element number shows that element (the rows of
// its type's parameters filled, the others blank and locked), or the help
// for the type in the type spin. With `mayEdit` a committed value cell
// writes that parameter of the element shown at full precision, a new type
// makes it the element's type (its parameter values kept), and the value
// cells are written back before the dialog hides. Without it (a command is
// running) the query only shows: the value cells are locked, a new type
// goes back to the element's own, and the prompt says so. Close requests go
// to the close warning (which acts only for the main window); every other
// event is taken and changes nothing.
void QUERY(PlotContext& p, bool mayEdit);

inline constexpr const char* QUERY_TITLE = "Query Command and Mini Help";
inline constexpr const char* QUERY_PROMPT =
    "Edit the input fields of the element# or the Type# for help. If the element # is a valid element you may "
    "edit the parameters.";
inline constexpr const char* QUERY_VIEW_PROMPT = "A command is running: this element can be viewed, not changed.";

// The description column of parameter i (1 to 5) of a type:
// "A(1,n): L, Length".
std::string PARAMETERDESCRIPTION(const FORMATDATA& fd, const ElementTypeEntry& t, int i);

}  // namespace zv
