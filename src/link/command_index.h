#pragma once
// Every command the program sends to a controller, spelled once. A request
// text is the device address, these two letters, then the command's data; the
// reply echoes the address and the letters before its data.

namespace doralix::cmd {

inline constexpr char ReadSerialNumber[] = "AS";  // identification, search probe
inline constexpr char Address[] = "AC";           // read or write the controller address
inline constexpr char SetIdBySerial[] = "AV";     // set the address by serial number; set-ID probe
inline constexpr char ReadVersion[] = "DB";       // firmware version
inline constexpr char SearchProbe[] = "AU";       // probe during a search
inline constexpr char SystemItem[] = "AF";        // system item nn (AF01 readiness, AF71, AF72, AF76, AF77)
inline constexpr char ReadClock[] = "AB";         // clock read, also the loop test
inline constexpr char ReadClockQ[] = "QB";        // clock read of the V6 / QX840 firmware
inline constexpr char SetClock[] = "AA";
inline constexpr char Restart[] = "AR";           // AR00 reboot, AR01 initialise
inline constexpr char SerialPortSettings[] = "AE"; // AE00, AE01
inline constexpr char PushButtons[] = "JG";
inline constexpr char ModuleBusId[] = "DD";
inline constexpr char ModuleTable[] = "DC";
inline constexpr char PlugAndPlay[] = "AZ";
inline constexpr char DoorSet[] = "DI";
inline constexpr char DoorSetED[] = "ED";
inline constexpr char DoorSetJE[] = "JE";
inline constexpr char DoorSetDJ[] = "DJ";
inline constexpr char Timer[] = "FA";
inline constexpr char TimerFC[] = "FC";
inline constexpr char TimeZone[] = "FD";
inline constexpr char TimeZoneFF[] = "FF";
inline constexpr char AppSetA[] = "EA";
inline constexpr char AppSetB[] = "EB";
inline constexpr char AppSetC[] = "EC";
inline constexpr char DiSetA[] = "OA";
inline constexpr char DiSetB[] = "OB";
inline constexpr char DiSetC[] = "OC";
inline constexpr char DoSetA[] = "NA";
inline constexpr char DoSetB[] = "NB";
inline constexpr char DoSetC[] = "NC";
inline constexpr char FlowMB[] = "MB";
inline constexpr char FlowMC[] = "MC";
inline constexpr char FlowMD[] = "MD";
inline constexpr char ElevatorFloors[] = "EE";
inline constexpr char AntiForcedPin[] = "BD";
inline constexpr char DoorOpenPin[] = "BE";
inline constexpr char ReadCard[] = "HB";
inline constexpr char WriteCard[] = "HA";
inline constexpr char WriteCardBatch[] = "HP";
inline constexpr char WriteShowTextBatch[] = "HQ";
inline constexpr char DeleteAllCards[] = "HK";
inline constexpr char EnrolCard[] = "HM";
inline constexpr char EnrolPoll[] = "HN";
inline constexpr char DeleteCard[] = "HJ";

// The address every controller answers for the address read and the
// set-by-serial-number command.
inline constexpr char BroadcastAddress[] = "0000";

} // namespace doralix::cmd
