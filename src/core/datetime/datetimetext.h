#pragma once
// The date and time texts the program writes for the user: the prefix of a new
// topic's name, the editors' Insert Date and Insert Date/Time, and the date
// line of a printout's table of contents. Each text takes the current time
// once, converts it to local time, fills a fresh settings record and formats
// through the date/time library, so all callers agree on one look.
//
// Every formatted piece is used from its first character that is not a tab,
// line feed, carriage return or blank, and ends in one blank where the text
// continues or the user goes on typing.

#include "core/datetime/intlsettings.h"

#include <ctime>
#include <functional>
#include <string>

namespace topicraft::datetime {

enum class DateForm { Short, Long };

// Gives the current calendar time; tests hand in a fixed one.
using Clock = std::function<std::time_t()>;

class DateTimeText {
public:
    // An empty clock means the system clock. Each text below is empty when the
    // clock's time cannot be converted to local time.
    explicit DateTimeText(Clock clock = {});

    // "03/05/26 " or, with the time, "03/05/26 09:07 AM ".
    std::string topicNamePrefix(DateForm form, bool withTime) const;
    // "03/05/26 "
    std::string insertDate(DateForm form) const;
    // "03/05/26 09:07 AM", or "09:07 AM" alone when `timeOnly` (the
    // InsertTimeOnly setting) is on.
    std::string insertDateTime(DateForm form, bool timeOnly) const;
    // "03/05/26 09:07 AM ", at most 79 characters.
    std::string printoutDateTime(DateForm form) const;

    // The same texts for a given record and local time.
    static std::string composeTopicNamePrefix(const IntlSettings& settings, const std::tm& local,
                                              DateForm form, bool withTime);
    static std::string composeInsertDate(const IntlSettings& settings, const std::tm& local,
                                         DateForm form);
    static std::string composeInsertDateTime(const IntlSettings& settings, const std::tm& local,
                                             DateForm form, bool timeOnly);
    static std::string composePrintoutDateTime(const IntlSettings& settings, const std::tm& local,
                                               DateForm form);

private:
    // Reads the clock once and fills `settings` for that moment.
    bool now(std::tm& local, IntlSettings& settings) const;

    Clock m_clock;
};

} // namespace topicraft::datetime
