/*
 * Reads the command line, the environment and the local clock through Qt. exitProgram ends the
 * process at once, after the kit's pre-exit step and after flushing the C++ streams and stdio.
 */
#include "kit/qt/qt_os.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace kit {

int QtOperatingSystem::argumentCount() {
  // Qt's list starts with the program itself, so a run with two arguments counts 2.
  return static_cast<int>(QCoreApplication::arguments().size()) - 1;
}

std::string QtOperatingSystem::argument(int i) {
  const QStringList args = QCoreApplication::arguments();
  if (i < 0 || i >= args.size()) return {};
  return args.at(i).toStdString();
}

std::optional<std::string> QtOperatingSystem::variable(const std::string& name) {
  const char* n = name.c_str();
  // A variable set to an empty value gives an empty string, not nullopt.
  if (!qEnvironmentVariableIsSet(n)) return std::nullopt;
  return qEnvironmentVariable(n).toStdString();
}

ClockTime QtOperatingSystem::now() {
  const QDateTime t = QDateTime::currentDateTime();
  const QDate d = t.date();
  const QTime c = t.time();
  // offsetFromUtc is in seconds, so 3600 becomes 60 minutes and -5400 becomes -90.
  return {d.year(), d.month(), d.day(), t.offsetFromUtc() / 60, c.hour(), c.minute(), c.second(), c.msec()};
}

void QtProcess::exitProgram(int code) {
  if (beforeExit_) beforeExit_();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  // Now, without unwinding the Qt objects still on the stack of main.
  std::_Exit(code);
}

}  // namespace kit
