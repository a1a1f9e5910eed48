#include "core/datetime/datetimelibrary.h"

#include "core/base/bytefields.h"
#include "core/datetime/intlsettings.h"

#include <algorithm>
#include <cstdio>
#include <langinfo.h>
#include <locale.h>
#include <string>

namespace topicraft::datetime {

namespace {

// Made once and kept for the life of the process; glibc hands out the static C
// locale object here, so this never allocates or fails in practice.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

std::string_view localeText(nl_item item) {
    const locale_t locale = cLocale();
    if (!locale)
        return {};
    const char* text = nl_langinfo_l(item, locale);
    return text ? std::string_view(text) : std::string_view();
}

// nl_item values are not guaranteed to be consecutive, hence the tables.
constexpr nl_item kDayNames[] = {DAY_1, DAY_2, DAY_3, DAY_4, DAY_5, DAY_6, DAY_7};
constexpr nl_item kShortDayNames[] = {ABDAY_1, ABDAY_2, ABDAY_3, ABDAY_4,
                                      ABDAY_5, ABDAY_6, ABDAY_7};
constexpr nl_item kMonthNames[] = {MON_1, MON_2, MON_3, MON_4,  MON_5,  MON_6,
                                   MON_7, MON_8, MON_9, MON_10, MON_11, MON_12};
constexpr nl_item kShortMonthNames[] = {ABMON_1, ABMON_2, ABMON_3, ABMON_4,  ABMON_5,  ABMON_6,
                                        ABMON_7, ABMON_8, ABMON_9, ABMON_10, ABMON_11, ABMON_12};

template <std::size_t N> std::string_view nameAt(const nl_item (&items)[N], int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        return {};
    return localeText(items[index]);
}

// Broken-down fields may hold anything a caller put there; widening first keeps
// "month + 1" and "year + 1900" defined for every int.
void appendNumber(std::string& text, long long value, int minDigits, char pad = '0') {
    char digits[32];
    std::snprintf(digits, sizeof digits, pad == '0' ? "%0*lld" : "%*lld", minDigits, value);
    text += digits;
}

void appendField(std::string& text, char letter, std::size_t run, const std::tm& time) {
    const int width = run == 2 ? 2 : 1;
    switch (letter) {
    case 'd':
        if (run <= 2)
            appendNumber(text, time.tm_mday, width);
        else
            text += nameAt(run == 3 ? kShortDayNames : kDayNames, time.tm_wday);
        break;
    case 'M':
        if (run <= 2)
            appendNumber(text, static_cast<long long>(time.tm_mon) + 1, width);
        else
            text += nameAt(run == 3 ? kShortMonthNames : kMonthNames, time.tm_mon);
        break;
    case 'y': {
        const long long year = static_cast<long long>(time.tm_year) + 1900;
        if (run <= 2)
            appendNumber(text, (year % 100 + 100) % 100, width);
        else
            appendNumber(text, year, 1);
        break;
    }
    }
}

// The caller's buffer is a text field of `capacity` bytes.
std::size_t copyOut(char* out, std::size_t capacity, std::string_view text) {
    if (!out || capacity == 0)
        return 0;
    putText(reinterpret_cast<unsigned char*>(out), capacity, text);
    return std::min(text.size(), capacity - 1);
}

bool isPictureLetter(char c) {
    return c == 'd' || c == 'M' || c == 'y';
}

// Literal runs of a strftime format are quoted when they hold a character the
// picture syntax would read as a field or a quote.
void appendLiteral(std::string& picture, std::string_view literal) {
    const bool needsQuotes = std::any_of(literal.begin(), literal.end(), [](char c) {
        return c == '\'' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    if (!needsQuotes) {
        picture += literal;
        return;
    }
    picture += '\'';
    for (char c : literal) {
        if (c == '\'')
            picture += '\'';
        picture += c;
    }
    picture += '\'';
}

// The conversion letter of the strftime directive at `format[i]` ('%'), past
// glibc's padding flags, width and the E/O modifiers; `i` ends behind it.
char directiveAt(std::string_view format, std::size_t& i) {
    ++i;
    while (i < format.size() && std::strchr("-_0^#", format[i]))
        ++i;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9')
        ++i;
    if (i < format.size() && (format[i] == 'E' || format[i] == 'O'))
        ++i;
    return i < format.size() ? format[i++] : '\0';
}

// The strftime date conversions and the picture fields that say the same.
const char* pictureFieldFor(char conversion) {
    static constexpr struct {
        char conversion;
        const char* field;
    } kFields[] = {
        {'d', "dd"},   {'e', "d"},    {'m', "MM"},       {'y', "yy"},
        {'Y', "yyyy"}, {'b', "MMM"},  {'h', "MMM"},      {'B', "MMMM"},
        {'a', "ddd"},  {'A', "dddd"}, {'D', "MM/dd/yy"}, {'F', "yyyy-MM-dd"},
    };
    for (const auto& entry : kFields)
        if (entry.conversion == conversion)
            return entry.field;
    return nullptr;
}

std::string pictureFromStrftime(std::string_view format) {
    std::string picture;
    std::string literal;
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            literal += format[i++];
            continue;
        }
        const char conversion = directiveAt(format, i);
        if (conversion == '%') {
            literal += '%';
            continue;
        }
        const char* field = pictureFieldFor(conversion);
        // Time and era conversions have no place in a date picture.
        if (!field)
            continue;
        appendLiteral(picture, literal);
        literal.clear();
        picture += field;
    }
    appendLiteral(picture, literal);
    return picture;
}

// The locale has no long date format of its own; the long picture keeps the
// order of month and day of its short one and spells the names out.
std::string longPictureFor(std::string_view shortPicture) {
    const std::size_t month = shortPicture.find('M');
    const std::size_t day = shortPicture.find('d');
    const bool monthFirst = month != std::string_view::npos && month < day;
    return monthFirst ? "dddd, MMMM dd, yyyy" : "dddd, dd MMMM yyyy";
}

struct HourStyle {
    bool leadingZero = true;
    std::string separator = ":";
};

// Reads the hour directive of a strftime time format and the text that
// follows it up to the minutes.
HourStyle hourStyleOf(std::string_view format) {
    HourStyle style;
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            ++i;
            continue;
        }
        const bool unpadded =
            i + 1 < format.size() && (format[i + 1] == '-' || format[i + 1] == '_');
        const char conversion = directiveAt(format, i);
        if (conversion == '\0' || !std::strchr("HIkl", conversion))
            continue;
        style.leadingZero = !unpadded && (conversion == 'H' || conversion == 'I');
        const std::size_t next = format.find('%', i);
        style.separator =
            std::string(format.substr(i, next == std::string_view::npos ? 0 : next - i));
        break;
    }
    return style;
}

} // namespace

