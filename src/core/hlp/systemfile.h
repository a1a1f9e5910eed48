#pragma once
// |SYSTEM in the 3.1 form: the header and one record each for the title,
// copyright, contents topic and citation, the start-up macros in order, and
// the window definitions, whose position in the file is their number.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace topicraft::hlp {

struct WindowDef {
    std::string name;    // at most 8 characters
    std::string caption; // at most 50; empty leaves the viewer's default
    std::optional<std::array<std::int16_t, 4>> placement; // x, y, width, height
    bool maximize = false;
    std::optional<std::array<std::uint8_t, 3>> scrollColour;
    std::optional<std::array<std::uint8_t, 3>> nonScrollColour;
    bool onTop = false;
    bool autoSizeHeight = false;
};

class SystemFile {
public:
    static constexpr std::size_t kWindowRecordSize = 90;

    void setTitle(std::string title) { m_title = std::move(title); }
    void setCopyright(std::string copyright) { m_copyright = std::move(copyright); }
    void setCitation(std::string citation) { m_citation = std::move(citation); }
    void setContentsOffset(std::uint32_t offset) { m_contents = offset; }
    void addConfigMacro(std::string macro) { m_macros.push_back(std::move(macro)); }
    void addWindow(WindowDef window) { m_windows.push_back(std::move(window)); }
    void setCompressed(bool on) { m_compressed = on; }
    void setGenerationDate(std::uint32_t date) { m_date = date; }

    std::string bytes() const;

    static std::string windowRecord(const WindowDef& window);

private:
    std::string m_title;
    std::string m_copyright;
    std::string m_citation;
    std::uint32_t m_contents = 0;
    std::vector<std::string> m_macros;
    std::vector<WindowDef> m_windows;
    bool m_compressed = false;
    std::uint32_t m_date = 0;
};

} // namespace topicraft::hlp
