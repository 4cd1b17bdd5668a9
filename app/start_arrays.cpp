/*
 * Sizes the element table at start-up within a byte limit, by default physical memory as page
 * count times page size; when ARRAYSETUP refuses, its message is boxed and the program exits with
 * 70.
 */
#include "app/start_arrays.h"

#include <unistd.h>

#include <limits>

#include "engine/model/array_setup.h"

namespace zv {

std::size_t physicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long size = sysconf(_SC_PAGESIZE);
  // An unknown page count or size means no limit, as does a product that would overflow.
  if (pages <= 0 || size <= 0) return std::numeric_limits<std::size_t>::max();
  const auto p = static_cast<unsigned long long>(pages), s = static_cast<unsigned long long>(size);
  if (p > std::numeric_limits<std::size_t>::max() / s) return std::numeric_limits<std::size_t>::max();
  return static_cast<std::size_t>(p * s);
}

void startArrays(ZELVANE_DATA& d, const ZV_CTRL& c, const FORMATDATA& fd, kit::Kit& kit, std::size_t byteLimit) {
  if (ARRAYSETUP(d, c, byteLimit)) return;
  kit.boxes->messageBox(kit::BoxButtons::Ok, kit::BoxIcon::Exclamation, 1, ARRAYSETUP_MESSAGE(d, c, fd), "Zelvane");
  kit.process->exitProgram(70);
}

}  // namespace zv
