// hoshido-cli: the core's calls from the command line, as readable Japanese
// text or, with --json, as exactly the JSON answers the page receives.
//
// Exit status: 0 when a result or an engine error ({"error": …} under --json)
// was printed; 1 for an engine error in text mode; 2 for malformed arguments.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "api/answer.hpp"
#include "cli/command.hpp"
#include "engine/error.hpp"

namespace hoshido::cli {

// The table is built once on first call; its order is the order of the usage text and of the
// lookup.
const std::vector<const Command*>& commands() {
  static const std::vector<const Command*> table = {&kAishoCommand,   &kCalendarCommand, &kChartCommand, &kDayCommand,      &kExplainCommand,
                                                    &kFamilyCommand,  &kFortuneCommand,  &kModulesCommand, &kSchoolsCommand,
                                                    &kTagsCommand,    &kFollowupCommand, &kGroupCommand};
  return table;
}

// A null result means no such command. "batch" is not in the table and is told apart by main.
const Command* findCommand(std::string_view name) {
  for (const Command* command : commands()) {
    if (command->name == name) return command;
  }
  return nullptr;
}

namespace {

// fwrite writes the bytes as they are, with no format parsing, so a '%' in a message is printed
// literally.
void print(FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

std::string usageText() {
  std::string text = "hoshido-cli " HOSHIDO_VERSION "\nusage:\n";
  for (const Command* command : commands()) text += "  hoshido-cli " + std::string(command->usage) + "\n";
  text += "  hoshido-cli " + std::string(kBatchUsage) +
          "   (JSON Lines: {\"command\": NAME, …request, \"fields\"?: [\"member.member…\"]} per line)\n";
  text += "  hoshido-cli --version\n  hoshido-cli [COMMAND] --help\n";
  return text;
}

int usage() {
  print(stderr, usageText());
  return 2;
}

// Any word counts, wherever it stands, so "--name -h" also shows help.
bool asksForHelp(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    if (word == "--help" || word == "-h") return true;
  }
  return false;
}

int usageError(const Command& command, const std::string& message) {
  print(stderr, message + "\nusage: hoshido-cli " + std::string(command.usage) + "\n");
  return 2;
}

// There are two stages. UsageErrors from parsing the words or building the request exit with 2 and
// the command's usage; errors while answering are sorted by type below.
int run(const Command& command, const std::vector<std::string>& words) {
  Args args;
  Json request;
  try {
    args = parseArgs(words, command.flags);
    request = command.request(args);
  } catch (const UsageError& e) {
    return usageError(command, e.message);
  }
  const bool json = args.contains("json");
  try {
    // installTexts runs before the answer and inside the same handlers, so its UsageError also
    // ends with status 2.
    installTexts(args);
    print(stdout, command.answer(request, json));
    return 0;
  } catch (const UsageError& e) {
    return usageError(command, e.message);
  } catch (const EngineError& e) {
    // Under --json the error goes to stdout in the form api::errorText builds, and the run still
    // counts as a success.
    if (!json) {
      print(stderr, std::string(e.what()) + "\n");
      return 1;
    }
    print(stdout, api::errorText(e.what()) + "\n");
    return 0;
  } catch (const std::exception& e) {
    // Anything else is a fault of the program, still reported rather than crashing.
    print(stderr, "内部エラー: " + std::string(e.what()) + "\n");
    return 1;
  }
}

}  // namespace
}  // namespace hoshido::cli

int main(int argc, char** argv) {
  using namespace hoshido::cli;
  const std::vector<std::string> words(argv + 1, argv + argc);
  // No words at all is an error with status 2, while an explicit help request prints usage to
  // stdout with status 0.
  if (words.empty()) return usage();
  if (words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
    print(stdout, usageText());
    return 0;
  }
  if (words[0] == "--version") {
    print(stdout, HOSHIDO_VERSION "\n");
    return 0;
  }
  const std::vector<std::string> rest(words.begin() + 1, words.end());
  const Command* command = findCommand(words[0]);
  // "batch" has no entry in the table, so a null command past this check means batch.
  if (command == nullptr && words[0] != "batch") {
    print(stderr, "不明なコマンドです: " + words[0] + "\n");
    return usage();
  }
  if (asksForHelp(rest)) {
    print(stdout, "usage: hoshido-cli " + std::string(command ? command->usage : kBatchUsage) + "\n");
    return 0;
  }
  // Batch receives the words after its name, and its exit status is returned as it is.
  if (command == nullptr) return runBatch(rest);
  return run(*command, rest);
}
