// CMVIN: a coupling typed as text, "A(d,n)" or "-A(d,n)": parameter d (one
// digit 1 to 5) of element n (one to five digits), coupled directly or
// inversely. The text is parsed as it stands in its 12 characters.
#include <string>

#include "plot/screen_text.h"
#include "screens/input.h"

namespace zv {

namespace {

constexpr std::size_t CMV_LENGTH = 12;

// Characters 5 .. P-1 as an integer of that width: blanks count for nothing
// (all blanks are 0), one sign may lead the digits.
bool readSubscript(const std::string& field, int& value) {
  std::string t;
  for (char ch : field)
    if (ch != ' ') t += ch;
  long long v = 0;
  std::size_t i = 0;
  const bool negative = !t.empty() && t[0] == '-';
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) i = 1;
  if (i == t.size() && i > 0) return false;  // a sign alone
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
  }
  value = static_cast<int>(negative ? -v : v);  // at most five digits
  return true;
}

}  // namespace

void CMVIN(PlotContext& p, const std::string& CCMV, int K, Arr2<int, 3, 4>& MVC, int ICSV) {
  const std::string k = std::to_string(K);
  std::string t = CCMV.substr(0, CMV_LENGTH);
  t.resize(CMV_LENGTH, ' ');
  const auto error = [&](const std::string& line) {
    WRTSS(p, p.d.IX, p.d.IY, line, 1);
    p.d.IY -= ICSV;
    MVC(1, K) = 0;
    MVC(3, K) = 0;
  };

  if (t[0] == '-') {
    MVC(3, K) = -1;
    const std::size_t blank = t.find(' ');
    if (blank == std::string::npos) {
      // No room to read past the sign: the text fails again below.
      error("Error Reading CMV(" + k + ") Input");
    } else {
      t.erase(0, 1);
      t.insert(blank - 1, 1, ' ');
    }
  } else if (t[0] == 'A' || t[0] == 'a') {
    MVC(3, K) = 1;
  }
  if (t[0] != 'A' && t[0] != 'a') {
    if (t[0] == ' ') {
      for (int i = 1; i <= 3; ++i) MVC(i, K) = 0;
    } else {
      error("Error in 'A' Input CMV(" + k + ")");
    }
    return;
  }
  if (t[1] != '(') return error("Error in '(' Input CMV(" + k + ")");
  if (t[2] == ' ') return error("No Input in 1st Sub CMV(" + k + ")");
  if (t[2] < '0' || t[2] > '9') return error("Error - CMV 1st Subscript Read");
  MVC(1, K) = t[2] - '0';
  if (MVC(1, K) < 1 || MVC(1, K) > 5) return error("Error in 1st Subscript CMV(" + k + ")");
  if (t[3] != ',') return error("Error in Subscripts CMV(" + k + ")");
  const std::size_t close = t.find(')');
  if (close == std::string::npos) return error("Error in ')' Input CMV(" + k + ")");
  const std::size_t P = close + 1;  // its position from 1
  if (P < 6 || P > 10) return error("Error 2nd Subscript CMV(" + k + ")");
  int n = 0;
  if (!readSubscript(t.substr(4, P - 5), n)) return error("Error - CMV 2nd Subscript Read");
  MVC(2, K) = n;
}

}  // namespace zv
