#include "screens/query.h"

#include "engine/model/count_line.h"
#include "plot/screen_text.h"
#include "resources/dialog_ids.h"

namespace zv {

namespace {

constexpr int GRID = IDF_GRID1;
constexpr int NUMBER = 1, VALUE = 2, UNIT = 3, DESCRIPTION = 4;

struct Query {
  PlotContext& p;
  kit::Dialogs& dlg;
  bool mayEdit;
  int n = 0;      // elements in the line
  int shown = 0;  // the element shown; 0 while the help for a type is
};

bool inLine(const Query& q, int k) { return k >= 1 && k <= q.n; }

std::string typeName(const FORMATDATA& fd, int code) {
  if (const ElementTypeEntry* t = ELEMENTTYPE(code)) return std::string(t->name);
  return "NT=" + ICHN(fd, code) + " is no element type";
}

// Rows 1 to the type's count get the number, the value (of `element`, 0 for
// the help), the unit and the description; the other rows are blank. Only
// the value cells of an element that may be changed stay open to edits.
void putRows(Query& q, const ElementTypeEntry* t, int element) {
  const int count = t != nullptr ? t->parameters : 0;
  for (int i = 1; i <= 5; ++i) {
    if (i <= count) {
      q.dlg.putCellInteger(GRID, NUMBER, i, i);
      q.dlg.putCellDouble(GRID, VALUE, i, element != 0 ? q.p.d.A(i, element) : 0.0);
      q.dlg.putCellString(GRID, UNIT, i, std::string(t->parameter[static_cast<std::size_t>(i - 1)].unit));
      q.dlg.putCellString(GRID, DESCRIPTION, i, PARAMETERDESCRIPTION(q.p.fd, *t, i));
    } else {
      for (int c = NUMBER; c <= DESCRIPTION; ++c) q.dlg.putCellString(GRID, c, i, "");
    }
    q.dlg.cellState(GRID, VALUE, i, element != 0 && q.mayEdit && i <= count);
  }
}

void showElement(Query& q, int k) {
  const int t = q.p.d.NT(k);
  q.dlg.putInteger(IDF_INTEGER2, t);
  q.dlg.putString(IDF_STRING5, typeName(q.p.fd, t));
  putRows(q, ELEMENTTYPE(t), k);
  q.shown = k;
}

void showHelp(Query& q, int t) {
  q.dlg.putString(IDF_STRING5, typeName(q.p.fd, t));
  putRows(q, ELEMENTTYPE(t), 0);
  q.shown = 0;
}

// Parameters of the element shown that its type reads, or 0.
int shownCount(const Query& q) {
  if (q.shown == 0) return 0;
  const ElementTypeEntry* t = ELEMENTTYPE(q.p.d.NT(q.shown));
  return t != nullptr ? t->parameters : 0;
}

void takeValue(Query& q, int row) { q.p.d.A(row, q.shown) = q.dlg.getCellDouble(GRID, VALUE, row); }

void writeBack(Query& q) {
  if (!q.mayEdit) return;
  for (int i = 1; i <= shownCount(q); ++i) takeValue(q, i);
}

void fieldChanged(Query& q, const kit::WIN_MESSAGE& m) {
  switch (m.VALUE1) {
    case IDF_INTEGER1: {
      const int k = q.dlg.getInteger(IDF_INTEGER1);
      if (inLine(q, k)) showElement(q, k);
      else showHelp(q, q.dlg.getInteger(IDF_INTEGER2));
      return;
    }
    case IDF_INTEGER2: {
      const int t = q.dlg.getInteger(IDF_INTEGER2);
      if (q.shown == 0) {
        showHelp(q, t);
        return;
      }
      if (q.mayEdit) q.p.d.NT(q.shown) = t;
      showElement(q, q.shown);  // the new type's rows, or the element's own type again
      return;
    }
    case GRID:
      if (q.mayEdit && m.VALUE3 == VALUE && m.VALUE2 >= 1 && m.VALUE2 <= shownCount(q)) takeValue(q, m.VALUE2);
      return;
    default: return;
  }
}

}  // namespace

std::string PARAMETERDESCRIPTION(const FORMATDATA& fd, const ElementTypeEntry& t, int i) {
  const ElementParameterText& par = t.parameter[static_cast<std::size_t>(i - 1)];
  return "A(" + ICHN(fd, i) + ",n): " + std::string(par.symbol) + ", " + std::string(par.meaning);
}

void QUERY(PlotContext& p, bool mayEdit) {
  Query q{p, *p.kit.dialogs, mayEdit, COUNTLINE(p.d)};
  POSITN(p);
  q.dlg.select(IDD_DIALOG04);
  q.dlg.putString(IDF_LABEL1, mayEdit ? QUERY_PROMPT : QUERY_VIEW_PROMPT);
  q.dlg.title(QUERY_TITLE);
  // The spins keep the numbers of the previous query.
  if (const int k = q.dlg.getInteger(IDF_INTEGER1); inLine(q, k)) showElement(q, k);
  else showHelp(q, q.dlg.getInteger(IDF_INTEGER2));
  q.dlg.show(-1, -1);
  for (;;) {
    kit::WIN_MESSAGE m;
    const int type = p.kit.events->wait(m);
    if (type == kit::EV_CLOSEREQUEST) {
      if (p.handler != nullptr) p.handler->CLOSEWARNING(m.WIN);
      continue;
    }
    // Events of other dialogs (one a running command shows) are not the query's.
    if (m.WIN != IDD_DIALOG04) continue;
    q.dlg.select(IDD_DIALOG04);
    if (type == kit::EV_FIELDCHANGED) {
      fieldChanged(q, m);
    } else if (type == kit::EV_PUSHBUTTON) {
      writeBack(q);
      q.dlg.hide();
      return;
    }
  }
}

}  // namespace zv
