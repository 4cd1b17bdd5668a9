/*
 * Appends one line to a log, opening and closing the file at each call.
 */
#include "plot/log_echo.h"

#include "kit/files/in_place_write.h"
#include "kit/files/write_target.h"

namespace zv {

bool APPENDLOGLINE(const std::string& path, const std::string& line) {
  if (path.empty()) return false;
  kit::WriteTarget log = kit::openWriteTarget(path, {.flags = O_WRONLY | O_APPEND | O_CREAT, .mode = 0666});
  if (log.fd < 0) return false;
  const std::string text = line + '\n';
  const bool written = kit::writeAll(*log.calls, log.fd, text.data(), text.size()) == 0;
  // True only when both the write and the close succeed.
  return log.close() == 0 && written;
}

}  // namespace zv
