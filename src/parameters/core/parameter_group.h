#pragma once
// The parameter groups of the backup folder, in file order ("01.txt" is the
// System group, "11.txt" the Module group).

namespace doralix::parameters {

enum class ParameterGroup { System, DoorSet, Timer, TimeZone, AppSet, DiSet, DoSet, Flow, Pin, Elevator, Module };
inline constexpr int kGroupCount = 11;

} // namespace doralix::parameters
