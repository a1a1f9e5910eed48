/*
 * Turns the callbacks of a topic text walk into one string that a test can compare whole. Each
 * callback formats its arguments as a short token and hands it to add, which puts it in brackets
 * after those already there, so the string keeps the order of the calls. The views are copied into
 * the string during the call, and nothing here keeps one. Texts are written as they come, without
 * escaping, so a bracket in a text looks like one of the recorder's own. The string is not cleared
 * between walks; use a new recorder for each.
 */
#pragma once
// A listener of the topic text walk that writes each event as one line of
// text ("text(Hello)"), so that a test states the whole event stream.

#include "core/helpgen/walk/itopictextevents.h"

#include <string>

namespace topicraft::testing {

class RecordingEvents : public helpgen::ITopicTextEvents {
public:
    std::string events;

    void lineStart() override { add("line"); }
    void text(std::string_view t) override { add("text(" + std::string(t) + ")"); }
    void storedText(std::string_view t) override { add("stored(" + std::string(t) + ")"); }
    void rtfNumber(long long n) override { add("number(" + std::to_string(n) + ")"); }
    void raw(std::string_view r) override { add("raw(" + std::string(r) + ")"); }
    // A kind other than Statement or RawLines is written as "macro".
    void rtfSourceBegin(helpgen::RtfSource kind, std::string_view name) override {
        const char* k = kind == helpgen::RtfSource::Statement  ? "statement"
                        : kind == helpgen::RtfSource::RawLines ? "lines"
                                                               : "macro";
        add(std::string("source(") + k + " " + std::string(name) + ")");
    }
    void rtfSourceEnd() override { add("/source"); }
    // The usual case, visible and outside a list, is plain "par"; the words mark what differs, as
    // in "par empty list".
    void paragraphEnd(bool visible, bool inList) override {
        add(std::string("par") + (visible ? "" : " empty") + (inList ? " list" : ""));
    }
    void paragraphFormat(int indent, bool inList) override {
        add("pard(" + std::to_string(indent) + (inList ? " list" : "") + ")");
    }
    // The number is written for bullets too, so a bullet passed with 0 reads "item(bullet 0)".
    void listItem(helpgen::ListMark mark, unsigned number) override {
        add("item(" + mark_(mark) + " " + std::to_string(number) + ")");
    }
    void listItemText(helpgen::ListMark mark) override { add("itemtext(" + mark_(mark) + ")"); }
    // Look, shown text and target are always there; the rest follows in a fixed order and just
    // when set. A popup on "look" to IDH_OTHER in window side gives "popup(author look ->
    // IDH_OTHER >side)", and a "!" before the target marks a macro.
    void jump(const helpgen::JumpEvent& j) override {
        const char* look = j.look == helpgen::JumpEvent::Look::StoredText   ? "stored"
                           : j.look == helpgen::JumpEvent::Look::AuthorText ? "author"
                                                                            : "bitmap";
        std::string s = std::string(j.popup ? "popup(" : "jump(") + look + " " +
                        std::string(j.shown) + " -> " + (j.macro ? "!" : "") +
                        std::string(j.target);
        if (!j.bitmapKind.empty())
            s += " kind=" + std::string(j.bitmapKind);
        if (!j.helpFile.empty())
            s += " @" + std::string(j.helpFile);
        if (!j.window.empty())
            s += " >" + std::string(j.window);
        if (j.plainLook)
            s += " plain";
        add(s + ")");
    }
    void bitmap(std::string_view kind, std::string_view file) override {
        add("bitmap(" + std::string(kind) + " " + std::string(file) + ")");
    }
    void keywords(char kind, std::string_view k) override {
        add(std::string("keywords(") + kind + " " + std::string(k) + ")");
    }
    void fontSize(int hp) override { add("size(" + std::to_string(hp) + ")"); }
    void fontSizeNormal() override { add("size(normal)"); }
    void fontSizeTitle() override { add("size(title)"); }
    void resetFormat() override { add("reset"); }
    void nonScrollingRegion() override { add("nonscrolling"); }
    // "-" stands for no face given, which keeps it apart from an empty face, written "deffont()".
    void tempDefaultFont(std::optional<std::string_view> face) override {
        add("deffont(" + std::string(face.value_or("-")) + ")");
    }
    void tempDefaultFontSize(std::optional<int> hp) override {
        add("defsize(" + (hp ? std::to_string(*hp) : std::string("-")) + ")");
    }
    void fontRun(std::string_view face, std::optional<std::string_view> t) override {
        add("font(" + std::string(face) + (t ? " " + std::string(*t) : std::string()) + ")");
    }

private:
    static std::string mark_(helpgen::ListMark m) {
        switch (m) {
        case helpgen::ListMark::Bullet:
            return "bullet";
        case helpgen::ListMark::CustomBullet:
            return "custom";
        case helpgen::ListMark::Number:
            return "number";
        case helpgen::ListMark::CompactNumber:
            return "compact";
        }
        // Reached just for a value outside the enumerators, as each case above returns.
        return "?";
    }
    // The blank goes before each token but the first, so the string has none at either end.
    void add(const std::string& e) {
        if (!events.empty())
            events += ' ';
        events += '[' + e + ']';
    }
};

} // namespace topicraft::testing
