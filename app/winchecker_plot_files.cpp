// Naming of the plot files the hard copy writes: stem, three-digit number and
// the extension of the selected driver, in the folder current when the driver
// was chosen.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/winchecker.h"

namespace zv {

namespace {

struct DriverFile {
  int driver;
  const char* extension;
};

constexpr DriverFile DRIVER_FILES[] = {{1, ".hgl"}, {2, ".EPS"}, {3, ".SVG"}, {4, ".pcl"}, {6, ".PCX"},
                                       {8, ".dxf"}, {9, ".cgm"}, {11, ".wmf"}, {12, ".hgl"}};

// Kit colour number to plotter pen, for HP-GL.
constexpr int PEN_TABLE[][2] = {{223, 1}, {159, 5}, {96, 3},  {127, 7}, {31, 2},  {192, 6}, {64, 1}, {254, 1},
                                {239, 1}, {128, 3}, {95, 3},  {129, 7}, {16, 2},  {191, 6}, {63, 4}, {0, 1}};

std::string threeDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", n);
  return buf;
}

bool exists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::exists(name, ec);
}

// Columns a..b (1-based, inclusive) of a text; columns outside it are blank.
std::string columns(const std::string& t, int a, int b) {
  std::string out;
  for (int c = a; c <= b; ++c)
    out += (c >= 1 && c <= static_cast<int>(t.size())) ? t[static_cast<std::size_t>(c - 1)] : ' ';
  return out;
}

// A three-column number: blanks are ignored, all blanks read as 0.
bool readsAsInteger(const std::string& text, int& value) {
  std::string digits;
  for (char ch : text)
    if (ch != ' ') digits += ch;
  if (digits.empty()) {
    value = 0;
    return true;
  }
  for (char ch : digits)
    if (ch < '0' || ch > '9') return false;
  value = std::stoi(digits);
  return true;
}

bool fiveLetters(const std::string& s) {
  if (s.size() != 5) return false;
  for (char ch : s)
    if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))) return false;
  return true;
}

std::string formExtension(Program& p) {
  const WINCHECK_STATE& w = p.WC;
  kit::HardCopy& hc = *p.kit.hardcopy;
  if (w.IDRIVER == kit::HC_POSTSCRIPT) {
    const int f = hc.info(kit::HCI_POSTSCRIPT_FORM);
    if (f == 0) return ".PS";
    if (f == 1) return ".EPS";
  } else if (w.IDRIVER == kit::HC_BITMAP) {
    const int f = hc.info(kit::HCI_BITMAP_FORM);
    if (f == 0) return ".PCX";
    if (f == 1 || f == 2) return ".BMP";
    if (f == 3) return ".PNG";
  } else if (w.IDRIVER == kit::HC_METAFILE) {
    const int f = hc.info(kit::HCI_METAFILE_FORM);
    if (f == 0 || f == 1) return ".WMF";
    if (f == 2) return ".EMF";
  }
  return w.HPPSEXT;
}

// Makes the folder and every missing level; blank when it exists then,
// otherwise the system's reason: that of the first level that failed, not
// the missing folder a look afterwards finds.
std::string createFolder(const std::string& folder, FolderCalls& calls) {
  std::error_code made;
  calls.createDirectories(folder, made);
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return {};
  return (made ? made : std::make_error_code(std::errc::not_a_directory)).message();
}

std::string currentFolder(const Program& p) {
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  return (ec ? std::string(".") : here.string()) + p.D.SLASH;
}

}  // namespace

bool FolderCalls::createDirectories(const std::string& folder, std::error_code& ec) {
  return std::filesystem::create_directories(folder, ec);
}

FolderCalls& systemFolderCalls() {
  static FolderCalls calls;  // stateless
  return calls;
}

void PLOTFILEFREE(WINCHECK_STATE& w) {
  for (;;) {
    w.SQFILE = threeDigits(w.ISEQ);
    w.HPPSFILE = w.FULLPATH + w.BASENAME + w.SQFILE + w.HPPSEXT;
    if (!exists(w.HPPSFILE) || w.ISEQ >= 999) return;
    ++w.ISEQ;
  }
}