void fillSettings(IntlSettings& settings) {
    settings.clear();

    const std::string shortPicture = pictureFromStrftime(localeText(D_FMT));
    settings.setShortDatePicture(shortPicture);
    settings.setLongDatePicture(longPictureFor(shortPicture));

    const std::string_view am = localeText(AM_STR);
    const std::string_view pm = localeText(PM_STR);
    const std::string_view twelveHourFormat = localeText(T_FMT_AMPM);
    // A locale without AM/PM designators has no 12-hour convention to offer.
    const bool twelveHour = !am.empty() && !twelveHourFormat.empty();
    const HourStyle style = hourStyleOf(twelveHour ? twelveHourFormat : localeText(T_FMT));

    settings.setTwentyFourHour(twelveHour ? 0 : 1);
    settings.setLeadingZero(style.leadingZero ? 1 : 0);
    settings.setTimeSeparator(style.separator);
    settings.setAmDesignator(am);
    settings.setPmDesignator(pm);
}

std::size_t formatDate(char* out, std::size_t capacity, std::string_view picture,
                       const std::tm& time) {
    std::string text;
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        if (c == '\'') {
            // Outside quotes a doubled apostrophe is the apostrophe itself.
            if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                text += '\'';
                i += 2;
                continue;
            }
            ++i;
            while (i < picture.size()) {
                if (picture[i] != '\'') {
                    text += picture[i++];
                    continue;
                }
                if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                    text += '\'';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            continue;
        }
        if (isPictureLetter(c)) {
            std::size_t run = 1;
            while (i + run < picture.size() && picture[i + run] == c)
                ++run;
            appendField(text, c, run, time);
            i += run;
            continue;
        }
        text += c;
        ++i;
    }
    return copyOut(out, capacity, text);
}

std::size_t formatTime(char* out, std::size_t capacity, std::uint16_t twentyFourHour,
                       std::uint16_t leadingZero, std::string_view separator,
                       std::string_view amDesignator, std::string_view pmDesignator,
                       const std::tm& time) {
    long long hour = time.tm_hour;
    if (!twentyFourHour) {
        hour = (hour % 12 + 12) % 12;
        if (hour == 0)
            hour = 12;
    }
    std::string text;
    appendNumber(text, hour, 2, leadingZero ? '0' : ' ');
    text += separator;
    appendNumber(text, time.tm_min, 2);
    if (!twentyFourHour) {
        const std::string_view designator = time.tm_hour < 12 ? amDesignator : pmDesignator;
        if (!designator.empty()) {
            text += ' ';
            text += designator;
        }
    }
    return copyOut(out, capacity, text);
}

} // namespace topicraft::datetime
