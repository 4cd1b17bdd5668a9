#include "datafile/save_file_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace zv {

namespace {

constexpr int SIGDIGITS = 8;
// The IJPRIN pairs go on over further lines rather than pass this column.
constexpr std::size_t LASTCOLUMN = 120;
// Values whose text would need an exponent beyond this the reader refuses.
constexpr int MAXEXPONENT = 307;
constexpr double SMALLEST = 1.0e-307;

std::string trimRight(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// Text from column col (1-based); should what stands already reach it, one
// blank keeps the two apart.
void placeAt(std::string& line, int col, const std::string& text) {
  const auto at = static_cast<std::size_t>(std::max(col, 1) - 1);
  if (line.size() < at) line.resize(at, ' ');
  else if (line.size() > at) line += ' ';
  line += text;
}

// NAME= and the texts: the first at two columns after the "=" or at CSTART,
// each further one three blanks after the one before.
std::string listLine(const std::string& ANAME, const std::vector<std::string>& texts, int CSTART) {
  std::string line = trimRight(ANAME) + "=";
  for (std::size_t j = 0; j < texts.size(); ++j) {
    line = trimRight(line);
    const int col = j == 0 ? std::max(static_cast<int>(line.size()) + 3, CSTART) : static_cast<int>(line.size()) + 4;
    placeAt(line, col, texts[j]);
  }
  return line;
}

std::string single(FORMATDATA& fd, double x, int digits = SIGDIGITS) {
  FINDFMATS(fd, {x}, digits);
  std::string t = trimRight(fd.valtext(1));
  t.erase(0, t.find_first_not_of(' '));
  return t;
}

// Whether x, written with 8 significant digits, needs an exponent above 307.
bool exponentTooLarge(double x) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*e", SIGDIGITS - 1, std::fabs(x));
  const char* e = std::strchr(buf, 'e');
  return e != nullptr && std::atoi(e + 1) > MAXEXPONENT;
}

bool isSign(char c) { return c == '+' || c == '-'; }
bool splitsWords(char c) { return c == ' ' || c == ',' || c == '='; }

// One composition: the model, the number texts and what it has written.
class Composer {
 public:
  Composer(ZELVANE_DATA& d, FORMATDATA& fd) : d_(d), fd_(fd) {}
  SAVEDTEXT run();

 private:
  std::string i(int n) const { return ICHN(fd_, n); }
  std::string idx(const std::string& name, std::initializer_list<int> k) const;
  void line(const std::string& l) { out_.LINES.push_back(trimRight(l)); }

  double value(double& x, const std::string& name);
  std::string t(double& x, const std::string& name) { return single(fd_, value(x, name)); }
  std::string text(const std::string& source, std::string& field, std::size_t length, bool padded,
                   const std::string& name);
  void vectorLine(const std::string& name, double* first, int n);
  void intsLine(const std::string& name, const int* first, int n);
  std::vector<std::string> block(const std::vector<double>& values);
  void blockRow(const std::string& head, const std::vector<std::string>& texts, std::size_t from, std::size_t n);
  void matrixRows(const std::string& name, Mat5& m, int slot);

  void beamAndSettings();
  void elements();
  void holdStore();
  void settingsWithoutLine();

