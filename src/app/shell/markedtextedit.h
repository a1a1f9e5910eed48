#pragma once
// A read-only text whose lines may carry a mark: a tinted, bold line with a
// symbol in a margin beside it, so that the mark does not rest on colour
// alone. The compiler's results mark their Error and Warning lines so.

#include <QPlainTextEdit>
#include <functional>
#include <string_view>

namespace topicraft::app {

enum class LineMark { None, Error, Warning };

class MarkedTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MarkedTextEdit(QWidget* parent = nullptr);

    // Marks every line of the text as `markOf` says (the line in UTF-8);
    // an empty function takes every mark away.
    void setMarker(std::function<LineMark(std::string_view line)> markOf);
    LineMark markOf(int line) const;
    // The symbol the margin shows beside `line`; empty for an unmarked one.
    static QString symbolOf(LineMark mark);
    int marginWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Margin;
    void paintMargin(QPaintEvent* event);
    void applyMarks();

    Margin* m_margin = nullptr;
    std::function<LineMark(std::string_view)> m_markOf;
    std::vector<LineMark> m_marks;
};

} // namespace topicraft::app
