/*
 * Keeps the about tab's factory-default notes as three UTF-16 string literals and returns the one
 * that matches a language code. English is the fallback for any code other than 1 or 2.
 */
#include "parameters/window/about_notes.h"

namespace doralix::parameters {

namespace {

// The English note. Its six numbered points match the two Chinese notes point for point, so any
// change to one note belongs in all three.
const char16_t kEnglish[] =
    u"1.default value (the default) check, DI1 ~ DI4 gate areas designated as Zone 1 to 4 of the door the door position\n"
    u"   detection point, and pre-check enabled.\n"
    u"\n"
    u"2.default checked, DI5 ~ DI8 gate areas designated as Zone 1 to 4 of the door open button point and pre-check\n"
    u"   enabled.\n"
    u"\n"
    u"3. Wiegand input Wiegand3(4) and DI5,DI6 (DI7,DI8) share the input contact, only 2 S 1.\n"
    u"    When enabled Wiegand3(4) ,DI5,DI6 (DI7,DI8) function to fail.\n"
    u"\n"
    u"4. default value check, Wiegand1 ~ Wiegand2 District 1 designated as the door to enter the gate area 2-\n"
    u"    dimensional Wiegand reader input, ID1 ~ ID2.\n"
    u"\n"
    u"5. The default configuration of a module, reading header Type is S1, ID = 1.\n"
    u"\n"
    u"6. the factory default date is: January 1, 2011.\n"
    u"    The latest version of this configuration tool is available from the supplier of your controller.";

// The Traditional Chinese note, returned for language 1.
const char16_t kTraditional[] =
    u"1.預設值(出廠預設)勾選，DI1 ~ DI4 指定為第 1 至 4 區門的門位偵測點，\n"
    u"   並啟用預先檢查。\n"
    u"\n"
    u"2.預設勾選，DI5 ~ DI8 指定為第 1 至 4 區門的開門按鈕點，\n"
    u"   並啟用預先檢查。\n"
    u"\n"
    u"3. 韋根輸入 Wiegand3(4) 與 DI5,DI6 (DI7,DI8) 共用輸入接點，只能二選一。\n"
    u"    啟用 Wiegand3(4) 時，DI5,DI6 (DI7,DI8) 的功能失效。\n"
    u"\n"
    u"4. 預設值勾選，Wiegand1 ~ Wiegand2 指定為第 1 區門的進門與出門\n"
    u"    韋根讀卡機輸入，ID1 ~ ID2。\n"
    u"\n"
    u"5. 模組的預設設定：讀頭類型為 S1，ID = 1。\n"
    u"\n"
    u"6. 出廠預設日期為：2011 年 1 月 1 日。\n"
    u"    最新版的設定工具請向您的控制器供應商索取。";

// The Simplified Chinese note, returned for language 2.
const char16_t kSimplified[] =
    u"1.默认值(出厂默认)勾选，DI1 ~ DI4 指定为第 1 至 4 区门的门位检测点，\n"
    u"   并启用预先检查。\n"
    u"\n"
    u"2.默认勾选，DI5 ~ DI8 指定为第 1 至 4 区门的开门按钮点，\n"
    u"   并启用预先检查。\n"
    u"\n"
    u"3. 韦根输入 Wiegand3(4) 与 DI5,DI6 (DI7,DI8) 共用输入接点，只能二选一。\n"
    u"    启用 Wiegand3(4) 时，DI5,DI6 (DI7,DI8) 的功能失效。\n"
    u"\n"
    u"4. 默认值勾选，Wiegand1 ~ Wiegand2 指定为第 1 区门的进门与出门\n"
    u"    韦根读卡器输入，ID1 ~ ID2。\n"
    u"\n"
    u"5. 模块的默认设置：读头类型为 S1，ID = 1。\n"
    u"\n"
    u"6. 出厂默认日期为：2011 年 1 月 1 日。\n"
    u"    最新版的配置工具请向您的控制器供应商索取。";

} // namespace

QString AboutNote(int language)
{
    // Codes follow the header: 0 is English, 1 is Traditional, 2 is Simplified. Negative or
    // unknown codes, such as 3, reach default and get English, so the tab always has a note.
    switch (language) {
    case 1:
        return QString::fromUtf16(kTraditional);
    case 2:
        return QString::fromUtf16(kSimplified);
    default:
        return QString::fromUtf16(kEnglish);
    }
}

} // namespace doralix::parameters
