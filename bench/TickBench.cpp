// One tick's drawing: the clock and the timer readouts composed and copied to the client
// surface, offscreen. Reports the time per tick and the heap allocations per tick.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <atomic>
#include <chrono>
#include <cstdlib>

#include "app/TimerApp.h"
#include "app/TimerDlg.h"
#include "platform/Services.h"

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

void BM_TickDrawing_TimerStopped(benchmark::State& state) {
    TickDrawing(state, false);
}
void BM_TickDrawing_TimerRunning(benchmark::State& state) {
    TickDrawing(state, true);
}
void BM_WholeTick_TimerStopped(benchmark::State& state) {
    TickDrawing(state, false, true);
}

BENCHMARK(BM_TickDrawing_TimerStopped)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TickDrawing_TimerRunning)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WholeTick_TimerStopped)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    AfxConfigureToolkit();
    if (AfxGetApp() != &theApp)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
