// batch: one request per line of standard input ({"command": NAME, …the
// command's request}), one answer per line of standard output in the same
// order. A line that fails is answered with its {"error": message} and the
// run goes on; the exit status is 0 unless the arguments are malformed.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "api/answer.hpp"
#include "api/request.hpp"
#include "cli/command.hpp"
#include "engine/error.hpp"

namespace hoshido::cli {
namespace {

constexpr const char* kUsage = "batch [--texts BUNDLE.json]";

std::string answerLine(const std::string& line) {
  try {
    const Json request = api::requestOf(line);
    const std::string name = api::textMember(request, "command");
    const Command* command = findCommand(name);
    if (command == nullptr) return api::errorText("不明なコマンドです: " + name) + "\n";
    return command->answer(request, true);
  } catch (const std::exception& e) {
    return api::errorText(api::messageOf(e)) + "\n";
  }
}

// A line of standard input without its end; false at the end of input.
bool readLine(std::string& line) {
  line.clear();
  int c;
  while ((c = getc_unlocked(stdin)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  return c != EOF || !line.empty();
}

}  // namespace

int runBatch(const std::vector<std::string>& words) {
  try {
    const Args args = parseArgs(words, {{"texts", true}});
    installTexts(args);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "%s\nusage: hoshido-cli %s\n", e.message.c_str(), kUsage);
    return 2;
  } catch (const EngineError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  std::string line;
  while (readLine(line)) {
    const std::string answer = answerLine(line);
    std::fwrite(answer.data(), 1, answer.size(), stdout);
  }
  std::fflush(stdout);
  return 0;
}

}  // namespace hoshido::cli
