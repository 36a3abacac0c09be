#include "AppEventFilter.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace {

// Oldest first. An event is handed on from the back by index: a hook added meanwhile, at the
// back, sees the next event, and one removed meanwhile is only nulled until no event is being
// handed on.
std::vector<AppEventHook*> g_hooks;
int g_handingOn = 0;
bool g_nulled = false;

class AppEventFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        ++g_handingOn;
        bool taken = false;
        for (std::size_t i = g_hooks.size(); i-- > 0 && !taken;)
            taken = g_hooks[i] && g_hooks[i]->AppEvent(watched, event);
        // Every event passes here: the list is only swept when a hook left meanwhile.
        if (--g_handingOn == 0 && g_nulled) {
            std::erase(g_hooks, nullptr);
            g_nulled = false;
        }
        return taken;
    }
};

QPointer<AppEventFilter> g_filter;

}  // namespace

void AppEvents::Hook(AppEventHook* hook) {
    if (!g_filter) {
        g_filter = new AppEventFilter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(g_filter);
    }
    g_hooks.push_back(hook);
}

void AppEvents::Unhook(AppEventHook* hook) {
    if (g_handingOn > 0) {
        std::replace(g_hooks.begin(), g_hooks.end(), hook, static_cast<AppEventHook*>(nullptr));
        g_nulled = true;
    } else
        std::erase(g_hooks, hook);
}
