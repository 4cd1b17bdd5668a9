// Adding and deleting elements: the table moves as a whole (type, label and
// the five parameters of each element); element numbers are checked against
// the table so that no place outside it is read or written.
#include "screens/input.h"

#include <algorithm>
#include <utility>

#include "text/format_data.h"

namespace zv {

namespace {

void copyElement(ZELVANE_DATA& d, int from, int to) {
  d.NT(to) = d.NT(from);
  d.CMT(to) = d.CMT(from);
  for (int i = 1; i <= 5; ++i) d.A(i, to) = d.A(i, from);
}

void setElement(ZELVANE_DATA& d, int k, int type) {
  d.NT(k) = type;
  d.CMT(k).clear();
  for (int i = 1; i <= 5; ++i) d.A(i, k) = 0.0;
}

}  // namespace

void DELETEELEMENTS(ZELVANE_DATA& d, int NUM1, int NUM2) {
  const int N = std::min(d.NELMAX, d.NT.size());
  const long long M = static_cast<long long>(NUM1) + NUM2;  // the first element kept
  if (M > N) {
    // The deletion runs past the table: the line ends before NUM2.
    for (int k = NUM2; k <= N; ++k) setElement(d, k, NT_END);
    return;
  }
  for (int m = static_cast<int>(M); m <= N; ++m) copyElement(d, m, m - NUM1);
  for (int k = N - NUM1 + 1; k <= N; ++k) setElement(d, k, NT_END);
}

bool OPENGAP(ZELVANE_DATA& d, int NUM1, int NUM2) {
  const int N = std::min(d.NELMAX, d.NT.size());
  const int NUMEL = COUNTLINE(d);
  if (static_cast<long long>(N) - NUM1 < NUM2) return false;
  if (NUM2 <= NUMEL + 1 && static_cast<long long>(NUMEL) + NUM1 > N) return false;
  for (int m = N - NUM1; m >= NUM2; --m) copyElement(d, m, m + NUM1);
  // A new place that the user leaves as it is still traces.
  for (int k = NUM2; k < NUM2 + NUM1; ++k) setElement(d, k, NT_DRIFT);
  return true;
}

std::string ADDTEXT(const FORMATDATA& fd, int NUM1, int NUM2, std::size_t limit) {
  std::string text;
  const long long end = static_cast<long long>(NUM2) + NUM1;
  for (int k = NUM2; k < end; ++k) {
    const std::string K = ICHN(fd, k);
    const std::string line = "nt(" + K + ")=1, a(1," + K + ")=5.0,\n";
    if (text.size() + line.size() > limit) break;
    text += line;
  }
  return text;
}

void ISWAP(int& I, int& K) { std::swap(I, K); }

}  // namespace zv
