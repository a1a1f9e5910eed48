#include "core/datetime/datetimetext.h"

#include "core/datetime/datetimelibrary.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace topicraft::datetime {

namespace {

// Every formatted piece is made in a buffer of this size.
constexpr std::size_t kPieceSize = 80;

std::string_view skipLeadingSpace(std::string_view text) {
    const std::size_t first = text.find_first_not_of("\t\n\r ");
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view datePicture(const IntlSettings& settings, DateForm form) {
    return form == DateForm::Long ? settings.longDatePicture() : settings.shortDatePicture();
}

std::size_t formatTimeWith(const IntlSettings& settings, char* out, std::size_t capacity,
                           const std::tm& local) {
    return formatTime(out, capacity, settings.twentyFourHour(), settings.leadingZero(),
                      settings.timeSeparator(), settings.amDesignator(), settings.pmDesignator(),
                      local);
}

// The blank is appended before the leading space is skipped, so a piece that
// formats to nothing but blanks disappears entirely.
std::string piece(std::string_view formatted, bool withBlank) {
    std::string text(formatted);
    if (withBlank)
        text += ' ';
    return std::string(skipLeadingSpace(text));
}

std::string datePiece(const IntlSettings& settings, const std::tm& local, DateForm form,
                      bool withBlank) {
    char buffer[kPieceSize];
    const std::size_t length =
        formatDate(buffer, sizeof buffer, datePicture(settings, form), local);
    return piece(std::string_view(buffer, length), withBlank);
}

std::string timePiece(const IntlSettings& settings, const std::tm& local, bool withBlank) {
    char buffer[kPieceSize];
    const std::size_t length = formatTimeWith(settings, buffer, sizeof buffer, local);
    return piece(std::string_view(buffer, length), withBlank);
}

// Appends a blank only while the line still has room for it and its zero.
std::size_t appendBlank(char* line, std::size_t size, std::size_t used) {
    if (used + 1 < size) {
        line[used++] = ' ';
        line[used] = '\0';
    }
    return used;
}

} // namespace

DateTimeText::DateTimeText(Clock clock) : m_clock(std::move(clock)) {
    if (!m_clock)
        m_clock = [] { return std::time(nullptr); };
}

bool DateTimeText::now(std::tm& local, IntlSettings& settings) const {
    const std::time_t moment = m_clock();
    if (!localtime_r(&moment, &local))
        return false;
    fillSettings(settings);
    return true;
}

std::string DateTimeText::topicNamePrefix(DateForm form, bool withTime) const {
    std::tm local{};
    IntlSettings settings;
    return now(local, settings) ? composeTopicNamePrefix(settings, local, form, withTime)
                                : std::string();
}

std::string DateTimeText::insertDate(DateForm form) const {
    std::tm local{};
    IntlSettings settings;
    return now(local, settings) ? composeInsertDate(settings, local, form) : std::string();
}

std::string DateTimeText::insertDateTime(DateForm form, bool timeOnly) const {
    std::tm local{};
    IntlSettings settings;
    return now(local, settings) ? composeInsertDateTime(settings, local, form, timeOnly)
                                : std::string();
}

std::string DateTimeText::printoutDateTime(DateForm form) const {
    std::tm local{};
    IntlSettings settings;
    return now(local, settings) ? composePrintoutDateTime(settings, local, form) : std::string();
}

std::string DateTimeText::composeTopicNamePrefix(const IntlSettings& settings, const std::tm& local,
                                                 DateForm form, bool withTime) {
    std::string text = datePiece(settings, local, form, true);
    if (withTime)
        text += timePiece(settings, local, true);
    return text;
}

std::string DateTimeText::composeInsertDate(const IntlSettings& settings, const std::tm& local,
                                            DateForm form) {
    return datePiece(settings, local, form, true);
}

std::string DateTimeText::composeInsertDateTime(const IntlSettings& settings, const std::tm& local,
                                                DateForm form, bool timeOnly) {
    // The time is what the user sees last; it gets no trailing blank. The date
    // keeps its blank so that its last digits never run into the hour.
    const std::string time = timePiece(settings, local, false);
    return timeOnly ? time : datePiece(settings, local, form, true) + time;
}

std::string DateTimeText::composePrintoutDateTime(const IntlSettings& settings,
                                                  const std::tm& local, DateForm form) {
    char line[kPieceSize];
    std::size_t used = formatDate(line, sizeof line, datePicture(settings, form), local);
    used = appendBlank(line, sizeof line, used);

    // The time goes straight behind the date's blank. Holding one byte back
    // from its capacity keeps room for the time's own blank; a date that
    // already fills the line leaves no room at all instead of a negative one.
    const std::size_t room = used < sizeof line - 1 ? sizeof line - 1 - used : 0;
    std::size_t timeLength = formatTimeWith(settings, line + used, room, local);
    const std::string_view time = skipLeadingSpace(std::string_view(line + used, timeLength));
    if (!time.empty())
        std::memmove(line + used, time.data(), time.size());
    timeLength = time.size();
    used += timeLength;
    line[used] = '\0';
    if (timeLength > 0)
        used = appendBlank(line, sizeof line, used);

    return std::string(skipLeadingSpace(std::string_view(line, used)));
}

} // namespace topicraft::datetime
