// libFuzzer target: random and mutated data files through the tokeniser,
// the reader (as a file and as typed text) and the number formatting. A
// crash, a hang or a sanitizer report is a fault.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "datafile/read_zvx_namelist.h"
#include "engine/model/array_setup.h"

namespace {

struct QuietBox : zv::NamelistErrorBox {
  int answer = 1;
  int showReaderBox(const zv::ReaderBox& b) override { return b.text.empty() ? 0 : answer; }
  void quitAfterReadError(int) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  static zv::FORMATDATA fd = [] {
    zv::FORMATDATA f;
    zv::FILLCHN(f);
    return f;
  }();
  for (const int unit : {zv::DATAUNIT, zv::SCRATCHUNIT}) {
    zv::ZELVANE_DATA d;
    zv::ZV_CTRL c;
    c.MAXELEMENTS = 12;
    zv::ARRAYSETUP(d, c, std::size_t{1} << 26);
    zv::LINEPARSERDATA lp;
    QuietBox box;
    box.answer = size % 2 == 0 ? 1 : 0;
    std::istringstream in(unit == zv::DATAUNIT ? text : "&DATA \n" + text + "\n&\n");
    zv::LineSource src(in, "fuzz.zvx");
    int status = 0;
    zv::READZVXNAMELIST(d, c, lp, fd, src, unit, status, box);
    if (status < 0 || status > 3) __builtin_trap();
  }
  // The tokeniser in parse mode with each sign mode, and the formatting of
  // the numbers it finds.
  zv::LINEPARSERDATA lp;
  for (const int mode : {-2, -1, 1, 2}) {
    lp.JCHR = text.substr(0, 9000);
    zv::BREAK0(lp, nullptr, 1, mode);
    for (int i = 1; i <= lp.NPBK && i <= 8; ++i) zv::FINDFMATS(fd, {lp.ANUMB(i)}, 1 + i % 17);
  }
  if (size >= sizeof(double)) {
    double v;
    std::memcpy(&v, data, sizeof v);
    zv::FINDFMATS(fd, {v, -v}, static_cast<int>(size % 20));
    std::string fmat;
    zv::GETFMAT(fd, fmat, 2, static_cast<int>(size % 4), std::vector<double>{v, 1.0}, 8);
  }
  return 0;
}
