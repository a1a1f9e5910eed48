#pragma once
// printf-style formatting with the arguments' types kept. Format strings come
// from the string table at run time, so a mismatch between a conversion and its
// argument must never be undefined behaviour: each argument carries its kind
// and is converted to what the conversion asks for.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace topicraft {

class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Real, Text };

    template <class T>
    requires std::is_integral_v<T> FormatArg(T v) {
        if constexpr (std::is_signed_v<T>) {
            m_kind = Kind::Signed;
            m_signed = v;
        } else {
            m_kind = Kind::Unsigned;
            m_unsigned = v;
        }
    }
    FormatArg(double v) : m_kind(Kind::Real), m_real(v) {}
    FormatArg(const char* s) : m_kind(Kind::Text), m_text(s ? s : "(null)") {}
    FormatArg(std::string_view s) : m_kind(Kind::Text), m_text(s) {}
    FormatArg(const std::string& s) : m_kind(Kind::Text), m_text(s) {}

    Kind kind() const { return m_kind; }
    long long asSigned() const;
    unsigned long long asUnsigned() const;
    double asReal() const;
    std::string_view asText() const { return m_kind == Kind::Text ? m_text : std::string_view{}; }

private:
    Kind m_kind = Kind::Signed;
    long long m_signed = 0;
    unsigned long long m_unsigned = 0;
    double m_real = 0;
    std::string_view m_text;
};

// Formats `format` with `args`. Supports flags (-+ 0#), width and precision
// (numbers or *), the length modifiers h l ll z and the conversions
// d i u x X o c s f e E g G %. Missing arguments format as 0 / empty text.
std::string formatArgs(std::string_view format, std::span<const FormatArg> args);

template <class... A> std::string formatText(std::string_view format, const A&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    return formatArgs(format, std::span<const FormatArg>(list, sizeof...(A)));
}

} // namespace topicraft
