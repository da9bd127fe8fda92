/*
 * Converts the main window's connection values between the settings store and the pages. The start
 * page is stored as a number in text, and the start-up values are read in a fixed order that stops
 * at the first unreadable one. The pages get their contents on the first tick, and a save keeps
 * only the connected page's values. The overloads without a store open the settings store and hand
 * it to the QSettings overloads, which do the work with any store. PageValuesForFirstTick may
 * change the COM port in the caller's working copy.
 */
#include "shell/settings/connection_settings.h"

#include "platform/settings_store.h"
#include "shell/catalogue/text_catalogue.h"
#include "shell/settings/setting_names.h"
#include "shell/settings/settings_access.h"

#include <QLocale>
#include <QSettings>
#include <functional>

namespace doralix {

ConnectionPage PageFromText(const QString &text)
{
    bool ok = false;
    // Surrounding spaces are ignored. An empty or non-numeric text leaves ok false and so falls to
    // COM, as does any number other than 2 or 3.
    const int number = text.trimmed().toInt(&ok);
    if (ok && number == static_cast<int>(ConnectionPage::Tcp))
        return ConnectionPage::Tcp;
    if (ok && number == static_cast<int>(ConnectionPage::Udp))
        return ConnectionPage::Udp;
    return ConnectionPage::Com;
}

QString PageText(ConnectionPage page)
{
    return QString::number(static_cast<int>(page));
}

ConnectionPage ReadStartPage()
{
    return PageFromText(ReadSetting(setting::kMainActivePage));
}

QString FormatDeviceId(const QString &stored)
{
    bool ok = false;
    int number = stored.trimmed().toInt(&ok, 10);
    // A negative or unreadable number becomes 1. The result is padded with zeros to at least four
    // digits, so " 12 " gives "0012" and "12345" stays "12345".
    if (!ok || number < 0)
        number = 1;
    return QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

StartValues ReadStartValues(const QSettings &store, ConnectionPage startPage, int localeLanguage)
{
    StartValues values;
    values.connection.startPage = startPage;
    // The locale's language stands unless a readable LanguageIndex, read first below, replaces it.
    values.languageIndex = NormalisedLanguageIndex(localeLanguage);

    ConnectionSettings &c = values.connection;
    using IntegerTarget = std::function<void(int)>;
    using TextTarget = std::function<void(const QString &)>;
    // Each item sets exactly one of the two targets, and the loop tells them apart by whether the
    // integer target is set.
    struct Item
    {
        QLatin1String name;
        IntegerTarget integer; // set for integer values
        TextTarget text;       // set for text values
    };
    // This table's order is the reading order. Moving an entry changes which values survive an
    // unreadable one.
    const Item items[] = {
        {setting::kLanguageIndex, [&](int v) { values.languageIndex = NormalisedLanguageIndex(v); }, {}},
        {setting::kDeviceId, {}, [&](const QString &v) { values.deviceId = FormatDeviceId(v); }},
        {setting::kCommNo, [&](int v) { c.comPort = v; }, {}},
        {setting::kBaudRate, {}, [&](const QString &v) { c.serialMode = v; }},
        {setting::kNetNo, [&](int v) { c.tcpPort = v; }, {}},
        {setting::kNetIp, {}, [&](const QString &v) { c.tcpAddress = v; }},
        {setting::kUdpNo1, [&](int v) { c.udpDestinationPort = v; }, {}},
        {setting::kUdpNo2, [&](int v) { c.udpLocalPort = v; }, {}},
        {setting::kUdpIp, {}, [&](const QString &v) { c.udpAddress = v; }},
    };

    for (const Item &item : items) {
        // A missing value is skipped and keeps its default, unlike an unreadable one.
        if (!store.contains(item.name))
            continue;
        const QVariant stored = store.value(item.name);
        if (item.integer) {
            const std::optional<int> number = StoredInteger(stored);
            // This stops the whole reading, not just this item. With NetNo stored as "abc", the
            // values from LanguageIndex through BaudRate keep what was read, while NetNo and every
            // value after it keep their defaults.
            if (!number)
                break;
            item.integer(*number);
        } else {
            // A value typed as an integer is not text, so it stops the reading the same way.
            const std::optional<QString> text = StoredText(stored);
            if (!text)
                break;
            item.text(*text);
        }
    }
    return values;
}

StartValues ReadStartValues(ConnectionPage startPage)
{
    const auto store = OpenSettingsStore();
    return ReadStartValues(*store, startPage, LanguageForLocale(QLocale::system()));
}

QString PortEditText(int port)
{
    // A port of zero or below shows the default network port instead.
    return port > 0 ? QString::number(port) : QString::number(kDefaultNetworkPort);
}

ConnectionPageValues PageValuesForFirstTick(ConnectionSettings &settings, const QStringList &comPorts,
                                            const QStringList &serialModes)
{
    ConnectionPageValues page;
    // A stored port above 0 selects its "COM<n>" entry, or -1 when the list lacks it. Otherwise
    // the last entry is selected (-1 for an empty list), and the port in the caller's copy is
    // reset to 0.
    if (settings.comPort > 0) {
        page.comPortIndex = static_cast<int>(comPorts.indexOf(QStringLiteral("COM%1").arg(settings.comPort)));
    } else {
        settings.comPort = 0;
        page.comPortIndex = static_cast<int>(comPorts.size()) - 1;
    }
    // This is -1 when the stored serial mode is not in the list exactly as written.
    page.serialModeIndex = static_cast<int>(serialModes.indexOf(settings.serialMode));
    page.tcpAddress = settings.tcpAddress;
    page.tcpPort = PortEditText(settings.tcpPort);
    page.udpAddress = settings.udpAddress;
    page.udpDestinationPort = PortEditText(settings.udpDestinationPort);
    // Unlike the other two ports, the UDP local port is shown as stored, even when it is 0.
    page.udpLocalPort = QString::number(settings.udpLocalPort);
    return page;
}

void WriteConnectionSettings(QSettings &store, ConnectionPage page, const ConnectionSettings &settings,
                             const QString &deviceId)
{
    const bool com = page == ConnectionPage::Com;
    const bool tcp = page == ConnectionPage::Tcp;
    const bool udp = page == ConnectionPage::Udp;
    // Every page's port is written each time, so the pages that did not connect are reset. With
    // TCP connected, CommNo and UdpNo1 become 0 and UdpNo2 becomes the default network port.
    store.setValue(setting::kCommNo, com ? settings.comPort : 0);
    store.setValue(setting::kNetNo, tcp ? settings.tcpPort : 0);
    store.setValue(setting::kUdpNo1, udp ? settings.udpDestinationPort : 0);
    store.setValue(setting::kUdpNo2, udp ? settings.udpLocalPort : kDefaultNetworkPort);
    // The serial mode and addresses of the other pages are left as they were stored.
    if (com)
        store.setValue(setting::kBaudRate, settings.serialMode);
    if (tcp)
        store.setValue(setting::kNetIp, settings.tcpAddress);
    if (udp)
        store.setValue(setting::kUdpIp, settings.udpAddress);
    store.setValue(setting::kDeviceId, deviceId);
    // The next start opens the page that connected.
    store.setValue(setting::kMainActivePage, PageText(page));
}

void WriteConnectionSettings(ConnectionPage page, const ConnectionSettings &settings, const QString &deviceId)
{
    const auto store = OpenSettingsStore();
    WriteConnectionSettings(*store, page, settings, deviceId);
}

} // namespace doralix
