#pragma once
// The value names of the settings store, one place for every window.

#include <QLatin1String>

namespace doralix::setting {

// Connection values and the start page of the main window.
inline constexpr QLatin1String kMainActivePage{"MainActivePage"};
inline constexpr QLatin1String kLanguageIndex{"LanguageIndex"};
inline constexpr QLatin1String kDeviceId{"DeviceID"};
inline constexpr QLatin1String kCommNo{"CommNo"};
inline constexpr QLatin1String kBaudRate{"BaudRate"};
inline constexpr QLatin1String kNetNo{"NetNo"};
inline constexpr QLatin1String kNetIp{"NetIP"};
inline constexpr QLatin1String kUdpNo1{"UdpNo1"};
inline constexpr QLatin1String kUdpNo2{"UdpNo2"};
inline constexpr QLatin1String kUdpIp{"UdpIP"};

// Folders and files of the parameter, card and all-backup windows (always
// text, through WriteSetting/ReadSetting).
inline constexpr QLatin1String kParameterSavePath{"QX440SavePath"};
inline constexpr QLatin1String kParameterReadPath{"QX440ReadPath"};
inline constexpr QLatin1String kCardReadFileName{"CardDataRFileName"};
inline constexpr QLatin1String kCardSaveFileName{"CardDataSFileName"};
inline constexpr QLatin1String kCardNoMin{"CardNoMin"};
inline constexpr QLatin1String kCardNoMax{"CardNoMax"};

// Snapshots before a restore, a delete-all of the cards or a re-initialise:
// the switch ("1"/"0", on when missing) and how many snapshots are kept.
inline constexpr QLatin1String kSnapshotsEnabled{"SnapshotsEnabled"};
inline constexpr QLatin1String kSnapshotsKept{"SnapshotsKept"};

} // namespace doralix::setting
