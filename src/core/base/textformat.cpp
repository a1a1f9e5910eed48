/*
 * Expands a printf-style format in one pass over its text. Each specification is parsed into
 * flags, width and precision, rebuilt as a fresh pattern and given to snprintf with a value
 * converted to the type that pattern names. Arguments are consumed strictly left to right, and a
 * '*' takes its own before the value does. Text that forms no known specification is copied
 * through as written.
 */
#include "core/base/textformat.h"

#include <cstdio>

namespace topicraft {

long long FormatArg::asSigned() const {
    switch (m_kind) {
    case Kind::Signed:
        return m_signed;
    case Kind::Unsigned:
        return static_cast<long long>(m_unsigned);
    case Kind::Real:
        return static_cast<long long>(m_real);
    case Kind::Text:
        return 0;
    }
    return 0;
}

// A negative signed value wraps modulo 2^64, so -1 becomes the largest value; formatArgs later
// cuts it to 32 bits unless the conversion says "ll".
unsigned long long FormatArg::asUnsigned() const {
    switch (m_kind) {
    case Kind::Signed:
        return static_cast<unsigned long long>(m_signed);
    case Kind::Unsigned:
        return m_unsigned;
    case Kind::Real:
        return static_cast<unsigned long long>(m_real);
    case Kind::Text:
        return 0;
    }
    return 0;
}

double FormatArg::asReal() const {
    switch (m_kind) {
    case Kind::Signed:
        return static_cast<double>(m_signed);
    case Kind::Unsigned:
        return static_cast<double>(m_unsigned);
    case Kind::Real:
        return m_real;
    case Kind::Text:
        return 0;
    }
    return 0;
}

namespace {

// Widths and precisions beyond this are taken as this: a runaway "%99999d"
// from a damaged table must not allocate without bound.
constexpr int kMaxField = 4096;

// The pattern's length modifier and conversion must fit the type of `value`, since snprintf can't
// check them. The stack buffer serves results of up to 127 characters; a longer one is formatted a
// second time into a string of the exact size the first call reported.
std::string runSnprintf(const std::string& pattern, auto value) {
    char small[128];
    int n = std::snprintf(small, sizeof small, pattern.c_str(), value);
    if (n < 0)
        return {};
    if (static_cast<size_t>(n) < sizeof small)
        return std::string(small, static_cast<size_t>(n));
    // One byte more than the result, for the terminator snprintf writes; the resize below drops it
    // again.
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), pattern.c_str(), value);
    big.resize(static_cast<size_t>(n));
    return big;
}

} // namespace

