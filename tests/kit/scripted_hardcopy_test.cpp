// Hard copy on the scripted kit: the options dialog answered from the script,
// the Windows-only drivers refusing to start, options read back as info.
#include <gtest/gtest.h>

#include <vector>

#include "kit/scripted/scripted_kit.h"

namespace kit {
namespace {

TEST(ScriptedHardCopy, OptionsDialogTakesItsAnswerOrKeepsTheValuesOnCancel) {
  // One answer with a name, one cancel, and one with units only, which leaves the name empty.
  ScriptedKit k("hcoptions 2 /tmp/plots/beamx007.EPS\nhcoptions cancel\nhcoptions 1\n");
  int units = 0;
  std::string name = "trace000.SVG";
  k.kit().hardcopy->optionsDialog(units, name);
  EXPECT_EQ(units, 2);
  EXPECT_EQ(name, "/tmp/plots/beamx007.EPS");
  k.kit().hardcopy->optionsDialog(units, name);
  EXPECT_EQ(units, 2);
  EXPECT_EQ(name, "/tmp/plots/beamx007.EPS");
  k.kit().hardcopy->optionsDialog(units, name);
  EXPECT_EQ(units, 1);
  EXPECT_EQ(name, "");
  // The record gives the values the dialog was opened with, before any answer.
  EXPECT_TRUE(k.record.contains("hardcopy options 0 trace000.SVG"));
  // "x" is not a number for the units.
  ScriptedKit bad("hcoptions x y\n");
  EXPECT_THROW(bad.kit().hardcopy->optionsDialog(units, name), ScriptError);
}

TEST(ScriptedHardCopy, EveryDriverButTheWindowsOnesStarts) {
  struct Case {
    int driver;
    bool starts;
  };
  // The bare 5 is expected not to start either.
  const Case cases[] = {{HC_SVG, true},        {HC_HPGL, true},  {HC_POSTSCRIPT, true}, {HC_PCL, true},
                        {HC_BITMAP, true},     {HC_DXF, true},   {HC_CGM, true},        {HC_HPGL2, true},
                        {HC_METAFILE, false},  {HC_PRINTMANAGER, false}, {5, false}};
  for (const Case& c : cases) {
    ScriptedKit k;
    HardCopy& h = *k.kit().hardcopy;
    // Each fresh kit starts on the SVG driver.
    EXPECT_EQ(h.info(HCI_DRIVER), HC_SVG);
    h.selectDriver(c.driver);
    EXPECT_EQ(h.info(HCI_DRIVER), c.driver);
    // start returns its reason for refusing, empty when it starts, and recording() agrees with it.
    const std::string why = h.start("trace000.x");
    EXPECT_EQ(why.empty(), c.starts) << c.driver;
    EXPECT_EQ(h.recording(), c.starts) << c.driver;
    h.stop();
    EXPECT_FALSE(h.recording());
  }
}

TEST(ScriptedHardCopy, EachFileTheStopCouldNotWriteIsRecordedAndReturned) {
  ScriptedKit k;
  HardCopy& h = *k.kit().hardcopy;
  // Each failure has a file, a reason and an optional detail. The record adds a non-empty detail
  // in parentheses.
  k.hardcopy.stopFailures = {{"/p/t-2.SVG", "It is held.", ""},
                             {"/p/t-3.SVG", "No space left on device", "The file was not written whole."}};
  ASSERT_EQ(h.start("/p/t.SVG"), "");
  const std::vector<PlotFileError> failed = h.stop();
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_EQ(failed[0].file, "/p/t-2.SVG");
  EXPECT_EQ(failed[1].file, "/p/t-3.SVG");
  const auto lines = k.record.starting("hardcopy ");
  // The stop's line comes second, then one line per failure in the order given.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "hardcopy stop");
  EXPECT_EQ(lines[2], "hardcopy failed /p/t-2.SVG: It is held.");
  EXPECT_EQ(lines[3], "hardcopy failed /p/t-3.SVG: No space left on device (The file was not written whole.)");
}

TEST(ScriptedHardCopy, OutputFormsReadBackAsInfoItems) {
  ScriptedKit k;
  HardCopy& h = *k.kit().hardcopy;
  EXPECT_EQ(h.info(HCI_POSTSCRIPT_FORM), 0);
  h.setOption(HCO_POSTSCRIPT_FORM, 1);
  h.setOption(HCO_BITMAP_FORM, 3);
  EXPECT_EQ(h.info(HCI_POSTSCRIPT_FORM), 1);
  EXPECT_EQ(h.info(HCI_BITMAP_FORM), 3);
  // A form never set reads 0.
  EXPECT_EQ(h.info(HCI_METAFILE_FORM), 0);
  EXPECT_TRUE(k.record.contains("hardcopy option 22 1"));
}

}  // namespace
}  // namespace kit
