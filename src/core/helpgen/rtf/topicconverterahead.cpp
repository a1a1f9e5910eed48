#include "core/helpgen/rtf/topicconverterahead.h"

#include "core/base/bytesink.h"
#include "core/base/messageservice.h"
#include "core/helpgen/analysis/helpbuild.h"
#include "core/helpgen/rtf/helprtfwriter.h"

#include <algorithm>
#include <string_view>
#include <system_error>

namespace topicraft::helpgen {

namespace {

// What a thread converting ahead shows: nothing. The topic is given up at
// the first box it would show, before anything that follows the box.
class GiveUpSink : public platform::IMessageSink {
public:
    int showBox(BoxKind, int, std::string_view, std::string_view) override {
        throw ConvertOnMainThread{};
    }
};

// The machine's other cores, at most sixteen: beyond that the writer on
// the user-interface thread, which copies every topic's bytes, is what the
// build waits for.
unsigned chosenThreads(int asked) {
    if (asked >= 0)
        return static_cast<unsigned>(asked);
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 1 ? std::min(cores - 1, 16u) : 0;
}

} // namespace

TopicConverterAhead::TopicConverterAhead(HelpBuild& build, const HelpRtfWriter& writer,
                                         const std::vector<const HelpTopicTable::Entry*>& topics,
                                         int threads)
    : m_build(build), m_topics(topics) {
    m_runs = (topics.size() + kRun - 1) / kRun;
    const unsigned n = chosenThreads(threads);
    if (n == 0 || m_runs < 2)
        return;
    m_window = 4 * static_cast<std::size_t>(n);
    try {
        m_done.resize(m_runs);
        m_ready.assign(m_runs, 0);
        // The threads copy their setup from a writer of their own: the one
        // given goes on writing meanwhile.
        m_setup = std::make_unique<HelpRtfWriter>(build);
        m_setup->adoptSetup(writer);
        for (unsigned i = 0; i < n; ++i) {
            {
                std::lock_guard<std::mutex> hold(m_lock);
                ++m_alive;
            }
            try {
                m_threads.emplace_back([this] { work(); });
            } catch (...) {
                std::lock_guard<std::mutex> hold(m_lock);
                --m_alive;
                throw;
            }
        }
    } catch (const std::bad_alloc&) {
    } catch (const std::system_error&) {
        // Fewer threads, or none: the writer converts what is left itself.
    }
}

TopicConverterAhead::~TopicConverterAhead() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stop = true;
    }
    m_room.notify_all();
    m_threads.clear();
}

void TopicConverterAhead::work() {
    GiveUpSink giveUp;
    MessageService service;
    service.setSink(&giveUp);
    setThreadMessages(&service);
    HelpBuild::setConvertingAhead(true);
    std::unique_ptr<HelpRtfWriter> writer;
    for (;;) {
        std::size_t run = 0;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            m_room.wait(hold, [this] {
                return m_stop || m_nextRun >= m_runs || m_nextRun < m_written + m_window;
            });
            if (m_stop || m_nextRun >= m_runs)
                break;
            run = m_nextRun++;
        }
        std::unique_ptr<Run> made;
        try {
            made = std::make_unique<Run>();
            convertRun(run, *made, writer);
        } catch (const std::bad_alloc&) {
            // The run is left to the writer.
            made.reset();
            writer.reset();
        }
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_done[run] = std::move(made);
            m_ready[run] = 1;
        }
        m_made.notify_all();
    }
    HelpBuild::setConvertingAhead(false);
    setThreadMessages(nullptr);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        --m_alive;
    }
    m_made.notify_all();
}

void TopicConverterAhead::convertRun(std::size_t run, Run& out,
                                     std::unique_ptr<HelpRtfWriter>& writer) {
    const std::size_t first = run * kRun;
    const std::size_t end = std::min(first + kRun, m_topics.size());
    out.topics.resize(end - first);
    MemoryByteSink sink(out.bytes);
    for (std::size_t i = first; i < end; ++i) {
        if (m_stop.load(std::memory_order_relaxed))
            return;
        Converted& c = out.topics[i - first];
        c.offset = out.bytes.size();
        try {
            if (!writer) {
                writer = std::make_unique<HelpRtfWriter>(m_build);
                writer->adoptSetup(*m_setup);
                // The include file is written when the contents topic is.
                writer->setOnContentsTopic([]() -> bool { throw ConvertOnMainThread{}; });
            }
            if (writer->writeTopic(*m_topics[i], sink) && sink.ok()) {
                c.length = out.bytes.size() - c.offset;
                c.pending = writer->takePending();
                c.usable = true;
                continue;
            }
        } catch (const ConvertOnMainThread&) {
        } catch (const std::bad_alloc&) {
        }
        // Given up: what the writer holds of the topic is unknown, so the
        // next topic gets a new one.
        writer.reset();
        if (!sink.ok())
            return;
        out.bytes.resize(c.offset);
    }
}

const TopicConverterAhead::Run* TopicConverterAhead::waitForRun(std::size_t run) {
    if (m_currentRun == run)
        return m_current;
    std::unique_lock<std::mutex> hold(m_lock);
    // Threads that are all gone leave the runs nobody took to the writer.
    m_made.wait(hold, [&] { return m_ready[run] || (m_alive == 0 && run >= m_nextRun); });
    m_currentRun = run;
    m_current = m_done[run].get();
    return m_current;
}

void TopicConverterAhead::runWritten(std::size_t run) {
    std::unique_ptr<Run> done;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        done = std::move(m_done[run]);
        m_written = run + 1;
    }
    m_current = nullptr;
    m_currentRun = static_cast<std::size_t>(-1);
    m_room.notify_all();
}

bool TopicConverterAhead::write(std::size_t i, HelpRtfWriter& writer, ByteSink& sink) {
    if (m_threads.empty())
        return writer.writeTopic(*m_topics[i], sink);
    const std::size_t run = i / kRun;
    const std::size_t first = run * kRun;
    const Run* made = waitForRun(run);
    const Converted* c =
        made && i - first < made->topics.size() ? &made->topics[i - first] : nullptr;
    bool ok;
    // Bytes made from a neutral start are this writer's own only when it
    // is neutral too.
    if (c && c->usable && writer.neutral()) {
        ok = writer.writeConverted(std::string_view(made->bytes).substr(c->offset, c->length),
                                   c->pending, sink);
        ++m_fromAhead;
    } else
        ok = writer.writeTopic(*m_topics[i], sink);
    if (i + 1 == std::min(first + kRun, m_topics.size()))
        runWritten(run);
    return ok;
}

} // namespace topicraft::helpgen
