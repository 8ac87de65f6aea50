// hoshido-cli batch as a script drives it: one answer per request line, at
// once when the caller waits for it; the same checks as every other reader;
// the compact form of "fields".
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli_run.hpp"
#include "scratch_dir.hpp"

using Json = nlohmann::ordered_json;

namespace {

// `hoshido-cli batch` on two pipes: the test writes a line and reads the
// answer line before it writes the next.
class BatchProcess {
 public:
  // Forks a child whose standard input is the read end of one pipe and whose standard output is
  // the write end of another, then runs `hoshido-cli batch` in it. When a pipe cannot be made,
  // pid_ stays -1 and started() reports false.
  BatchProcess() {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      // After dup2 the child closes all four original descriptors. If it kept in[1] open, its own
      // input pipe would still have a writer, so closing toChild_ in the parent could never give
      // it end of input.
      for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
      execl(HOSHIDO_CLI, HOSHIDO_CLI, "batch", static_cast<char*>(nullptr));
      // Reached only when execl fails. _exit ends the forked copy without running the test
      // process's exit handlers.
      _exit(127);
    }
    // The parent closes the ends it does not use. An open out[1] here would keep read() on
    // fromChild_ from ever returning 0 once the child has gone.
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
  }
  ~BatchProcess() {
    if (toChild_ >= 0) close(toChild_);
    if (fromChild_ >= 0) close(fromChild_);
    // A child that has already exited is only reaped. One still running, for example when a failed
    // assertion skipped finish(), is killed and then waited for. After finish() pid_ is -1, so
    // this step is skipped.
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool started() const { return pid_ > 0; }

  void write(const std::string& line) {
    const std::string text = line + "\n";
    // The ASSERT in a helper returns only from write() on failure. The calling test goes on, and
    // its next readLine then sees no answer.
    ASSERT_EQ(::write(toChild_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  // The next answer line; empty when none came within the hang guard.
  std::string readLine() {
    // The 60-second deadline covers the whole call. Each poll waits only the milliseconds still
    // left, so many small reads cannot stretch the wait.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string line;
    for (;;) {
      // pending_ keeps bytes read past the first newline. If one read brings two answers, the
      // second is returned by the next call without reading again.
      if (const std::size_t end = pending_.find('\n'); end != std::string::npos) {
        line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
      pollfd p{fromChild_, POLLIN, 0};
      // Returns empty when the deadline has passed, the poll times out or the poll fails. A child
      // that withholds its answer therefore fails the test instead of hanging it.
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) != 1) return "";
      char buffer[65536];
      const ssize_t n = read(fromChild_, buffer, sizeof buffer);
      // A return of 0 means the child closed its output. An unterminated tail left in pending_ is
      // never returned.
      if (n <= 0) return "";
      pending_.append(buffer, static_cast<std::size_t>(n));
    }
  }

  // Ends the input; the exit status.
  int finish() {
    // Closing the child's input gives it end of input, and the wait below needs that. Setting pid_
    // to -1 keeps the destructor from killing an already reaped process. A child ended by a signal
    // yields -1.
    close(toChild_);
    toChild_ = -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
  std::string pending_;
};

// Only a member fragment, not a whole object: each request wraps it in braces together with a
// "command".
const std::string kInput = R"("input": {"date": {"year": 1990, "month": 6, "day": 15}, "time": {"hour": 12, "minute": 0}, "gender": "female"})";

// The answers of `lines`, one per line, from one batch run over a file.
std::vector<Json> batchAnswers(const std::vector<std::string>& lines) {
  // Unlike BatchProcess, this runs the CLI once with a file as its input, so every line is read
  // before any answer is collected.
  const std::filesystem::path dir = scratchDir("cli_batch");
  std::filesystem::create_directories(dir);
  const std::string requests = (dir / "requests.jsonl").string();
  FILE* f = std::fopen(requests.c_str(), "w");
  for (const std::string& line : lines) std::fprintf(f, "%s\n", line.c_str());
  std::fclose(f);
  const CliRun r = cli("batch < " + requests);
  EXPECT_EQ(r.status, 0);
  std::vector<Json> answers;
  std::size_t start = 0;
  // Splits the output on newlines and parses each piece. A final piece without a newline is
  // dropped, and the callers' count checks then catch the missing answer.
  for (std::size_t end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1) {
    answers.push_back(Json::parse(r.out.substr(start, end - start)));
  }
  return answers;
}

// The full answer cut down to the paths, written here on the parsed tree.
Json pruned(const Json& value, const std::vector<std::vector<std::string>>& paths, std::size_t depth = 0) {
  // depth indexes into each path. A path used up at this depth keeps the whole value, so with
  // "bundle.meishiki" and "bundle.meishiki.insen" all of meishiki survives, whichever order the
  // two are given in.
  for (const auto& path : paths) {
    if (path.size() == depth) return value;
  }
  // Lists use up no path segment. Every item is cut with the same paths at the same depth, which
  // is how "rows.kanshi" reaches into each row.
  if (value.is_array()) {
    Json list = Json::array();
    for (const Json& item : value) list.push_back(pruned(item, paths, depth));
    return list;
  }
  // A scalar met before its path ends is kept as it is. For example, the value at schoolId
  // survives the path "bundle.meishiki.schoolId.deeper".
  if (!value.is_object()) return value;
  Json object = Json::object();
  for (const auto& [key, member] : value.items()) {
    std::vector<std::vector<std::string>> below;
    for (const auto& path : paths) {
      if (path.size() > depth && path[depth] == key) below.push_back(path);
    }
    // Keys that no path names are dropped. A key named only by paths that go nowhere stays as an
    // empty object: "bundle.nosuch" leaves "bundle": {}. Members keep the full answer's order
    // because items() walks an ordered_json.
    if (!below.empty()) object[key] = pruned(member, below, depth + 1);
  }
  return object;
}

}  // namespace

// Each answer arrives while the caller still holds the input open: a script
// that asks and waits is never left waiting.
TEST(CliBatch, AnswersEachLineBeforeTheNextIsWritten) {
  BatchProcess batch;
  ASSERT_TRUE(batch.started());
  batch.write(R"({"command": "day", "date": {"year": 2000, "month": 1, "day": 1}})");
  // The exact string comparison also checks that the answer is compact and on a single line.
  EXPECT_EQ(batch.readLine(), R"({"day":{"index":54,"kan":4,"shi":6,"label":"戊午"}})");
  batch.write(R"({"command": "chart", )" + kInput + "}");
  const std::string chart = batch.readLine();
  ASSERT_FALSE(chart.empty()) << "no answer to the second line";
  EXPECT_EQ(Json::parse(chart)["bundle"]["meishiki"]["insen"]["pillars"]["day"]["index"], 47);
  // A line that is not JSON gets an error answer, and the process still reads on and exits with 0.
  batch.write("not json");
  EXPECT_EQ(batch.readLine(), R"({"error":"要求の形式が不正です"})");
  EXPECT_EQ(batch.finish(), 0);
}

// Every line gets its own clear answer, in order, whatever is wrong with it.
TEST(CliBatch, RefusesWhatTheOtherReadersRefuse) {
  const std::string date = R"("date": {"year": 1990, "month": 6, "day": 15})";
  struct Case {
    std::string line;
    std::string error;
  };
  // All the lines go through one run and are compared in order. This also shows that an error
  // neither ends the run nor moves later answers. The schools line has no gender and is refused
  // with an empty value.
  const std::vector<Case> cases = {
      {R"({"command": "chart", "input": {)" + date + R"(, "gender": "x"}})", "--gender は male か female です: x"},
      {R"({"command": "chart", "input": {)" + date + R"(, "gender": ""}})", "--gender は male か female です: "},
      {R"({"command": "family", "input": {)" + date + R"(, "gender": 5}})", "--gender は male か female です: 5"},
      {R"({"command": "schools", "input": {)" + date + "}}", "--gender は male か female です: "},
      {"{" + kInput + "}", "command を指定してください"},
      {R"({"command": 5})", "不明なコマンドです: 5"},
      {R"({"command": "horoscope"})", "不明なコマンドです: horoscope"},
      {R"({"command": "chart", "candidates": true, "summerTime": true, )" + kInput + "}",
       "candidates と summerTime は同時に指定できません"},
      {R"({"command": "chart", "fields": "bundle", )" + kInput + "}",
       R"(fields は "bundle.meishiki" のような項目の経路の一覧です: bundle)"},
      {R"({"command": "chart", "fields": [], )" + kInput + "}",
       R"(fields は "bundle.meishiki" のような項目の経路の一覧です: [])"},
      {R"({"command": "chart", "fields": ["bundle..daiun"], )" + kInput + "}",
       R"(fields は "bundle.meishiki" のような項目の経路の一覧です: ["bundle..daiun"])"},
      {R"({"command": "chart", "fields": ["bundle", 1], )" + kInput + "}",
       R"(fields は "bundle.meishiki" のような項目の経路の一覧です: ["bundle",1])"},
  };
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(c.line);
  const std::vector<Json> answers = batchAnswers(lines);
  ASSERT_EQ(answers.size(), cases.size());
  // Each answer must be exactly the one-member error object, nothing else.
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(answers[i], Json({{"error", cases[i].error}})) << cases[i].line;
}

// "fields" keeps exactly the named members of the full answer, through lists.
TEST(CliBatch, FieldsKeepTheNamedMembersOfTheFullAnswer) {
  struct Case {
    std::string request;  // without "fields"
    std::vector<std::string> fields;
  };
  // A fixed "today" keeps the parts of the answer that depend on the current date the same between
  // the two runs of each case.
  const std::string chart = R"("command": "chart", "today": {"year": 2026, "month": 12, "day": 15}, )" + kInput;
  const std::vector<Case> cases = {
      {chart, {"bundle.meishiki.insen.pillars", "bundle.daiun.direction", "bundle.nenun.kanshi", "bundle.meishiki.koyomi"}},
      {chart, {"bundle.meishiki", "bundle.meishiki.insen"}},  // the shorter path keeps it whole
      {chart, {"bundle.meishiki.insen", "bundle.meishiki"}},
      {chart, {"bundle.meishiki.schoolId.deeper", "bundle.nosuch"}},
      {chart, {"bundle"}},
      {R"("command": "fortune", "from": {"year": 2026, "month": 3}, "count": 3, )" + kInput, {"rows.kanshi", "rows.strongest.name"}},
      {R"("command": "day", "date": {"year": 2000, "month": 1, "day": 1})", {"day.label"}},
  };
  std::vector<std::string> lines;
  for (const Case& c : cases) {
    lines.push_back("{" + c.request + "}");
    // Each case writes two lines: the full answer lands at 2*i and the answer cut by "fields" at
    // 2*i+1.
    lines.push_back("{" + c.request + R"(, "fields": )" + Json(c.fields).dump() + "}");
  }
  const std::vector<Json> answers = batchAnswers(lines);
  ASSERT_EQ(answers.size(), lines.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::vector<std::vector<std::string>> paths;
    for (const std::string& field : cases[i].fields) {
      std::vector<std::string>& path = paths.emplace_back();
      // Splits a field on dots: "day.label" becomes ["day", "label"]. When dot is npos, dot -
      // start reaches to the end of the string.
      for (std::size_t start = 0, dot;; start = dot + 1) {
        dot = field.find('.', start);
        path.push_back(field.substr(start, dot - start));
        if (dot == std::string::npos) break;
      }
    }
    const Json& full = answers[2 * i];
    ASSERT_FALSE(full.contains("error")) << full.dump();
    // The CLI's own cut must match exactly what pruned makes from the full answer.
    EXPECT_EQ(answers[2 * i + 1], pruned(full, paths)) << lines[2 * i + 1];
  }
}
