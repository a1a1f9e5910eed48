#pragma once
// A frame of the desktop program in a private world: its own configuration
// directory and runtime directory, a fake xdg-open on the PATH that records
// what it was asked to open, and helpers that answer modal dialogs.

#include "app/shell/torganizerframe.h"
#include "scriptedmessages.h"
#include "tempdir.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace topicraft::testing {

class AppFixture : public ::testing::Test {
protected:
    AppFixture();
    ~AppFixture() override;

    // A started frame, with the socket when asked; the start-up notice only
    // when asked (it stays 1.5 s).
    app::TOrganizerFrame& startFrame(const QStringList& arguments = {}, bool socket = false,
                                     bool notice = false);
    // Runs on the new frame before its start-up (a test installs what the
    // program's main() would).
    virtual void prepareFrame(app::TOrganizerFrame&) {}
    // Closes and deletes the frame; true when it agreed to close.
    bool closeFrame();
    app::TOrganizerFrame& frame() { return *m_frame; }
    bool hasFrame() const { return m_frame != nullptr; }

    std::filesystem::path configDir() const { return m_config.path(); }
    std::filesystem::path runtimeDir() const { return m_runtime.path(); }
    QString socketPath() const;
    std::filesystem::path file(std::string_view name, std::string_view bytes);
    void writeIni(std::string_view text);
    // What the fake xdg-open was started with, one call a line ("dir|args").
    // It runs detached: with `wait` the first call is waited for.
    std::string xdgOpenCalls(bool wait = true) const;
    // What the fake update-mime-database and update-desktop-database were
    // started with ("tool args" a line), after waiting up to `ms` for `lines`.
    std::string shellToolCalls(std::size_t lines, int ms = 5000) const;
    std::filesystem::path dataHome() const { return m_data.path(); }
    // The desktop's configuration directory (XDG_CONFIG_HOME: mimeapps.list).
    std::filesystem::path desktopConfigHome() const { return m_desktopConfig.path(); }
    // Makes the fake desktop have no application for anything.
    void removeDesktopApplications();

    // Strict: a box no test announced fails the test instead of waiting for
    // a click. Tests announce theirs with a ScriptedMessages of their own.
    ScriptedMessages m_messages;
    TempDir m_config;
    TempDir m_runtime;
    TempDir m_data;
    TempDir m_desktopConfig;
    TempDir m_files;
    TempDir m_bin;
    // The frame's work directory goes here, away from other tests' programs.
    TempDir m_tmp;

private:
    std::unique_ptr<app::TOrganizerFrame> m_frame;
    std::string m_oldPath;
    std::string m_oldTmp;
    std::optional<std::string> m_oldDataHome;
    std::optional<std::string> m_oldConfigHome;
};

// Runs `action` on the next modal widget as soon as it shows (from inside
// its event loop); fails the test if none appears within `ms`.
void whenModal(std::function<void(QWidget*)> action, int ms = 5000);

} // namespace topicraft::testing
