// Command C on the scripted kit: zelvane.txt written in the current folder,
// read back and shown in the viewer with its page buttons disabled; a report
// file that cannot be written; the viewer's close requests and its place.
#include <gtest/gtest.h>
#include <sys/file.h>

#include <filesystem>

#include "kit/files/held_file.h"
#include "screens/ostrel.h"
#include "kit/files/file_lock.h"
#include "tests/app/input_fixture.h"
#include "tests/support/every_hold_and_name.h"
#include "tests/support/other_copy.h"

namespace zv {
namespace {

using testing::CommandRun;

class ReportCommand : public CommandRun {
 protected:
  std::string shownText() const {
    const auto puts = record().starting("dialog 102 put 1002 ");
    return puts.empty() ? std::string() : puts.back().substr(std::string("dialog 102 put 1002 ").size());
  }
  static std::string escaped(std::string s) {
    std::string out;
    for (char ch : s) out += ch == '\n' ? std::string("\\n") : std::string(1, ch);
    return out;
  }
};

TEST_F(ReportCommand, TheReportIsWrittenBesideTheDataFileAndShown) {
  start("button 1\n");
  P().C.HELPWINXPOS = 512;
  P().C.HELPWINYPOS = 0;
  command('C');
  const std::string report = OSTRELREPORT(D(), P().FD);
  EXPECT_EQ(read(at("zelvane.txt")), report);
  EXPECT_EQ(shownText(), escaped(report));
  EXPECT_TRUE(record().contains("dialog 102 title  Ostrel input, Ostrel output, and Halvorn units"));
  EXPECT_TRUE(record().contains("dialog 102 state 1042 off"));
  EXPECT_TRUE(record().contains("dialog 102 state 1003 off"));
  EXPECT_TRUE(record().contains("dialog 102 show 512 0 focus 0"));
  EXPECT_TRUE(record().contains("dialog 102 focus 1002"));
  EXPECT_FALSE(run->k.dialogs.visible(102));
  EXPECT_TRUE(record().starting("box ").empty());

  // A second report replaces the first.
  start("button 2\n");
  D().W = 2.0;
  command('C');
  EXPECT_EQ(read(at("zelvane.txt")), OSTRELREPORT(D(), P().FD));
  EXPECT_FALSE(run->k.dialogs.visible(102));
}

TEST_F(ReportCommand, AReportFileThatCannotBeWrittenIsSaidSoAndShownFromMemory) {
  start("box 1\nbutton 1\n");
  mkdir("zelvane.txt");  // a folder in its place: root cannot write it either
  command('C');
  const auto boxes = record().starting("box ");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("The report file zelvane.txt cannot be written in " + root + ":\\rIs a directory\\r"
                          "The report is shown but not saved."),
            std::string::npos)
      << boxes[0];
  EXPECT_NE(boxes[0].find("zelvane.txt"), std::string::npos);
  EXPECT_EQ(shownText(), escaped(OSTRELREPORT(D(), P().FD)));
  EXPECT_TRUE(std::filesystem::is_directory(at("zelvane.txt")));
}

// zelvane.txt is another running copy's aperture file: the report is shown
// from memory with a box saying why no file was written, and the other
// copy's table keeps every byte; another copy writing its report there at
// the same moment (a shared lock) refuses nothing.
TEST_F(ReportCommand, AnotherCopysApertureFileIsNotWrittenOver) {
  const std::string table = " FILENAME: fodo.zvx\n    1  Drft     1.00\n";
  put("zelvane.txt", table);
  {
    zv::test::OtherCopy other(at("zelvane.txt"), LOCK_EX);
    ASSERT_TRUE(other.locked);
    start("box 1\nbutton 1\n");
    command('C');
    const auto boxes = record().starting("box ");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("text=The report file zelvane.txt cannot be written in " + root + ":\\r" +
                            kit::HELD_BY_ANOTHER_COPY + "\\rThe report is shown but not saved."),
              std::string::npos)
        << boxes[0];
    EXPECT_EQ(shownText(), escaped(OSTRELREPORT(D(), P().FD)));
    EXPECT_EQ(read(at("zelvane.txt")), table);
  }
  zv::test::OtherCopy writing(at("zelvane.txt"), LOCK_SH);
  ASSERT_TRUE(writing.locked);
  start("button 1\n");
  command('C');
  EXPECT_TRUE(record().starting("box ").empty());
  EXPECT_EQ(read(at("zelvane.txt")), OSTRELREPORT(D(), P().FD));
}

// zelvane.txt reaching the program's own held file, or another running
// copy's aperture file, by every kind of name (a second link of it in place
// of its own name, a symbolic link to each other name): the report is shown
// from memory with the reason, and the table keeps every byte; a name that
// reaches another file gets the report.
TEST_F(ReportCommand, AReportFileReachingAHeldFileIsRefusedByEveryName) {
  namespace fs = std::filesystem;
  zv::test::forEveryHoldAndName(root + "/tables", " FILENAME: fodo.zvx\n",
                                [&](const zv::test::NameOfAFile& n, const kit::HeldFile& hold, const std::string& why) {
                                  fs::remove(at("zelvane.txt"));
                                  if (n.what == std::string("its own name")) fs::create_hard_link(n.path, at("zelvane.txt"));
                                  else fs::create_symlink(n.path, at("zelvane.txt"));
                                  start(n.reaches ? "box 1\nbutton 1\n" : "button 1\n");
                                  P().SF.HELD = hold;
                                  command('C');
                                  const auto boxes = record().starting("box ");
                                  ASSERT_EQ(boxes.size(), n.reaches ? 1u : 0u);
                                  if (n.reaches) {
                                    EXPECT_NE(boxes[0].find(":\\r" + why + "\\rThe report is shown but not saved."),
                                              std::string::npos)
                                        << boxes[0];
                                  } else {
                                    EXPECT_EQ(read(n.path), OSTRELREPORT(D(), P().FD));
                                  }
                                  EXPECT_EQ(shownText(), escaped(OSTRELREPORT(D(), P().FD)));
                                });
}

TEST_F(ReportCommand, TheViewerPassesCloseRequestsOnAndRemembersItsPlace) {
  start("close 0\nbox 0\nkey G\nexpose\nbutton 1003\nbutton 1\n");
  P().C.CLOSEREQUESTWARNING = true;
  P().C.HELPWINXPOS = 300;
  P().C.HELPWINYPOS = 40;
  command('C');
  EXPECT_EQ(record().starting("box ").size(), 1u);  // the close warning, cancelled
  EXPECT_FALSE(run->k.dialogs.visible(102));
  EXPECT_EQ(record().starting("dialog 102 position = 300 40").size(), 2u);  // at each button
  EXPECT_EQ(P().C.HELPWINXPOS, 300);
  EXPECT_FALSE(D().TRACED);  // the key was the viewer's
}

}  // namespace
}  // namespace zv
