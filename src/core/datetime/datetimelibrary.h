#pragma once
// The date and time formatting library: three operations that every date or
// time text of the program goes through. The settings come from the C locale,
// never from the process' current locale, so a text written into a topic name
// or a printout is the same on every machine.
//
// Date pictures
//   d      day of the month, 1..31
//   dd     day of the month with a leading zero, 01..31
//   ddd    abbreviated weekday name (Thu)
//   dddd   full weekday name (Thursday); longer runs of d mean the same
//   M      month, 1..12
//   MM     month with a leading zero, 01..12
//   MMM    abbreviated month name (Mar)
//   MMMM   full month name (March); longer runs of M mean the same
//   y      year within the century without a leading zero, 0..99
//   yy     year within the century, 00..99
//   yyy    the full year (2026); longer runs of y mean the same
//   '...'  literal text; '' stands for one apostrophe, inside quotes or not
// Every other character is copied as it is. A quote left open runs to the end
// of the picture. Names come from the C locale; a weekday or month outside its
// range gives an empty name.
//
// Time texts are hours, the separator and two-digit minutes, then in 12-hour
// mode a blank and the AM or PM designator (nothing when the designator is
// empty). Without the leading-zero flag a one-digit hour is padded with a
// blank, so columns of times line up; callers skip leading blanks where they
// want none.
//
// Output: both format operations write at most capacity - 1 characters and a
// terminating zero (nothing at all when capacity is 0), cutting the text if it
// is longer, and return the number of characters written.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string_view>

namespace topicraft::datetime {

class IntlSettings;

// Fills the record from the C locale: 12-hour clock with leading zero, ":" as
// separator, "AM" and "PM", the short-date picture translated from the
// locale's date format ("MM/dd/yy") and a long-date picture in the same field
// order with full names ("dddd, MMMM dd, yyyy"). Every other byte becomes 0.
void fillSettings(IntlSettings& settings);

std::size_t formatDate(char* out, std::size_t capacity, std::string_view picture,
                       const std::tm& time);

// `twentyFourHour` and `leadingZero` are the record's flag words (non-zero
// means on); `separator`, `amDesignator` and `pmDesignator` its three strings.
std::size_t formatTime(char* out, std::size_t capacity, std::uint16_t twentyFourHour,
                       std::uint16_t leadingZero, std::string_view separator,
                       std::string_view amDesignator, std::string_view pmDesignator,
                       const std::tm& time);

} // namespace topicraft::datetime
