#pragma once
// A fresh model with a small element table, and a box that records what the
// reader shows, for the reader's tests.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datafile/namelist_error_box.h"
#include "datafile/read_zvx_namelist.h"
#include "engine/model/array_setup.h"

namespace zv::test {

struct RecordingBox : NamelistErrorBox {
  std::vector<ReaderBox> shown;
  std::vector<int> quits;
  int answer = 1;
  int showReaderBox(const ReaderBox& b) override {
    shown.push_back(b);
    return answer;
  }
  void quitAfterReadError(int code) override { quits.push_back(code); }
};

struct ReaderEnv {
  ZELVANE_DATA d;
  ZV_CTRL c;
  LINEPARSERDATA lp;
  FORMATDATA fd;
  RecordingBox box;

  explicit ReaderEnv(int elements = 10) {
    c.MAXELEMENTS = elements;
    ARRAYSETUP(d, c, std::size_t{1} << 30);
    FILLCHN(fd);
  }

  int readStream(std::istream& in, int unit, const std::string& name) {
    LineSource src(in, name);
    int status = 0;
    READZVXNAMELIST(d, c, lp, fd, src, unit, status, box);
    return status;
  }
  // A data file's text.
  int readFileText(const std::string& text, const std::string& name = "beam.zvx") {
    std::istringstream in(text);
    return readStream(in, DATAUNIT, name);
  }
  // Text typed into the input dialog, framed as the input command frames it.
  int readTyped(const std::string& text) {
    std::istringstream in("&DATA \n" + text + "\n&\n");
    return readStream(in, SCRATCHUNIT, "TempZV.$zx");
  }
  int readFixture(const std::string& file) {
    const std::string path = std::string(ZV_FIXTURES) + "/datafile/" + file;
    std::ifstream in(path);
    return readStream(in, DATAUNIT, path);
  }
};

}  // namespace zv::test
