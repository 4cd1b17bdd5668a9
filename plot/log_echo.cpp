#include "plot/log_echo.h"

#include <fstream>

namespace zv {

bool APPENDLOGLINE(const std::string& path, const std::string& line) {
  if (path.empty()) return false;
  std::ofstream out(path, std::ios::app);
  if (!out) return false;
  out << line << '\n';
  out.close();
  return static_cast<bool>(out);
}

}  // namespace zv
