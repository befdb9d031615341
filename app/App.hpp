#pragma once
// The names this program goes by; the engine knows none of them.
namespace app {

inline constexpr const char* kProgram = "tamberlo";   // command, per-user data folder
inline constexpr const char* kTitle = "Tamberlo";     // window title
inline constexpr const char* kFirstScene = "DashboardScene";

}  // namespace app
