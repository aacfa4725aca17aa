#pragma once

namespace mf {
// The version shown in settings and sent with analytics.
inline constexpr const char* kGameVersion = "0.1.0";
}  // namespace mf
