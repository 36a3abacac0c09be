#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <vector>

#include "ProbeDialog.h"
#include "tests/support/Fakes.h"

// Qt hands every event of the application to each application-wide filter: the program puts
// one there at most. This binary's own definitions of the two calls below stand in front of
// Qt's, so every filter that code of ours puts on the application is seen here.
namespace {

std::vector<QPointer<QObject>> g_ours;

bool CalledFromThisBinary(const void* returnAddress) {
    Dl_info caller{};
    Dl_info self{};
    return dladdr(returnAddress, &caller) != 0 &&
           dladdr(reinterpret_cast<const void*>(&CalledFromThisBinary), &self) != 0 &&
           caller.dli_fbase == self.dli_fbase;
}

using FilterCall = void (*)(QObject*, QObject*);

FilterCall Qts(const char* symbol) {
    return reinterpret_cast<FilterCall>(dlsym(RTLD_NEXT, symbol));
}

int LiveFiltersOfOurs() {
    int live = 0;
    for (const QPointer<QObject>& filter : g_ours) live += filter ? 1 : 0;
    return live;
}

}  // namespace

void QObject::installEventFilter(QObject* filter) {
    static const FilterCall install = Qts("_ZN7QObject18installEventFilterEPS_");
    if (this == QCoreApplication::instance() && CalledFromThisBinary(__builtin_return_address(0)))
        g_ours.emplace_back(filter);
    install(this, filter);
}

void QObject::removeEventFilter(QObject* filter) {
    static const FilterCall remove = Qts("_ZN7QObject17removeEventFilterEPS_");
    if (this == QCoreApplication::instance())
        std::erase(g_ours, filter);
    remove(this, filter);
}

namespace {

TEST(AppEventFilterTest, DialogsAndTheirTimersShareOneApplicationWideFilter) {
    FakeServices fakes;
    ProbeDialog first;
    ASSERT_TRUE(first.Create(IDP_DIALOG));
    ProbeDialog second;
    ASSERT_TRUE(second.Create(IDP_DIALOG));
    first.SetTimer(1, 50, nullptr);
    second.SetTimer(2, 50, nullptr);
    PumpEvents(20);
    EXPECT_EQ(LiveFiltersOfOurs(), 1);
}

}  // namespace
