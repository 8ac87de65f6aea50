#pragma once
// Runs hoshido-cli (or any shell command) from a test and collects its output.
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct CliRun {
  int status;
  std::string out;
};

// The shell command's exit status and standard output.
inline CliRun runCommand(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string out;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  const int raw = pclose(pipe);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

// hoshido-cli with the given arguments (shell words); stderrOnly keeps
// standard error instead of standard output.
inline CliRun cli(const std::string& args, bool stderrOnly = false) {
  return runCommand(std::string(HOSHIDO_CLI) + " " + args + (stderrOnly ? " 2>&1 >/dev/null" : " 2>/dev/null"));
}
