#include "engine/model/array_setup.h"

#include <algorithm>
#include <limits>
#include <new>

namespace zv {

std::size_t elementTableBytes(long long nelmax) {
  if (nelmax < 0) return 0;
  // NT, five A, CMT, five A_VEC, and DIST (one entry more).
  constexpr std::size_t perElement = sizeof(int) + 5 * sizeof(double) + sizeof(std::string) + 5 * sizeof(double) +
                                     sizeof(double);
  const auto n = static_cast<unsigned long long>(nelmax);
  if (n > (std::numeric_limits<std::size_t>::max() - sizeof(double)) / perElement) return 0;
  return static_cast<std::size_t>(n) * perElement + sizeof(double);
}

bool ARRAYSETUP(ZELVANE_DATA& d, const ZV_CTRL& c, std::size_t byteLimit) {
  d.NELMAX = c.MAXELEMENTS;
  const std::size_t bytes = elementTableBytes(d.NELMAX);
  if (d.NELMAX < 1 || bytes == 0 || bytes > byteLimit) return false;
  const auto n = static_cast<std::size_t>(d.NELMAX);
  try {
    decltype(d.NT) NT{std::vector<int>(n, 0)};
    decltype(d.A) A{std::vector<double>(5 * n, 0.0)};
    decltype(d.CMT) CMT{std::vector<std::string>(n)};
    decltype(d.A_VEC) A_VEC{std::vector<double>(5 * n, 0.0)};
    decltype(d.DIST) DIST{std::vector<double>(n + 1, 0.0)};
    d.NT = std::move(NT);
    d.A = std::move(A);
    d.CMT = std::move(CMT);
    d.A_VEC = std::move(A_VEC);
    d.DIST = std::move(DIST);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The default line: three 99 mm drifts, ended by element 4 of type 0
  // (a table of fewer than four elements ends at its last entry).
  for (int n3 = 1; n3 <= 3 && n3 <= d.NELMAX; ++n3) {
    d.NT(n3) = NT_DRIFT;
    d.A(1, n3) = 99.0;
  }
  d.NDM(1, 1) = d.NELMAX;
  d.NDM(1, 2) = d.NELMAX;
  d.NDM(2, 3) = d.NELMAX;
  d.ISHAPEA_A(2) = d.NELMAX;
  // The length of A_VEC as an int32 record; a table beyond that range (tens
  // of gigabytes) keeps the largest value instead of overflowing.
  d.ISHAPEV_A(1) = static_cast<int>(std::min<long long>(5LL * d.NELMAX, std::numeric_limits<int>::max()));
  return true;
}

std::string ARRAYSETUP_MESSAGE(const ZELVANE_DATA& d, const ZV_CTRL& c, const FORMATDATA& fd) {
  std::string first = "There is not enough memory available to start the program";
  first.resize(68, ' ');
  return first + c.CRTN + "with " + ICHN(fd, d.NELMAX) + " elements.  Try closing other applications, or" +
         c.CRTN + "set a lower value for MaxElements in the [Zelvane] section" + c.CRTN + "of file ZV.INI.";
}

}  // namespace zv
