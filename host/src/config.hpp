#pragma once
// Compiled-in application configuration.
#include <string_view>

namespace hoshido::host {

struct AppConfig {
  std::string_view productName = "HOSHIDO";
  std::string_view identifier = "app.hoshido";
  std::string_view windowLabel = "main";
  std::string_view windowTitle = "HOSHIDO";
  std::string_view startPage = "index.html";
  int width = 1280;
  int height = 800;
  int minWidth = 960;
  int minHeight = 640;
};

inline constexpr AppConfig kAppConfig{};

// The application version ("0.1.0"), a setting of the build.
std::string_view appVersion();

// Development and test builds keep the inspector, console echo, the data
// folder redirect and automation; the packaged build leaves them out.
#ifndef HOSHIDO_DEVELOPER_SWITCHES
#define HOSHIDO_DEVELOPER_SWITCHES 1
#endif
inline constexpr bool kDeveloperSwitches = HOSHIDO_DEVELOPER_SWITCHES != 0;

// Pages are served from this scheme; the page's origin is kOrigin.
inline constexpr std::string_view kScheme = "hoshido";
inline constexpr std::string_view kOrigin = "hoshido://app";

}  // namespace hoshido::host
