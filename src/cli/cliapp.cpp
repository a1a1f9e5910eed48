/*
 * Parses the command line, runs the one subcommand chosen and turns what happens into an exit
 * status. Commands are registered through addCommand() before run(), which installs a message sink
 * for stderr and calls parseAndRun(); that settles how questions are answered and then calls the
 * command's callback. The sink lives on the stack of run(), so the message service and g_sink
 * point to it only during that call.
 */
#include "cli/cliapp.h"

#include "cli/standardoutput.h"
#include "cli/stderrmessagesink.h"
#include "core/base/messageservice.h"
#include "core/folder/topicnormalize.h"
#include "core/settings/programsettings.h"

#include <new>

namespace topicraft::cli {

namespace {

// Enough for the clean-up of a folder of a million topics.
constexpr std::size_t kMemoryReserve = 8u << 20;

// Null outside run(), where answerQuestionWith() then has no effect.
StderrMessageSink* g_sink = nullptr;

} // namespace

CliApp::CliApp()
    : m_app("The Topicraft Pro folder store from the command line.", kProgramName),
      m_formatter(std::make_shared<CLI::Formatter>()) {
    m_formatter->label("Usage", "usage");
    m_formatter->label("SUBCOMMAND", "COMMAND");
    m_app.formatter(m_formatter);
    m_app.require_subcommand(1);
    // The global options may also follow the command's own arguments.
    m_app.fallthrough();
    CLI::Option* yes = m_app.add_flag("--yes", m_yes, "answer every question Yes");
    CLI::Option* no = m_app.add_flag("--no", m_no, "answer every question No (the default)");
    yes->excludes(no);
    m_app.footer("Questions are answered No unless --yes comes before or after the command.\n"
                 "Exit status: 0 success, 1 failure (the message is on stderr), 2 usage error.");
}

CLI::App* CliApp::addCommand(const std::string& name, const std::string& description,
                             std::function<int()> run) {
    CLI::App* command = m_app.add_subcommand(name, description);
    command->group("Commands");
    // The callback is kept here and not given to CLI11, so it starts only after the whole line is
    // parsed and the answers are set.
    m_commands.push_back({command, std::move(run)});
    return command;
}

void CliApp::addFolderArgument(CLI::App* command, std::string& path) {
    // The parser keeps a reference to `path`, so the string has to outlive the parse.
    command->add_option("FOLDER", path, "the folder file (.QXN)")->required()->type_name("");
}

int CliApp::run(int argc, char** argv) {
    StderrMessageSink sink(platform::ResultNo);
    sink.holdMemoryReserve(kMemoryReserve);
    messages().setSink(&sink);
    g_sink = &sink;
    int status = kFailed;
    try {
        m_arguments.assign(argv, argv + argc);
        status = parseAndRun(argc, argv, sink);
        // Output that cannot be written out turns a command's success into a failure. This stays
        // inside the try so that running out of memory here is caught as well.
        if (!finishOutput())
            status = kFailed;
    } catch (const std::bad_alloc&) {
        // The command's objects are gone by now, its scratch directory with them.
        messages().memoryShortage();
        status = kFailed;
    }
    // Both pointers are cleared before the sink goes out of scope.
    messages().setSink(nullptr);
    g_sink = nullptr;
    return status;
}

int CliApp::parseAndRun(int argc, char** argv, StderrMessageSink& sink) {
    try {
        m_app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return usageError(e);
    }
    // The second argument tells a typed choice from the default: --no gives No and true, neither
    // option gives No and false.
    sink.setAnswer(m_yes ? platform::ResultYes : platform::ResultNo, m_yes || m_no);
    // Notes meant once per user are remembered with the user's settings.
    const settings::ProgramSettings settings;
    folder::rememberSpecialNameWarningIn(&settings);
    for (const Command& c : m_commands)
        if (c.app->parsed())
            return c.run();
    return kUsage; // require_subcommand(1) leaves no way here
}

int CliApp::usageError(const CLI::ParseError& e) {
    // CLI11 reports --help as a ParseError too, with the exit code for success, so it has to be
    // sorted out before the error text is made.
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
        m_app.exit(e); // --help: the text on stdout
        return kOk;
    }
    // The usage of the command that was being read, else the program's.
    const CLI::App* app = &m_app;
    std::string name = kProgramName;
    std::vector<CLI::App*> chosen = m_app.get_subcommands();
    // An error in the arguments of `build` names "topicraft-cli build" and shows its usage; if no
    // command was recognised, the program's own usage is shown.
    if (!chosen.empty()) {
        app = chosen.front();
        name += " " + app->get_name();
    }
    std::string usage = m_formatter->make_usage(app, name);
    std::fprintf(stderr, "%s: %s\n%sRun '%s --help' for more information.\n", kProgramName,
                 e.what(), usage.c_str(), name.c_str());
    return kUsage;
}

void answerQuestionWith(int id, std::string_view option, bool given) {
    if (g_sink)
        g_sink->answerWith(id, option, given);
}

int fail(std::string_view text) {
    messages().show(BoxKind::Error, 0, kProgramName, text);
    return kFailed;
}

} // namespace topicraft::cli
