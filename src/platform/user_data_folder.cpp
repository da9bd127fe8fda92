#include "platform/user_data_folder.h"

#include <QStandardPaths>

namespace doralix {

QString UserDataFolder()
{
    // The generic location does not depend on the application's name, so
    // both programs land in the same place.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Doralix");
}

} // namespace doralix