std::string PLOTFILESTAKEN(const Program& p) {
  const WINCHECK_STATE& w = p.WC;
  const auto name = [&w](int n) { return w.BASENAME + threeDigits(n) + w.HPPSEXT; };
  int first = 999;
  while (first > 0 && exists(w.FULLPATH + name(first - 1))) --first;
  std::string folder = w.FULLPATH;
  if (folder.size() > p.D.SLASH.size() && folder.ends_with(p.D.SLASH)) folder.resize(folder.size() - p.D.SLASH.size());
  return "Every plot file name from " + name(first) + " to " + name(999) + " is taken in " + folder + "." + p.C.CRTN +
         "Nothing is recorded. Move some of these files away, or choose another name under Options.";
}

void PLOTFILESETUP(Program& p) {
  WINCHECK_STATE& w = p.WC;
  w.BASENAME = "trace";
  bool named = false;
  for (const DriverFile& d : DRIVER_FILES)
    if (d.driver == w.IDRIVER) {
      w.HPPSEXT = d.extension;
      named = true;
    }
  if (w.IDRIVER == kit::HC_HPGL)
    for (const auto& pen : PEN_TABLE) p.kit.hardcopy->colourToPen(pen[0], pen[1]);
  if (w.IDRIVER == kit::HC_POSTSCRIPT) p.kit.hardcopy->setOption(kit::HCO_POSTSCRIPT_FORM, 1);  // EPS
  if (!named) {
    // The print manager names no file: the previous name stays.
    w.BASENAME.clear();
    return;
  }
  w.FULLPATH = currentFolder(p);
  PLOTFILEFREE(w);
}

void PLOTFILEOPTIONS(Program& p, FolderCalls& calls) {
  WINCHECK_STATE& w = p.WC;
  const char slash = p.D.SLASH.empty() ? '/' : p.D.SLASH[0];
  for (;;) {
    p.kit.hardcopy->optionsDialog(w.IUNITS, w.HPPSFILE);
    w.HPPSEXT = formExtension(p);
    std::string name = w.HPPSFILE;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    const int L = static_cast<int>(name.size());
    // [folder] + stem of 5 + number of 3 + extension of 4, counted from the
    // end. The folder ends at the last separator, one in column 1 too (the
    // root); an extension's "." comes after it (for a long name without a
    // folder, a "." in column 1 does not count).
    const std::size_t cut = name.rfind(slash);
    const std::size_t from = cut != std::string::npos ? cut + 1 : (L >= 12 ? 1 : 0);
    const int X = name.find('.', from) == std::string::npos ? L + 4 : L;
    const std::string number = columns(name, X - 6, X - 4);
    int n = 0;
    if (L >= 12) {
      if (cut == std::string::npos) {
        w.FULLPATH = currentFolder(p);
      } else {
        w.FULLPATH = name.substr(0, cut + 1);
        std::error_code ec;
        if (!std::filesystem::is_directory(w.FULLPATH, ec)) {
          if (p.kit.boxes->messageBox(kit::BoxButtons::OkCancel, kit::BoxIcon::Question, 2,
                                      "Are you sure you want to create this directory?", w.FULLPATH) != 1)
            continue;
          if (const std::string why = createFolder(w.FULLPATH, calls); !why.empty()) {
            p.kit.boxes->messageBox(kit::BoxButtons::Ok, kit::BoxIcon::Exclamation, 1,
                                    "This directory could not be created:" + p.C.CRTN + why, w.FULLPATH);
            continue;
          }
        }
      }
      if (readsAsInteger(number, n)) w.ISEQ = n;
      w.BASENAME = columns(name, X - 11, X - 7);
    } else if (L >= 9) {
      if (readsAsInteger(number, n)) {
        w.ISEQ = n;
        w.BASENAME = columns(name, std::max(1, X - 11), X - 7);
      } else {
        w.BASENAME = columns(name, 1, X - 4).substr(0, 5);
      }
    }
    if (!fiveLetters(w.BASENAME)) w.BASENAME = "trace";
    w.SQFILE = threeDigits(w.ISEQ);
    w.HPPSFILE = w.FULLPATH + w.BASENAME + w.SQFILE + w.HPPSEXT;
    return;
  }
}

}  // namespace zv
