// The scripted event queue: each line becomes its event, waits take events
// in order, a look without waiting takes only events marked pending, and a
// script that has no event where one is awaited is an error.
#include <gtest/gtest.h>

#include "kit/scripted/scripted_kit.h"

namespace kit {
namespace {

struct Case {
  const char* line;
  int type, win, v1, v2;
  double gx, gy;
};

TEST(ScriptedEvents, EachLineBecomesItsEvent) {
  const Case cases[] = {
      {"key G", EV_KEY, 0, 'G', 0, 0, 0},           {"key g 12.5 -3", EV_KEY, 0, 'g', 0, 12.5, -3},
      {"key 27", EV_KEY, 0, 27, 0, 0, 0},           {"key F5", EV_KEY, 0, 305, 0, 0, 0},
      {"key 1", EV_KEY, 0, '1', 0, 0, 0},           {"key #", EV_KEY, 0, '#', 0, 0, 0},
      {"menu 40003", EV_MENU, 0, 40003, 0, 0, 0},   {"button 2", EV_PUSHBUTTON, 0, 2, 0, 0, 0},
      {"mouse 100 2000", EV_MOUSEDOWN, 0, 1, 0, 100, 2000}, {"close 7", EV_CLOSEREQUEST, 7, 0, 0, 0, 0},
      {"expose", EV_EXPOSE, 0, 0, 0, 0, 0},         {"resize 640 480", EV_RESIZE, 0, 640, 480, 0, 0},
      {"other", EV_OTHER, 0, 0, 0, 0, 0},           {"pending key x", EV_KEY, 0, 'x', 0, 0, 0},
  };
  for (const Case& c : cases) {
    ScriptedKit k(std::string(c.line) + "\n");
    WIN_MESSAGE m;
    EXPECT_EQ(k.kit().events->wait(m), c.type) << c.line;
    EXPECT_EQ(m.WIN, c.win) << c.line;
    EXPECT_EQ(m.VALUE1, c.v1) << c.line;
    EXPECT_EQ(m.VALUE2, c.v2) << c.line;
    EXPECT_DOUBLE_EQ(m.GX, c.gx) << c.line;
    EXPECT_DOUBLE_EQ(m.GY, c.gy) << c.line;
  }
}

TEST(ScriptedEvents, PeekTakesOnlyPendingEvents) {
  ScriptedKit k("pending key a\nkey b\n");
  WIN_MESSAGE m;
  EXPECT_EQ(k.kit().events->peek(m), EV_KEY);
  EXPECT_EQ(m.VALUE1, 'a');
  EXPECT_EQ(k.kit().events->peek(m), EV_NONE);  // key b waits for a wait
  EXPECT_EQ(k.kit().events->wait(m), EV_KEY);
  EXPECT_EQ(m.VALUE1, 'b');
  EXPECT_EQ(k.kit().events->peek(m), EV_NONE);  // an empty script is no error for a look
}

TEST(ScriptedEvents, ALookForAKeyTakesItAndLeavesTheOtherPendingEvents) {
  ScriptedKit k("pending key a\npending menu 40017\npending key 27\npending key 27\nkey 27\n");
  WIN_MESSAGE m;
  EXPECT_TRUE(k.kit().events->takeKey(27));
  EXPECT_TRUE(k.record.contains("event 1 0 27 0 0 0"));
  EXPECT_TRUE(k.kit().events->takeKey(27));   // the second pending Escape
  EXPECT_FALSE(k.kit().events->takeKey(27));  // the last one is no pending event
  EXPECT_FALSE(k.kit().events->takeKey('b'));
  ASSERT_EQ(k.kit().events->peek(m), EV_KEY);  // what was left, in its order
  EXPECT_EQ(m.VALUE1, 'a');
  ASSERT_EQ(k.kit().events->peek(m), EV_MENU);
  EXPECT_EQ(m.VALUE1, 40017);
  EXPECT_EQ(k.kit().events->peek(m), EV_NONE);
  ASSERT_EQ(k.kit().events->wait(m), EV_KEY);
  EXPECT_EQ(m.VALUE1, 27);
  EXPECT_FALSE(k.kit().events->takeKey(27));  // an empty script is no error for a look
}

TEST(ScriptedEvents, WaitsAndLooksAreRecordedWhenAsked) {
  ScriptedKit k("pending key a\nkey b\nkey c\n");
  WIN_MESSAGE m;
  k.kit().events->wait(m);  // not recorded yet
  k.events.recordLooks = true;
  k.kit().events->peek(m);
  k.kit().events->takeKey(27);
  k.kit().events->wait(m);
  k.kit().events->wait(m);
  const std::vector<std::string> want{"event 1 0 97 0 0 0", "look", "look for key 27", "wait", "event 1 0 98 0 0 0",
                                      "wait", "event 1 0 99 0 0 0"};
  EXPECT_EQ(k.record.lines(), want);
}

TEST(ScriptedEvents, AWaitWithoutAnEventIsAnError) {
  for (const char* script : {"", "box 1\n", "key\n", "key F13\n", "menu x\n", "mouse 1\n", "resize 1\n", "frobnicate\n"}) {
    ScriptedKit k(script);
    WIN_MESSAGE m;
    EXPECT_THROW(k.kit().events->wait(m), ScriptError) << script;
  }
}

}  // namespace
}  // namespace kit
