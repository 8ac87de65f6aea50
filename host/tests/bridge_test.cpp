#include <gtest/gtest.h>

#include "bridge.hpp"
#include "commands.hpp"
#include "config.hpp"

using namespace hoshido::host;

TEST(CommandBridge, RefusesDuplicatesForeignOriginsAndUngrantedCalls) {
  CommandBridge bridge;
  EXPECT_TRUE(bridge.add("echo", [](const nlohmann::json& args) { return Result::ok(args.at("text").get<std::string>()); }));
  EXPECT_FALSE(bridge.add("echo", [](const nlohmann::json&) { return Result::ok(); }));
  bridge.add("secret", [](const nlohmann::json&) { return Result::ok("leaked"); });
  bridge.grant("main", "echo");

  const Result ok = bridge.dispatchMessage("main", kOrigin, R"({"name":"echo","args":{"text":"鑑定\"</script>"}})");
  ASSERT_TRUE(ok.isOk());
  EXPECT_EQ(ok.value(), "鑑定\"</script>");

  struct Case { const char* window; std::string_view origin; const char* message; };
  for (const Case& c : {Case{"main", "https://evil.example", R"({"name":"echo","args":{"text":"x"}})"},
                        Case{"main", kOrigin, R"({"name":"secret","args":{}})"},
                        Case{"other", kOrigin, R"({"name":"echo","args":{"text":"x"}})"},
                        Case{"main", kOrigin, R"({"name":"echo","args":{}})"},
                        Case{"main", kOrigin, R"({"name":"echo","args":{"text":5}})"},
                        Case{"main", kOrigin, R"({"name":"echo","args":[]})"},
                        Case{"main", kOrigin, R"({"name":"nothing","args":{}})"},
                        Case{"main", kOrigin, "not json"}}) {
    const Result r = bridge.dispatchMessage(c.window, c.origin, c.message);
    EXPECT_FALSE(r.isOk()) << c.message;
    EXPECT_FALSE(r.message().empty());
  }
}

TEST(CommandBridge, MainWindowGetsTheApplicationVersion) {
  CommandBridge bridge;
  installCommands(bridge);
  const Result r = bridge.dispatch("main", kOrigin, "app.version", nlohmann::json::object());
  ASSERT_TRUE(r.isOk());
  EXPECT_EQ(r.value(), "0.1.0");
}
