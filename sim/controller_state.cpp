/*
 * Holds a virtual controller's state and routes record access by shape. The controller ID shape
 * maps onto identity.address, the flow shape onto the growable flows list, and every other shape
 * onto a list in m_records keyed by shape name. SetRecord only replaces existing entries of those
 * lists, so ResetParameters, run by the constructor, must first fill them with factory records.
 * ToJson and FromJson round-trip identity, clock offset, records, flows and modules; FromJson
 * keeps any current value that the document lacks or that fails validation.
 */
#include "sim/controller_state.h"

#include "sim/factory_defaults.h"

#include <QJsonArray>

namespace doralix::sim {

namespace {

// The flow table grows and shrinks; the controller ID is the identity's address.
bool IsFlows(const records::RecordShape &shape) { return &shape == &records::kFlows; }
bool IsControllerId(const records::RecordShape &shape) { return &shape == &records::kControllerId; }

QJsonArray ToJsonArray(const QList<QByteArray> &texts)
{
    QJsonArray array;
    for (const QByteArray &text : texts)
        array.append(QString::fromLatin1(text));
    return array;
}

bool IsValidModule(const BusModule &module)
{
    // FromJson drops modules that fail this test: the type must be an upper-case letter, the bus
    // ID and variant must be digits, and the serial number must be exactly 8 characters.
    return module.type >= 'A' && module.type <= 'Z' && module.busId >= '0' && module.busId <= '9'
           && module.variant >= '0' && module.variant <= '9' && module.serialNumber.size() == 8;
}

} // namespace

ControllerState::ControllerState() { ResetParameters(); }

QList<QByteArray> &ControllerState::Records(const records::RecordShape &shape)
{
    // QHash::operator[] inserts an empty list for an unknown name, which is how ResetParameters
    // creates each list.
    return m_records[QByteArray(shape.name)];
}

QByteArray ControllerState::Record(const records::RecordShape &shape, int number) const
{
    // With firstNumber 1, record 3 is index 2; the controller ID ignores the number.
    const int index = number - shape.firstNumber;
    if (IsControllerId(shape))
        return identity.address;
    if (IsFlows(shape))
        return index >= 0 && index < flows.size() ? flows[index] : QByteArray();
    // Looked up without a copy of the name: every read of the controller comes here.
    const auto it = m_records.constFind(QByteArray::fromRawData(shape.name, qsizetype(qstrlen(shape.name))));
    // An unknown shape, or a number outside the list, gives an empty byte array.
    if (it == m_records.constEnd() || index < 0 || index >= it->size())
        return {};
    return it->at(index);
}

void ControllerState::SetRecord(const records::RecordShape &shape, int number, const QByteArray &data)
{
    const int index = number - shape.firstNumber;
    if (IsControllerId(shape)) {
        identity.address = data;
        return;
    }
    if (IsFlows(shape)) {
        // A flow one past the end is appended, so the table grows one record at a time; numbers
        // further out are dropped.
        if (index >= 0 && index < flows.size())
            flows[index] = data;
        else if (index == flows.size())
            flows.append(data);
        return;
    }
    QList<QByteArray> &list = Records(shape);
    // Other shapes only overwrite existing entries; a number outside the list is dropped.
    if (index >= 0 && index < list.size())
        list[index] = data;
}

bool ControllerState::CanSetRecord(const records::RecordShape &shape, int number) const
{
    // Only flows are limited: with three flows and firstNumber 1, numbers up to 4 pass.
    return !IsFlows(shape) || number - shape.firstNumber <= flows.size();
}

void ControllerState::ResetParameters()
{
    // Cleared first so that no list from an earlier state survives; identity and
    // clockOffsetSeconds stay as they are.
    m_records.clear();
    for (const records::RecordShape *record : records::AllRecordShapes()) {
        const records::RecordShape &shape = *record;
        if (IsFlows(shape) || IsControllerId(shape))
            continue;
        QList<QByteArray> &list = Records(shape);
        for (int number = shape.firstNumber; number <= shape.lastNumber; ++number)
            list.append(FactoryRecord(shape, number));
    }
    modules = FactoryModules();
    flows = FactoryFlows();
    plugAndPlayStarts = 0;
}

QJsonObject ControllerState::ToJson() const
{
    QJsonObject json;
    json["address"] = QString::fromLatin1(identity.address);
    json["serialNumber"] = QString::fromLatin1(identity.serialNumber);
    json["version"] = QString::fromLatin1(identity.version);
    json["clockOffsetSeconds"] = double(clockOffsetSeconds);
    json["plugAndPlayStarts"] = plugAndPlayStarts;
    QJsonObject recordsJson;
    for (auto it = m_records.constBegin(); it != m_records.constEnd(); ++it)
        recordsJson[QString::fromLatin1(it.key())] = ToJsonArray(it.value());
    json["records"] = recordsJson;
    json["flows"] = ToJsonArray(flows);
    QJsonArray modulesJson;
    for (const BusModule &module : modules) {
        modulesJson.append(QJsonObject{
            {"type", QString(QChar(module.type))},
            {"busId", QString(QChar(module.busId))},
            {"variant", QString(QChar(module.variant))},
            {"serialNumber", QString::fromLatin1(module.serialNumber)},
        });
    }
    json["modules"] = modulesJson;
    return json;
}

bool ControllerState::FromJson(const QJsonObject &json)
{
    if (!json.contains("records"))
        return false;
    // Takes a value only when it is non-empty and, for a non-zero length, exactly that long:
    // address 4, serial number 8, version any length.
    const auto text = [&json](const char *key, QByteArray &target, int length) {
        const QByteArray value = json.value(key).toString().toLatin1();
        if (!value.isEmpty() && (length == 0 || value.size() == length))
            target = value;
    };
    text("address", identity.address, 4);
    text("serialNumber", identity.serialNumber, 8);
    text("version", identity.version, 0);
    // Missing keys fall back to the current values.
    clockOffsetSeconds = qint64(json.value("clockOffsetSeconds").toDouble(double(clockOffsetSeconds)));
    plugAndPlayStarts = json.value("plugAndPlayStarts").toInt(plugAndPlayStarts);

    const QJsonObject recordsJson = json.value("records").toObject();
    for (const records::RecordShape *record : records::AllRecordShapes()) {
        const records::RecordShape &shape = *record;
        if (IsControllerId(shape))
            continue;
        const QJsonArray array = IsFlows(shape) ? json.value("flows").toArray() : recordsJson.value(shape.name).toArray();
        // Flows are cleared only when the document has them, then rebuilt by appending each valid
        // entry in order through SetRecord.
        if (IsFlows(shape) && json.contains("flows"))
            flows.clear();
        // Entries beyond the shape's record count are ignored; an invalid ordinary record keeps
        // its current value.
        for (int i = 0; i < array.size() && i < shape.RecordCount(); ++i) {
            const QByteArray data = array[i].toString().toLatin1();
            if (records::ValidateRecordData(shape, data) == records::RecordError::None)
                SetRecord(shape, shape.firstNumber + i, data);
            else if (IsFlows(shape))
                break;   // a flow table has no holes
        }
    }

    if (json.contains("modules")) {
        QList<BusModule> loaded;
        for (const QJsonValue &value : json.value("modules").toArray()) {
            const QJsonObject object = value.toObject();
            const auto letter = [&object](const char *key) {
                const QString s = object.value(key).toString();
                // Anything but a one-character string gives 0, which IsValidModule rejects.
                return s.size() == 1 ? s[0].toLatin1() : char(0);
            };
            const BusModule module{letter("type"), letter("busId"), letter("variant"),
                                   object.value("serialNumber").toString().toLatin1()};
            if (IsValidModule(module))
                loaded.append(module);
        }
        // Modules are replaced only when the key is present; the new list holds just the valid
        // entries and may be empty.
        modules = loaded;
    }
    return true;
}

} // namespace doralix::sim
