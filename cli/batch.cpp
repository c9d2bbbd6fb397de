/*
 * Runs one task over a list of fonts and delivers the output in list order. Workers take the next
 * index from a shared counter, write to their own string streams and store the text under a mutex,
 * while the calling thread waits for the results first to last and prints them. With one font or
 * one job, the task writes straight to the real streams.
 */
#include "bmf/cli/batch.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <sstream>
#include <thread>

#include "bmf/cli/commands.h"

namespace bmf {
namespace {

int RunOne(std::size_t index, const std::string& font, const TFontTask& task, std::ostream& out,
           const TMessages& messages) {
    try {
        return task(index, font, out, messages);
    } catch (const std::bad_alloc&) {
        // A picture or a font that does not fit in memory ends this font's work only.
        return messages.FileError(ShownInputName(font), "not enough memory");
    }
}

struct TResult {
    std::string Out;
    std::string Err;
    int Status = kExitOk;
    bool Done = false;
};

}  // namespace

// Counts the CPUs this process may run on, so a process pinned to 2 of 16 gets 2. The fallback may
// report 0, hence the floor of 1.
unsigned DefaultJobs() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (::sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&cpus));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

int RunEachFont(const std::vector<std::string>& fonts, unsigned jobs, const TFontTask& task, std::ostream& out,
                const TMessages& messages) {
    bool allOk = true;
    // Zero jobs count as one, and 8 jobs for 3 fonts give 3 threads. An empty list gives 0 and
    // succeeds below.
    const std::size_t threads = std::min<std::size_t>(std::max(jobs, 1u), fonts.size());
    if (threads <= 1) {
        for (std::size_t index = 0; index < fonts.size(); ++index) {
            // RunOne stands left of && so that a failure does not skip later fonts.
            allOk = RunOne(index, fonts[index], task, out, messages) == kExitOk && allOk;
            // Each font's output as soon as it is known: a later font may block (a FIFO).
            out.flush();
        }
        return allOk ? kExitOk : kExitFailure;
    }

    std::vector<TResult> results(fonts.size());
    std::mutex mutex;
    std::condition_variable done;
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t index; (index = next.fetch_add(1)) < fonts.size();) {
            std::ostringstream fontOut;
            std::ostringstream fontErr;
            int status = kExitFailure;
            try {
                status = RunOne(index, fonts[index], task, fontOut, messages.On(fontErr));
            } catch (const std::bad_alloc&) {
                // Not even the message fitted; the status still says it failed.
            }
            const std::lock_guard lock(mutex);
            results[index] = {std::move(fontOut).str(), std::move(fontErr).str(), status, true};
            done.notify_all();
        }
    };
    // Declared after the state the workers use, so on any exit the threads are joined before that
    // state is destroyed.
    std::vector<std::jthread> workers;
    workers.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) workers.emplace_back(work);

    for (TResult& result : results) {
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return result.Done; });
        // Moved out under the lock but written after it, so slow output does not hold up workers.
        TResult finished = std::move(result);
        lock.unlock();
        out << finished.Out;
        out.flush();
        messages.Err() << finished.Err;
        allOk = finished.Status == kExitOk && allOk;
    }
    return allOk ? kExitOk : kExitFailure;
}

}  // namespace bmf