  ZELVANE_DATA& d_;
  FORMATDATA& fd_;
  SAVEDTEXT out_;
};

std::string Composer::idx(const std::string& name, std::initializer_list<int> k) const {
  std::string s = name + "(";
  for (int n : k) s += (s.back() == '(' ? "" : ",") + i(n);
  return s + ")";
}

// The value as written: 0 for one the reader could not take back (not
// finite, or an exponent above 307; listed, and 0 in the model too once the
// file is written) and for one too small for it (the model keeps it).
double Composer::value(double& x, const std::string& name) {
  if (!std::isfinite(x) || exponentTooLarge(x)) {
    out_.ZEROEDVALUES.push_back(name);
    out_.ZEROED.push_back(&x);
    return 0.0;
  }
  if (std::fabs(x) < SMALLEST) return 0.0;  // also -0
  return x;
}

// The text of source as written for field, quotes and all: cut to length
// (padded to it for a label, whose 8 characters are written), changed where
// the reader would not give it back; a field that then differs is listed.
std::string Composer::text(const std::string& source, std::string& field, std::size_t length, bool padded,
                           const std::string& name) {
  std::string s = source.substr(0, length);
  if (padded) s.resize(length, ' ');
  else s = trimRight(s);
  FILETEXT f = fileText(s);
  const std::string kept = trimRight(f.text);
  if (kept != trimRight(field)) {
    out_.CHANGEDTEXTS.push_back(name);
    out_.TEXTS.emplace_back(&field, kept);
  }
  return f.quoted;
}

void Composer::vectorLine(const std::string& name, double* first, int n) {
  std::vector<double> v;
  for (int k = 1; k <= n; ++k) v.push_back(value(first[k - 1], idx(name, {k})));
  line(WRITEARRAY(fd_, name, v, SIGDIGITS));
}

void Composer::intsLine(const std::string& name, const int* first, int n) {
  std::vector<std::string> texts;
  for (int k = 0; k < n; ++k) texts.push_back(i(first[k]));
  line(listLine(name, texts, 0));
}

// The texts of a block of values: each with its own 8 significant digits, as
// a single value is written, right-justified to the block's widest so that
// the rows line up. One format for the whole block would round every value
// at the 8th digit of the largest, and lose the small terms of a strongly
// correlated beam on which its emittance rests.
std::vector<std::string> Composer::block(const std::vector<double>& values) {
  std::vector<std::string> texts;
  std::size_t width = 0;
  for (double x : values) {
    // The single-value format counts the first zero after the point of a
    // value from 0.001 to below 0.1 among its digits: one more keeps 8.
    const double size = std::fabs(x);
    texts.push_back(single(fd_, x, size >= 0.001 && size < 0.1 ? SIGDIGITS + 1 : SIGDIGITS));
    width = std::max(width, texts.back().size());
  }
  for (std::string& t : texts) t.insert(0, width - t.size(), ' ');
  return texts;
}

// "NAME(...)=" and from column 15 the fields, two blanks apart, so that the
// rows of a block line up.
void Composer::blockRow(const std::string& head, const std::vector<std::string>& texts, std::size_t from,
                        std::size_t n) {
  std::string fields;
  for (std::size_t k = from; k < from + n; ++k) fields += (k == from ? "" : "  ") + texts[k];
  std::string l = head;
  placeAt(l, 15, fields);
  line(l);
}

// Five rows, one per column r of the matrix ("SIGS(1,r,k)=" and the column
// from its first element on); slot 0 for a matrix without a slot index.
void Composer::matrixRows(const std::string& name, Mat5& m, int slot) {
  const auto at = [&](int r, int c) { return slot == 0 ? idx(name, {r, c}) : idx(name, {r, c, slot}); };
  std::vector<double> v;
  for (int c = 1; c <= 5; ++c)
    for (int r = 1; r <= 5; ++r) v.push_back(value(m(r, c), at(r, c)));
  const std::vector<std::string> texts = block(v);
  for (int c = 1; c <= 5; ++c) blockRow(at(1, c) + "=", texts, static_cast<std::size_t>(5 * (c - 1)), 5);
}

void Composer::beamAndSettings() {
  ZELVANE_DATA& d = d_;
  line("ER=" + t(d.ER, "ER") + "  Q=" + t(d.Q, "Q") + "  W=" + t(d.W, "W") + "  XI=" + t(d.XI, "XI"));
  vectorLine("EMITI", d.EMITI.data(), 2);
  vectorLine("EMITO", d.EMITO.data(), 2);
  vectorLine("BEAMI", d.BEAMI.data(), 4);
  vectorLine("BEAMO", d.BEAMO.data(), 4);
  vectorLine("BEAMF", d.BEAMF.data(), 4);
  vectorLine("BEAMCI", d.BEAMCI.data(), 4);
  if (d.DPOP != 0.0) line("DPOP=" + t(d.DPOP, "DPOP"));
  line("FREQ=" + t(d.FREQ, "FREQ") + "  PQEXT=" + t(d.PQEXT, "PQEXT") + "  ICHROM=" + i(d.ICHROM) +
       "  IBS=" + i(d.IBS) + "  XC=" + t(d.XC, "XC"));
  line("XM=" + t(d.XM, "XM") + "  XPM=" + t(d.XPM, "XPM") + "  YM=" + t(d.YM, "YM"));
  line("BETAX=" + t(d.BETAX, "BETAX") + "  BETAY=" + t(d.BETAY, "BETAY"));
  line("XMI=" + t(d.XMI, "XMI") + "  XPMI=" + t(d.XPMI, "XPMI") + "  XMF=" + t(d.XMF, "XMF") +
       "  XPMF=" + t(d.XPMF, "XPMF"));
  line("N1=" + i(d.N1) + "  N2=" + i(d.N2) + "  NEL1=" + i(d.NEL1) + "  NEL2=" + i(d.NEL2) + "  NP1=" + i(d.NP1) +
       "  NP2=" + i(d.NP2) + "  SMAX=" + t(d.SMAX, "SMAX") + "  PQSMAX=" + t(d.PQSMAX, "PQSMAX"));
  if (d.NPRIN > 0) {
    // IJPRIN holds 20 pairs; further lines carry them on, never past column 120.
    std::string l = "NPRIN=" + i(d.NPRIN) + "  IJPRIN=";
    for (int j = 1; j <= std::min(d.NPRIN, d.IJPRIN.cols()); ++j) {
      const std::string pair = i(d.IJPRIN(1, j)) + "," + i(d.IJPRIN(2, j));
      if (j == 1) {
        l += pair;
      } else if (l.size() + 2 + pair.size() > LASTCOLUMN) {
        line(l);
        l = "  " + pair;
      } else {
        l += "  " + pair;
      }
    }
    line(l);
  }
  line("MT=" + i(d.MT) + "  NC=" + i(d.NC));
  std::string mp = "MP=", mvc = "MVC=";
  for (int j = 1; j <= 4; ++j) {
    const std::string gap = j == 1 ? "" : "  ";
    mp += gap + i(d.MP(1, j)) + "," + i(d.MP(2, j));
    mvc += gap + i(d.MVC(1, j)) + "," + i(d.MVC(2, j)) + "," + i(d.MVC(3, j));
  }
  line(mp);
  line(mvc);
}

void Composer::elements() {
  ZELVANE_DATA& d = d_;
  const int NN = SAVEDELEMENTS(d);
  if (NN == 0) return;
  const int II = static_cast<int>(i(NN).size()) - 1;
  for (int n = 1; n <= NN; ++n) {
    const int type = d.NT(n);
    // A label that begins with a control character takes the type's label.
    std::string& label = d.CMT(n);
    const bool control = !label.empty() && static_cast<unsigned char>(label[0]) < 32;
    const std::string quoted = text(control ? d.ELEMENT(type) : label, label, 8, true, idx("CMT", {n}));

    // Every parameter the type takes, and any further one that is set (the
    // vertical flag of a bend), so that nothing set is lost.
    const int npar = type <= d.NELS ? d.NPAR(type) : 5;
    int k = npar;
    for (int m = 5; m > k; --m)
      if (d.A(m, n) != 0.0) {
        k = m;
        break;
      }
    std::vector<double> a;
    for (int m = 1; m <= k; ++m) a.push_back(value(d.A(m, n), idx("A", {m, n})));

    std::string l = "CMT(" + i(n) + ")=";
    placeAt(l, II + 8, quoted);
    placeAt(l, II + 20, "NT(" + i(n) + ")=" + i(type));
    placeAt(l, 2 * II + 31, "A(1," + i(n) + ")");
    line(WRITEARRAY(fd_, l, a, SIGDIGITS, 3 * II + 40));
  }
}

void Composer::holdStore() {
  ZELVANE_DATA& d = d_;
  vectorLine("WS", d.WS.data(), 14);
  const auto comment = [&](int k) {
    if (trimRight(d.CMTHLD(k)).empty()) return;
    std::string l = "CMTHLD(" + i(k) + ")=";
    placeAt(l, 12, text(d.CMTHLD(k), d.CMTHLD(k), 64, false, idx("CMTHLD", {k})));
    line(l);
  };
  for (int k = 1; k <= 14; ++k) {
    bool inUse = false;
    for (int r = 1; r <= 4; ++r) inUse = inUse || d.HOLD(r, k) != 0.0;
    if (!inUse) continue;
    comment(k);
    std::vector<double> h;
    for (int r = 1; r <= 4; ++r) h.push_back(value(d.HOLD(r, k), idx("HOLD", {r, k})));
    blockRow("HOLD(1," + i(k) + ")=", block(h), 0, 4);
    matrixRows("SIGS", d.sigs(k), k);
    line("XXI(" + i(k) + ")=" + t(d.XXI(k), idx("XXI", {k})));
  }
  matrixRows("SIGI", d.SIGI, 0);
  for (int k = 15; k <= 40; ++k) {
    const Mat5& m = d.hrm(k);
    if (m(1, 1) == 0.0 && m(2, 2) == 0.0 && m(3, 3) == 0.0 && m(4, 4) == 0.0) continue;
    comment(k);
    matrixRows("HRM", d.hrm(k), k);
    matrixRows("SIGS", d.sigs(k), k);
    line("XXI(" + i(k) + ")=" + t(d.XXI(k), idx("XXI", {k})) + "  WS(" + i(k) + ")=" + t(d.WS(k), idx("WS", {k})));
  }
}

// Settings a file can carry that the layout has no line for, each written
// when it differs from its value at load, so that a saved and reopened file
// gives the same session. Every read clears DELTA to 0, which means the
// tolerance at load: DELTA is written when it is neither.
void Composer::settingsWithoutLine() {
  ZELVANE_DATA& d = d_;
  static const ZELVANE_DATA atLoad{};
  if (d.NIT != atLoad.NIT) line("NIT=" + i(d.NIT));
  if (d.DELTA != 0.0 && d.DELTA != atLoad.DELTA) line("DELTA=" + t(d.DELTA, "DELTA"));
  if (d.LOC != atLoad.LOC) intsLine("LOC", d.LOC.data(), 3);
  if (!(d.XHW == atLoad.XHW)) vectorLine("XHW", d.XHW.data(), 3);
  if (!(d.YHW == atLoad.YHW)) vectorLine("YHW", d.YHW.data(), 3);
  if (d.MRG != atLoad.MRG) intsLine("MRG", d.MRG.data(), 4);
  if (d.IXW != atLoad.IXW) line("IXW=" + i(d.IXW));
  if (d.IYW != atLoad.IYW) line("IYW=" + i(d.IYW));
  if (d.IYP != atLoad.IYP) line("IYP=" + i(d.IYP));
  if (!(d.EXTRA == atLoad.EXTRA)) vectorLine("EXTRA", d.EXTRA.data(), 10);
  if (d.NXTRA != atLoad.NXTRA) line("NXTRA=" + i(d.NXTRA));
}

SAVEDTEXT Composer::run() {
  line("&DATA");
  beamAndSettings();
  elements();
  holdStore();
  line("COMENT= " + text(d_.COMENT, d_.COMENT, 60, false, "COMENT"));
  settingsWithoutLine();
  line("&END");
  return std::move(out_);
}

}  // namespace

