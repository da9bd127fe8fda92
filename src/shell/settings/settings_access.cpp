/*
 * Reads and writes single values of the settings store, opening the store anew on each call. The
 * readers turn a stored QVariant into an int or a text according to its type. When the type does
 * not fit, they give nothing rather than converting.
 */
#include "shell/settings/settings_access.h"

#include "platform/settings_store.h"

#include <QStringList>
#include <limits>

namespace doralix {

namespace {

bool IsIntegerType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

std::optional<int> IntegerInRange(qlonglong value)
{
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

std::optional<int> StoredInteger(const QVariant &value)
{
    const int type = value.typeId();
    // An unsigned 64-bit value is handled apart so that it is compared as unsigned: anything above
    // the int maximum gives nothing.
    if (type == QMetaType::ULongLong) {
        const qulonglong number = value.toULongLong();
        if (number > static_cast<qulonglong>(std::numeric_limits<int>::max()))
            return std::nullopt;
        return static_cast<int>(number);
    }
    if (IsIntegerType(type))
        return IntegerInRange(value.toLongLong());
    if (type == QMetaType::QString) {
        bool ok = false;
        // Only a whole decimal text counts: " 42 " gives 42, while "42x", "4.2" or the empty text
        // give nothing.
        const qlonglong number = value.toString().trimmed().toLongLong(&ok, 10);
        if (!ok)
            return std::nullopt;
        return IntegerInRange(number);
    }
    return std::nullopt;
}

std::optional<QString> StoredText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QStringList:
        // The items are joined with commas, so the items 19200, e, 8 and 1 give "19200,e,8,1".
        return value.toStringList().join(QLatin1Char(','));
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return std::nullopt;
    }
}

void WriteSetting(const QString &name, const QString &text)
{
    OpenSettingsStore()->setValue(name, text);
}

QString ReadSetting(const QString &name)
{
    const auto store = OpenSettingsStore();
    if (!store->contains(name))
        return {};
    // A value that is present but is not text reads as empty, the same as a missing one.
    return StoredText(store->value(name)).value_or(QString());
}

void WriteIntegerSetting(const QString &name, int value)
{
    OpenSettingsStore()->setValue(name, value);
}

std::optional<int> ReadIntegerSetting(const QString &name)
{
    const auto store = OpenSettingsStore();
    if (!store->contains(name))
        return std::nullopt;
    return StoredInteger(store->value(name));
}

} // namespace doralix
