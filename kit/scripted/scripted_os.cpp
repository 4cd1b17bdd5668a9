/*
 * Answers arguments and environment variables from fields a test sets. An index outside args gives
 * an empty string, and each variable lookup is recorded whether the variable is set or not.
 */
#include "kit/scripted/scripted_os.h"

namespace kit {

std::string ScriptedOS::argument(int i) {
  if (i < 0 || i >= static_cast<int>(args.size())) return {};
  return args[static_cast<std::size_t>(i)];
}

std::optional<std::string> ScriptedOS::variable(const std::string& name) {
  record_.add("os variable " + name);
  const auto it = environment.find(name);
  if (it == environment.end()) return std::nullopt;
  return it->second;
}

}  // namespace kit
