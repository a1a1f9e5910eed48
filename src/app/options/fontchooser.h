#pragma once
// The font dialog the option dialogs share: started on a LOGFONT, limited to
// sizes 6 to 30 points and to the fonts the system has, and giving the
// choice back as a LOGFONT with its point size.

#include "core/settings/logfont.h"

#include <QFont>
#include <QFontDialog>
#include <cstdint>

namespace topicraft::app {

class FontChooser : public QFontDialog {
    Q_OBJECT
public:
    static constexpr int kMinPointSize = 6;
    static constexpr int kMaxPointSize = 30;
    // LOGFONT heights are kept for this screen resolution, so that the files
    // hold the same bytes on every screen; the point size is kept beside it.
    static constexpr int kLogFontDpi = 96;

    FontChooser(const settings::LogFont& font, int pointSize, QWidget* parent);

    // Runs the dialog; true (and `font`, `pointSize` replaced) when a font
    // was chosen.
    static bool choose(QWidget* parent, settings::LogFont& font, std::uint16_t& pointSize);

    static QFont toQFont(const settings::LogFont& font, int pointSize);
    static settings::LogFont toLogFont(const QFont& font);

    void done(int result) override;
};

} // namespace topicraft::app
