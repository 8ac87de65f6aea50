#pragma once
// A command of hoshido-cli: its flags, the page's request it makes of them,
// and its answer, as the page's JSON text or as readable text formatted from
// the same answer record.
#include <string>
#include <string_view>
#include <vector>

#include "api/answer.hpp"
#include "api/fields.hpp"
#include "api/request.hpp"
#include "cli/args.hpp"

namespace hoshido::cli {

struct Command {
  std::string_view name;
  std::vector<Flag> flags;
  std::string_view usage;
  // The request of the arguments; UsageError for malformed ones.
  Json (*request)(const Args& args);
  // The answer: JSON text (a line) or readable text; EngineError for the user's errors.
  std::string (*answer)(const Json& request, bool json);
};

// The JSON answer line of a record: the page's own answer, or, when the
// request has "fields" (batch's compact form), only the members they name.
template <class T>
std::string jsonLine(const T& answer, const Json& request) {
  const Json& fields = api::member(request, "fields");
  std::string text = fields.is_null() ? api::textOf(answer) : api::selectedTextOf(answer, api::fieldsOf(fields));
  text += '\n';
  return text;
}

// Each command's file defines its own.
extern const Command kDayCommand;
extern const Command kChartCommand;
extern const Command kModulesCommand;
extern const Command kAishoCommand;
extern const Command kCalendarCommand;
extern const Command kFortuneCommand;
extern const Command kFamilyCommand;
extern const Command kSchoolsCommand;
extern const Command kTagsCommand;
extern const Command kExplainCommand;
extern const Command kFollowupCommand;
extern const Command kGroupCommand;

// Every command, in the order of the usage text.
const std::vector<const Command*>& commands();
const Command* findCommand(std::string_view name);

// batch: JSON Lines of requests on standard input, each with "command",
// answered line by line on standard output.
inline constexpr std::string_view kBatchUsage = "batch [--texts BUNDLE.json]";
int runBatch(const std::vector<std::string>& words);

}  // namespace hoshido::cli
