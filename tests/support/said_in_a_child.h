#pragma once
// Running a call in a child process under an alarm, so that a call that
// waits for ever (an open waiting for a FIFO's other end) ends there and
// fails the test rather than stalling it; the child tells what it found
// in words.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <string>

namespace zv::test {

struct ChildSaid {
  bool told = false;  // the child ended by itself, its words written whole
  bool hung = false;  // the alarm ended it
  std::string said;
};

inline ChildSaid saidInAChild(const std::function<std::string()>& body) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    ::alarm(20);  // the hang guard
    const std::string said = body();
    const ssize_t n = ::write(out[1], said.data(), said.size());
    ::_exit(n == static_cast<ssize_t>(said.size()) ? 0 : 1);
  }
  ::close(out[1]);
  ChildSaid r;
  char buf[256];
  for (ssize_t n; child > 0 && (n = ::read(out[0], buf, sizeof buf)) != 0;)
    if (n > 0) r.said.append(buf, static_cast<std::size_t>(n));
    else if (errno != EINTR) break;
  ::close(out[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return r;
  r.told = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  r.hung = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
  return r;
}

}  // namespace zv::test
