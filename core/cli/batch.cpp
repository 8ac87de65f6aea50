// batch: one request per line of standard input ({"command": NAME, …the
// command's request, "fields"?: [paths]}), one answer per line of standard
// output in the same order. A line that fails is answered with its
// {"error": message} and the run goes on; the exit status is 0 unless the
// arguments are malformed.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "api/answer.hpp"
#include "api/request.hpp"
#include "cli/command.hpp"
#include "engine/error.hpp"

namespace hoshido::cli {
namespace {

std::string answerLine(const std::string& line) {
  try {
    const Json request = api::requestOf(line);
    const Json& name = api::member(request, "command");
    if (name.is_null()) return api::errorText("command を指定してください") + "\n";
    const Command* command = name.is_string() ? findCommand(name.get<std::string>()) : nullptr;
    if (command == nullptr) return api::errorText("不明なコマンドです: " + api::shown(name)) + "\n";
    return command->answer(request, true);
  } catch (const std::exception& e) {
    return api::errorText(api::messageOf(e)) + "\n";
  }
}

// Standard input read in blocks and cut into lines. Before a read that
// could wait, the answers so far are flushed: a program that writes one
// request and waits for its answer gets it at once, while input that is
// already there (a file, a filled pipe) is answered in large writes.
class LineReader {
 public:
  // The next line without its end; false at the end of input.
  bool next(std::string& line) {
    line.clear();
    for (;;) {
      if (begin_ == end_ && !fill()) return !line.empty();
      const char* start = block_ + begin_;
      const std::size_t available = end_ - begin_;
      if (const void* newline = std::memchr(start, '\n', available)) {
        const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(newline) - start);
        line.append(start, length);
        begin_ += length + 1;
        return true;
      }
      line.append(start, available);
      begin_ = end_;
    }
  }

 private:
  bool fill() {
    if (ended_) return false;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) != 1) std::fflush(stdout);
    ssize_t n;
    do n = read(STDIN_FILENO, block_, sizeof block_);
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
      ended_ = true;
      return false;
    }
    begin_ = 0;
    end_ = static_cast<std::size_t>(n);
    return true;
  }

  char block_[1 << 16];
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
};

}  // namespace

int runBatch(const std::vector<std::string>& words) {
  try {
    const Args args = parseArgs(words, {{"texts", true}});
    installTexts(args);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "%s\nusage: hoshido-cli %.*s\n", e.message.c_str(), static_cast<int>(kBatchUsage.size()),
                 kBatchUsage.data());
    return 2;
  } catch (const EngineError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  static LineReader input;
  std::string line;
  while (input.next(line)) {
    const std::string answer = answerLine(line);
    std::fwrite(answer.data(), 1, answer.size(), stdout);
  }
  std::fflush(stdout);
  return 0;
}

}  // namespace hoshido::cli
