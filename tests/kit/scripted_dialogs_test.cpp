// Dialogs on the scripted kit: what the user does comes from the script
// where the program waits, acts on the dialog shown last, and gives the
// events a real dialog gives; every call is recorded; a call or a line that
// names what is not there is a ScriptError.
#include <gtest/gtest.h>

#include <cstring>

#include "kit/scripted/scripted_kit.h"

namespace kit {
namespace {

// A small dialog of every kind of field.
DialogTemplate sample(int id) {
  DialogTemplate t;
  t.id = id;
  t.caption = "Sample";
  t.width = 200;
  t.height = 100;
  // The returned reference lets a caller set more fields on the control just added. push_back may
  // move the vector's elements, so each caller finishes with it before the next add, as s and g
  // do.
  const auto add = [&t](ControlKind kind, int cid, std::string text = {}) -> Control& {
    Control c;
    c.kind = kind;
    c.id = cid;
    c.text = std::move(text);
    t.controls.push_back(c);
    return t.controls.back();
  };
  add(ControlKind::Label, 10, "Prompt");
  add(ControlKind::MultiLineText, 11).maxLength = 20;
  add(ControlKind::IntegerField, 12);
  Control& s = add(ControlKind::Spin, 13);
  // The spin runs 15..40 and starts at 15. A script line of "spin 13 15" therefore changes
  // nothing, and 99 is kept at 40.
  s.minimum = 15;
  s.maximum = 40;
  s.value = 15;
  add(ControlKind::CheckBox, 14, "Check");
  add(ControlKind::TextField, 15).style = CS_READONLY;
  Control& g = add(ControlKind::Grid, 16);
  g.rows = 2;
  // The third column, the only one whose last flag is true, is the read-only column that refused
  // edits rely on. Column 1 takes integers, so "1.5" is no value for it.
  g.columns = {{"N", CellKind::Integer, 30, false}, {"X", CellKind::Double, 40, false},
               {"Shown", CellKind::Double, 40, true}, {"Comment", CellKind::String, 80, false}};
  add(ControlKind::PushButton, 1, "OK").style = CS_DEFAULT;
  return t;
}

// One event's type, window and three values, compared whole through the defaulted ==.
struct Got {
  int type, win, v1, v2, v3;
  bool operator==(const Got&) const = default;
};

Got next(ScriptedKit& k) {
  WIN_MESSAGE m;
  const int type = k.kit().events->wait(m);
  return {type, m.WIN, m.VALUE1, m.VALUE2, m.VALUE3};
}

// Loads a sample dialog for each id and shows them in that order.
Dialogs& shown(ScriptedKit& k, std::initializer_list<int> ids) {
  Dialogs& d = *k.kit().dialogs;
  for (int id : ids) {
    d.load(sample(id));
    d.select(id);
    d.show(-1, -1);
  }
  return d;
}

TEST(ScriptedDialogs, UserLinesActOnTheDialogShownLastAndGiveTheirEvents) {
  // The source's "\\n" puts a backslash-n into the script line. The kit types it as a newline, and
  // the record escapes it again.
  ScriptedKit k("text 11 N1=2,\\nN2=30\nspin 13 27\ncheck 14 1\ncell 16 2 2 2.75\nbutton 1\n");
  Dialogs& d = shown(k, {116, 101});  // 101 shown last
  EXPECT_EQ((next(k)), (Got{EV_FIELDCHANGED, 101, 13, 0, 0}));  // the text gives no event of its own
  EXPECT_EQ((next(k)), (Got{EV_FIELDCHANGED, 101, 14, 0, 0}));
  // A script cell line gives row then column, and the event's VALUE2 and VALUE3 follow that order.
  // The Dialogs calls take column before row.
  EXPECT_EQ((next(k)), (Got{EV_FIELDCHANGED, 101, 16, 2, 2}));
  EXPECT_EQ((next(k)), (Got{EV_PUSHBUTTON, 101, 1, 0, 0}));
  EXPECT_EQ(d.getString(11), "N1=2,\nN2=30");
  EXPECT_EQ(d.getInteger(13), 27);
  EXPECT_TRUE(d.getCheckBox(14));
  EXPECT_EQ(d.getCellDouble(16, 2, 2), 2.75);
  EXPECT_TRUE(d.cellEdited(16, 2, 2));
  // Each loaded dialog keeps its own values. The script's lines went to 101 only, so 116's field
  // 11 is still empty.
  d.select(116);
  EXPECT_EQ(d.getString(11), "");
  EXPECT_TRUE(k.record.contains("dialog 101 typed 11 N1=2,\\nN2=30"));
  EXPECT_TRUE(k.record.contains("event 11 101 16 2 2"));
}

TEST(ScriptedDialogs, ALookWithoutWaitingTakesNoUserLine) {
  ScriptedKit k("text 11 abc\nkey a\n");
  Dialogs& d = shown(k, {101});
  WIN_MESSAGE m;
  EXPECT_EQ(k.kit().events->peek(m), EV_NONE);
  EXPECT_EQ(d.getString(11), "");
  // The wait takes the text line first, which gives no event, and then the key. The text appears
  // only after this.
  EXPECT_EQ(k.kit().events->wait(m), EV_KEY);
  EXPECT_EQ(d.getString(11), "abc");
}

TEST(ScriptedDialogs, AHiddenDialogTakesNoLinesAndAButtonBelongsToTheDialogShown) {
  ScriptedKit k("button 2\nspin 13 20\n");
  Dialogs& d = shown(k, {116, 101});
  d.hide();  // 116 is the one still shown
  // 101 is hidden, so the button goes to 116, the dialog still shown.
  EXPECT_EQ((next(k)), (Got{EV_PUSHBUTTON, 116, 2, 0, 0}));
  d.select(116);
  d.hide();
  EXPECT_THROW(next(k), ScriptError);  // no dialog shown for the spin
}

TEST(ScriptedDialogs, ChangesThatChangeNothingAndRefusedEditsGiveNoEvent) {
  // The 15 matches the spin's value, and the check clears a box already clear. "abc" is no number
  // for column 2, and column 3 is read-only. "1.5" goes to the integer column. None of these gives
  // an event, so the first event comes from the spin's 99.
  ScriptedKit k("spin 13 15\ncheck 14 0\ncell 16 1 2 abc\ncell 16 1 3 7\ncell 16 1 1 1.5\nspin 13 99\nbutton 1\n");
  Dialogs& d = *k.kit().dialogs;
  d.load(sample(107));
  d.select(107);
  // Column 2, row 1: the same cell that the script's "cell 16 1 2 abc" aims at.
  d.putCellDouble(16, 2, 1, 0.5, "0.500");
  d.show(-1, -1);
  EXPECT_EQ((next(k)), (Got{EV_FIELDCHANGED, 107, 13, 0, 0}));  // only 99, kept within 15..40
  EXPECT_EQ(d.getInteger(13), 40);
  EXPECT_EQ((next(k)), (Got{EV_PUSHBUTTON, 107, 1, 0, 0}));
  // The refused "abc" was aimed at this cell, so the program's 0.5 stays.
  EXPECT_EQ(d.getCellDouble(16, 2, 1), 0.5);
  EXPECT_FALSE(d.cellEdited(16, 3, 1));
  EXPECT_EQ(d.getCellInteger(16, 1, 1), 0);  // "1.5" is no whole number
  EXPECT_TRUE(k.record.contains("dialog 107 typedcell 16 1 2 abc refused"));
  EXPECT_TRUE(k.record.contains("dialog 107 typedcell 16 1 3 7 refused"));  // a read-only column
}

TEST(ScriptedDialogs, ALockedCellRefusesTheUsersEditUntilItIsOpenedAgain) {
  ScriptedKit k("cell 16 1 2 4.5\ncell 16 1 3 6\ncell 16 1 2 7.5\nbutton 1\n");
  Dialogs& d = shown(k, {105});
  d.putCellDouble(16, 2, 1, 0.25);
  // Locks column 2 of row 1. The next line opens column 3, but that column's read-only flag still
  // refuses the user.
  d.cellState(16, 2, 1, false);
  d.cellState(16, 3, 1, true);  // a read-only column stays read-only
  d.putCellDouble(16, 2, 1, 1.25);  // a put leaves the lock
  WIN_MESSAGE m;
  EXPECT_EQ(k.kit().events->wait(m), EV_PUSHBUTTON);  // the three edits refused
  EXPECT_EQ(d.getCellDouble(16, 2, 1), 1.25);
  EXPECT_FALSE(d.cellEdited(16, 2, 1));
  // Both script edits of row 1, column 2 are recorded, the 4.5 and the 7.5, each of them refused.
  EXPECT_EQ(k.record.starting("dialog 105 typedcell 16 1 2 ").size(), 2u);
  EXPECT_TRUE(k.record.contains("dialog 105 typedcell 16 1 2 7.5 refused"));
  EXPECT_TRUE(k.record.contains("dialog 105 typedcell 16 1 3 6 refused"));
  EXPECT_TRUE(k.record.contains("dialog 105 cellstate 16 2 1 off"));
  // The cell is opened again before the wait, so the appended edit is taken and gives its event.
  k.script.append("cell 16 1 2 7.5\n");
  d.cellState(16, 2, 1, true);
  EXPECT_EQ((next(k)), (Got{EV_FIELDCHANGED, 105, 16, 1, 2}));
  EXPECT_EQ(d.getCellDouble(16, 2, 1), 7.5);
}

TEST(ScriptedDialogs, AMovedDialogTellsItsNewPlace) {
  ScriptedKit k("move 320 -15\nbutton 1\n");
  Dialogs& d = shown(k, {102});
  EXPECT_EQ((next(k)), (Got{EV_PUSHBUTTON, 102, 1, 0, 0}));  // the move itself is no event
  const DialogPosition at = d.position();
  EXPECT_EQ(at.x, 320);
  EXPECT_EQ(at.y, -15);
  EXPECT_TRUE(k.record.contains("dialog 102 moved 320 -15"));
  // A move line needs both coordinates. With only one, the wait fails.
  ScriptedKit bad("move 320\n");
  shown(bad, {102});
  WIN_MESSAGE m;
  EXPECT_THROW(bad.kit().events->wait(m), ScriptError);
}

TEST(ScriptedDialogs, CellsKeepTheirFullValueBesideTheirText) {
  ScriptedKit k;
  Dialogs& d = *k.kit().dialogs;
  d.load(sample(111));
  d.select(111);
  // 0.1 + 0.2 is not exactly 0.3 as a double. memcmp checks that the cell gives back the same
  // bits, not only a near value, while its text stays as put.
  const double v = 0.1 + 0.2;
  d.putCellDouble(16, 2, 1, v, "     0.300");
  const double back = d.getCellDouble(16, 2, 1);
  EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0);
  EXPECT_EQ(d.getCellString(16, 2, 1), "     0.300");
  // Puts a float into column 3, row 2. It reads back as the float widened to double, not as the
  // double 0.1.
  d.putCellReal(16, 3, 2, 0.1f, "  0.100");
  EXPECT_EQ(d.getCellDouble(16, 3, 2), static_cast<double>(0.1f));
  // 1e300 is far beyond any int, so the integer read gives 0.
  d.putCellDouble(16, 2, 2, 1e300);
  EXPECT_EQ(d.getCellInteger(16, 2, 2), 0);  // no whole number fits
  EXPECT_TRUE(k.record.contains("dialog 111 putcell 16 2 1 double 0.30000000000000004 text=     0.300"));
  EXPECT_TRUE(k.record.contains("dialog 111 getcell 16 2 1 double = 0.30000000000000004"));
}

TEST(ScriptedDialogs, EveryCallIsRecordedWithItsFullText) {
  ScriptedKit k;
  Dialogs& d = *k.kit().dialogs;
  d.load(sample(101));
  d.select(101);
  d.title("Enter Input");
  // The record shows this text as a\nb, escaped, with no carriage return.
  d.putString(11, "a\r\nb");
  d.show(-1, -1, 11);
  d.setField(12);
  d.fieldState(1, false);
  const DialogPosition at = d.position();
  d.putInteger(12, 7);
  EXPECT_EQ(d.getInteger(12), 7);
  d.hide();
  EXPECT_EQ(at.x, 200);
  const std::vector<std::string> want{"dialog load 101 Sample",  "dialog select 101",         "dialog 101 title Enter Input",
                                      "dialog 101 put 11 a\\nb", "dialog 101 show -1 -1 focus 11", "dialog 101 focus 12",
                                      "dialog 101 state 1 off",  "dialog 101 position = 200 150", "dialog 101 putint 12 7",
                                      "dialog 101 getint 12 = 7", "dialog 101 hide"};
  // Reads are recorded as well as puts, so every call adds a line, in call order.
  EXPECT_EQ(k.record.lines(), want);
}

TEST(ScriptedDialogs, ACheckBoxPutByTheProgramIsNoUserChange) {
  ScriptedKit k("check 14 0\ncheck 14 0\nbutton 1\n");
  Dialogs& d = shown(k, {101});
  // A put by the program gives no event. Only the user's clearing below does.
  d.putCheckBox(14, true);
  EXPECT_TRUE(d.getCheckBox(14));
  EXPECT_EQ((next(k)), (Got{EV_FIELDCHANGED, 101, 14, 0, 0}));  // the user's clearing of it
  EXPECT_EQ((next(k)), (Got{EV_PUSHBUTTON, 101, 1, 0, 0}));      // clearing it again changes nothing
  EXPECT_FALSE(d.getCheckBox(14));
  EXPECT_TRUE(k.record.contains("dialog 101 putcheck 14 1"));
}

TEST(ScriptedDialogs, WhatIsNotThereIsAnError) {
  struct Case {
    const char* what;
    std::function<void(Dialogs&)> call;
  };
  const Case cases[] = {
      {"select of a dialog never loaded", [](Dialogs& d) { d.select(102); }},
      {"a field the dialog lacks", [](Dialogs& d) { d.putString(99, "x"); }},
      {"a grid cell outside the grid", [](Dialogs& d) { d.getCellDouble(16, 5, 1); }},
      {"a grid row outside the grid", [](Dialogs& d) { d.getCellDouble(16, 1, 3); }},
      {"a check box read from a spin", [](Dialogs& d) { d.getCheckBox(13); }},
      {"a check box put into a spin", [](Dialogs& d) { d.putCheckBox(13, true); }},
      {"an integer put into a label", [](Dialogs& d) { d.putInteger(10, 1); }},
  };
  // Each case gets a fresh kit, so one throw leaves nothing behind for the next.
  for (const Case& c : cases) {
    ScriptedKit k;
    k.kit().dialogs->load(sample(101));
    k.kit().dialogs->select(101);
    EXPECT_THROW(c.call(*k.kit().dialogs), ScriptError) << c.what;
  }
  // In order, these are: no control 99, and field 15, which is read-only (CS_READONLY). Next, 14
  // is a check box and 13 a spin. The value 2 is neither 0 nor 1, and there is no control 17. Row
  // 3 is outside the 2 rows, and the spin line has no value.
  for (const char* line : {"text 99 x", "text 15 x", "spin 14 3", "check 13 1", "check 14 2", "cell 17 1 1 x",
                           "cell 16 3 1 x", "spin x"}) {
    ScriptedKit k(std::string(line) + "\n");
    shown(k, {101});
    WIN_MESSAGE m;
    EXPECT_THROW(k.kit().events->wait(m), ScriptError) << line;
  }
}

}  // namespace
}  // namespace kit
