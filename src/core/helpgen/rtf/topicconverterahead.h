#pragma once
// Topics converted into RTF ahead of the writer that puts them into the
// document, on threads of their own, while that writer (on the
// user-interface thread) goes through them in order, polls for
// cancellation and writes.
//
// A topic is converted ahead only as far as it needs nothing but the
// build's tables and the folder's texts, which stay unchanged while a
// build runs. Whatever would be shown to the user (a warning, an error, a
// question), the contents topic (the include file is written there) and
// statements that keep their instance in the build's parser give the
// conversion up on its thread; that topic is converted in its turn by the
// writer itself, exactly as it would have been without any help. So the
// document, the messages and their order are those of a writer working
// alone.

#include "core/helpgen/analysis/helptopictable.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace topicraft {
class ByteSink;
}

namespace topicraft::helpgen {

class HelpBuild;
class HelpRtfWriter;

class TopicConverterAhead {
public:
    // Topics are handed out in runs of this many, neighbours in the document.
    static constexpr std::size_t kRun = 32;

    // Starts converting `topics` (kept by reference; they must outlive this)
    // with the setup of `writer`, which has written the header, on `threads`
    // threads; -1 chooses by the machine, and too few topics for two runs
    // start none.
    TopicConverterAhead(HelpBuild& build, const HelpRtfWriter& writer,
                        const std::vector<const HelpTopicTable::Entry*>& topics, int threads = -1);
    // Stops the threads (a cancelled build ends here) and waits for them.
    ~TopicConverterAhead();
    TopicConverterAhead(const TopicConverterAhead&) = delete;
    TopicConverterAhead& operator=(const TopicConverterAhead&) = delete;

    // Topic `i` into `sink` through `writer`: the bytes made ahead where they
    // are what the writer would make now, else converted by the writer.
    // Topics come in order, each once. False as HelpRtfWriter::writeTopic.
    bool write(std::size_t i, HelpRtfWriter& writer, ByteSink& sink);

    // Threads that convert ahead (none when working alone).
    std::size_t threads() const { return m_threads.size(); }
    // Topics written so far from bytes made ahead.
    std::size_t writtenFromAhead() const { return m_fromAhead; }

private:
    struct Converted {
        std::size_t offset = 0;
        std::size_t length = 0;
        std::pair<int, int> pending{-1, -1};
        bool usable = false;
    };
    struct Run {
        std::string bytes;
        std::vector<Converted> topics;
    };

    void work();
    void convertRun(std::size_t run, Run& out, std::unique_ptr<HelpRtfWriter>& writer);
    // The run made ahead, or null when the writer converts it itself.
    const Run* waitForRun(std::size_t run);
    void runWritten(std::size_t run);

    HelpBuild& m_build;
    const std::vector<const HelpTopicTable::Entry*>& m_topics;
    std::size_t m_runs = 0;
    // Runs made but not yet written stay at most this many ahead.
    std::size_t m_window = 0;

    std::mutex m_lock;
    std::condition_variable m_made; // a run is made
    std::condition_variable m_room; // a run was written: room for one more
    std::unique_ptr<HelpRtfWriter> m_setup;
    std::vector<std::unique_ptr<Run>> m_done; // by run; null when not made, and once written
    std::vector<unsigned char> m_ready;       // by run: a thread is done with it
    std::size_t m_nextRun = 0;                // the next run a thread takes
    std::size_t m_written = 0;                // runs written out
    std::size_t m_alive = 0;                  // threads still taking runs
    // Set under the lock (the waits see it), read between topics without.
    std::atomic<bool> m_stop{false};
    const Run* m_current = nullptr; // the run being written, held by m_done
    std::size_t m_currentRun = static_cast<std::size_t>(-1);
    std::size_t m_fromAhead = 0;

    std::vector<std::jthread> m_threads;
};

} // namespace topicraft::helpgen