std::string formatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    size_t next = 0;
    // Yields null once the arguments run out, without moving on, so each conversion can choose its
    // own default.
    auto take = [&]() -> const FormatArg* { return next < args.size() ? &args[next++] : nullptr; };
    const FormatArg zero(0);

    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        // Remembers the '%' so that an unfinished or unknown specification can be copied out
        // verbatim.
        size_t start = i++;
        std::string flags;
        while (i < format.size() &&
               std::string_view("-+ 0#").find(format[i]) != std::string_view::npos)
            flags += format[i++];
        int width = -1;
        if (i < format.size() && format[i] == '*') {
            const FormatArg* a = take();
            width = static_cast<int>(a ? a->asSigned() : 0);
            // As in printf, a negative '*' width means left-justify: -8 becomes the flag '-' with
            // width 8.
            if (width < 0) {
                flags += '-';
                width = -width;
            }
            ++i;
        } else {
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
                width = (width < 0 ? 0 : width) * 10 + (format[i] - '0');
                // Clamping after each digit keeps the multiplication from overflowing: the largest
                // intermediate value is 4096 * 10 + 9 = 40969.
                if (width > kMaxField)
                    width = kMaxField;
                ++i;
            }
        }
        int precision = -1;
        if (i < format.size() && format[i] == '.') {
            ++i;
            // A dot with no digits means precision 0, so "%.f" prints no decimals.
            precision = 0;
            if (i < format.size() && format[i] == '*') {
                const FormatArg* a = take();
                // A negative value stays negative, which the code below treats as no precision
                // given.
                precision = static_cast<int>(a ? a->asSigned() : 0);
                ++i;
            } else {
                while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
                    precision = precision * 10 + (format[i] - '0');
                    if (precision > kMaxField)
                        precision = kMaxField;
                    ++i;
                }
            }
        }
        // Digits in the format were clamped while being read; these two checks catch values that
        // came through '*'.
        if (width > kMaxField)
            width = kMaxField;
        if (precision > kMaxField)
            precision = kMaxField;
        // Length modifiers never reach the pattern. Only "ll" keeps 64 bits; integers under the
        // others are narrowed to 32.
        bool wide = false;
        while (i < format.size() &&
               std::string_view("hlLqjzt").find(format[i]) != std::string_view::npos) {
            if (format[i] == 'l' && i + 1 < format.size() && format[i + 1] == 'l')
                wide = true;
            ++i;
        }
        // The format ended inside a specification: "50%" comes out as "50%".
        if (i >= format.size()) {
            out.append(format.substr(start));
            break;
        }
        char conv = format[i];
        std::string pattern = "%" + flags;
        if (width >= 0)
            pattern += std::to_string(width);
        // C leaves a precision on %c undefined, so it is left out there.
        if (precision >= 0 && conv != 'c')
            pattern += "." + std::to_string(precision);

        switch (conv) {
        // Takes no argument and ignores flags and width.
        case '%':
            out += '%';
            break;
        case 'd':
        case 'i': {
            const FormatArg* a = take();
            long long v = (a ? *a : zero).asSigned();
            if (!wide)
                v = static_cast<int>(v); // a long is 32 bits in the files we mirror
            // Uses "lld" even after narrowing because `v` remains a long long. Without "ll" in the
            // format, 4294967295 prints as -1.
            out += runSnprintf(pattern + "lld", v);
            break;
        }
        case 'u':
        case 'x':
        case 'X':
        case 'o': {
            const FormatArg* a = take();
            unsigned long long v = (a ? *a : zero).asUnsigned();
            // Cuts the sign extension of negative arguments: -1 under %x gives ffffffff, not
            // sixteen f's.
            if (!wide)
                v = static_cast<unsigned int>(v);
            out += runSnprintf(pattern + "ll" + conv, v);
            break;
        }
        case 'c': {
            const FormatArg* a = take();
            // Keeps the low byte only: 321 becomes 65, 'A'. A zero still adds one NUL byte,
            // because the length comes from snprintf's return value.
            int v = static_cast<unsigned char>((a ? *a : zero).asSigned());
            out += runSnprintf(pattern + "c", v);
            break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G': {
            const FormatArg* a = take();
            out += runSnprintf(pattern + conv, (a ? *a : zero).asReal());
            break;
        }
        // Built by hand, as the argument may be a number or a view without a terminator. A missing
        // argument leaves the text empty, yet it is still padded to the width.
        case 's': {
            const FormatArg* a = take();
            std::string text;
            if (a && a->kind() == FormatArg::Kind::Text)
                text = std::string(a->asText());
            else if (a && a->kind() == FormatArg::Kind::Signed)
                text = std::to_string(a->asSigned());
            else if (a && a->kind() == FormatArg::Kind::Unsigned)
                text = std::to_string(a->asUnsigned());
            else if (a)
                text = runSnprintf("%g", a->asReal());
            // Precision and width count bytes here. The cut comes before the padding, so "%5.2s"
            // of "abc" gives three blanks and "ab".
            if (precision >= 0 && static_cast<size_t>(precision) < text.size())
                text.resize(static_cast<size_t>(precision));
            if (width > 0 && text.size() < static_cast<size_t>(width)) {
                std::string pad(static_cast<size_t>(width) - text.size(), ' ');
                text = flags.find('-') != std::string::npos ? text + pad : pad + text;
            }
            out += text;
            break;
        }
        default:
            // Unknown conversion: shown as written rather than guessed at.
            out.append(format.substr(start, i - start + 1));
            break;
        }
    }
    return out;
}

} // namespace topicraft
