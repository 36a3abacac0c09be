// One tick's drawing: the clock and the timer readouts composed and copied to the client
// surface, offscreen. Reports the time per tick and the heap allocations per tick.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <atomic>
#include <chrono>
#include <cstdlib>

#include "app/TimerDlg.h"
#include "platform/Services.h"
#include "platform/WinApp.h"

extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);

namespace {
std::atomic<long> g_allocations{0};
}

// Every heap allocation of the process passes here.
extern "C" void* malloc(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t n, std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

namespace {

class SteppingClock : public IClock {
public:
    std::chrono::system_clock::time_point Now() const override { return now; }
    std::tm LocalTime(std::time_t t) const override {
        std::tm local{};
        gmtime_r(&t, &local);
        return local;
    }
    std::chrono::nanoseconds SinceBoot() const override { return now.time_since_epoch(); }
    std::chrono::system_clock::time_point now =
        std::chrono::system_clock::time_point(std::chrono::seconds(1797500000));
};

// Each iteration is one tick 50 ms after the last; `running` also advances the timer;
// `whole` runs the whole tick, status bar included, not only its drawing.
void TickDrawing(benchmark::State& state, bool running, bool whole = false) {
    SteppingClock clock;
    Services::SetClock(&clock);
    {
        CTimerDlg dlg;
        dlg.Create(IDD_TIMER_DIALOG);
        dlg.KillTimer(CTimerDlg::kTickTimer);
        for (int i = 0; i < 40; ++i) dlg.OnTimer(CTimerDlg::kTickTimer);  // warm up
        long allocations = 0;
        long ticks = 0;
        for (auto _ : state) {
            clock.now += std::chrono::milliseconds(50);
            if (running)
                dlg.m_nTimerValue += 1 + (ticks & 1);
            const long before = g_allocations.load(std::memory_order_relaxed);
            if (whole) {
                dlg.OnTimer(CTimerDlg::kTickTimer);
            } else {
                dlg.DrawClock();
                dlg.DrawTimer();
                dlg.m_bNewSecond = 0;
            }
            allocations += g_allocations.load(std::memory_order_relaxed) - before;
            ++ticks;
        }
        state.counters["allocs/tick"] =
            benchmark::Counter(double(allocations) / double(ticks ? ticks : 1));
        dlg.DestroyWindow();
    }
    Services::SetClock(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    AfxConfigureToolkit();
    // A fixed count makes every run tick the same values, as an instruction count needs.
    const char* ticks = std::getenv("VANTICK_BENCH_TICKS");
    const struct {
        const char* name;
        bool running, whole;
    } cases[] = {{"BM_TickDrawing_TimerStopped", false, false},
                 {"BM_TickDrawing_TimerRunning", true, false},
                 {"BM_WholeTick_TimerStopped", false, true}};
    for (const auto& c : cases) {
        auto* bench = benchmark::RegisterBenchmark(
            c.name, [c](benchmark::State& state) { TickDrawing(state, c.running, c.whole); });
        bench->Unit(benchmark::kMicrosecond);
        if (ticks)
            bench->Iterations(std::atoll(ticks));
        else
            bench->Repetitions(5)->ReportAggregatesOnly(true);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