std::string SAVEDTEXT::text() const {
  std::string s;
  for (const std::string& l : LINES) s += l + "\n";
  return s;
}

SAVEDTEXT SAVEFILETEXT(ZELVANE_DATA& d, FORMATDATA& fd) { return Composer(d, fd).run(); }

void KEEPSAVEDCHANGES(const SAVEDTEXT& s) {
  for (const auto& [field, written] : s.TEXTS) *field = written;
  for (double* x : s.ZEROED) *x = 0.0;
}

std::string WRITEARRAY(FORMATDATA& fd, const std::string& ANAME, std::span<const double> AA, int ISIG, int CSTART) {
  std::vector<std::string> texts;
  for (double x : AA) {
    FINDFMATS(fd, {x}, ISIG);
    texts.push_back(trimRight(fd.valtext(1)));
  }
  return listLine(ANAME, texts, CSTART);
}

int SAVEDELEMENTS(const ZELVANE_DATA& d) {
  const int cap = std::min({d.NELMAX, d.NT.size(), d.CMT.size(), d.A.cols()});
  int NN = 0;
  while (NN < cap && d.NT(NN + 1) >= NT_DRIFT && d.NT(NN + 1) <= NT_RFQB) ++NN;
  return NN;
}

// The rules that make a text read back: between double quotes, or between
// apostrophes when it holds a double quote and no apostrophe (with both, its
// double quotes become apostrophes). Then, in this order, ";" and "!" (which
// would cut the line), the characters of codes 0 to 31 (which the reader
// blanks, and after a NUL the rest of the line) and a lone "+" or "-" (which
// the reader refuses) become blanks. A sign next to a quote is no lone one.
FILETEXT fileText(std::string s) {
  const bool dq = s.find('"') != std::string::npos, ap = s.find('\'') != std::string::npos;
  char q = '"';
  if (dq && ap) std::replace(s.begin(), s.end(), '"', '\'');
  else if (dq) q = '\'';
  for (char& c : s)
    if (c == ';' || c == '!') c = ' ';
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  for (std::size_t k = 1; k + 1 < s.size(); ++k)
    if (isSign(s[k]) && splitsWords(s[k - 1]) && splitsWords(s[k + 1])) s[k] = ' ';
  return {std::string(1, q) + s + q, s};
}

}  // namespace zv
